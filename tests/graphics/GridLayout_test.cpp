// The grid layout's limits: crossings, the time limit, a hub with more leaves than cells beside it.
#include "graphics/GridLayout.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>

#include "GraphFixture.h"
#include "graphics/GraphLayout.h"
#include "graphics/LayoutQuantities.h"
#include "platform/RecordingPrompter.h"

namespace ravo::testing {
namespace {

TEST(SegmentsCrossTest, OnlyProperCrossingsCount) {
  struct TCase {
    const char* name;
    double x1, y1, x2, y2, x3, y3, x4, y4;
    bool cross;
  };
  const TCase cases[] = {
      {"an X", 0, 0, 2, 2, 0, 2, 2, 0, true},
      {"an X with the ends reversed", 2, 2, 0, 0, 2, 0, 0, 2, true},
      {"meeting at an end", 0, 0, 2, 2, 2, 2, 4, 0, false},
      {"one end on the other segment", 0, 0, 4, 4, 2, 2, 4, 0, false},
      {"lines that meet beyond the segments", 0, 0, 1, 1, 3, 0, 4, -1, false},
      {"parallel", 0, 0, 2, 2, 0, 1, 2, 3, false},
      {"overlapping on one line", 0, 0, 4, 4, 1, 1, 3, 3, false},
      {"vertical through a horizontal", 1, -1, 1, 1, 0, 0, 2, 0, false},
      {"horizontal through a vertical", 0, 0, 2, 0, 1, -1, 1, 1, false},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(SegmentsCross(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, c.x4, c.y4), c.cross) << c.name;
  }
}

// Cells of the laid-out graph's nodes, in pitches.
struct TCell {
  int x, y;
  auto operator<=>(const TCell&) const = default;
};

std::vector<TCell> GridCells(TGraph graph, TGraphStyle style, TClock& clock) {
  TGraphOptions options;
  options.GraphStyle = style;
  TRecordingPrompter prompter;
  LayOutAndShow(graph, options, clock, prompter, [](TGraph&) {});
  const TLayoutQuantities q = LayoutQuantities(graph, options);
  std::vector<TCell> cells;
  for (int i = 1; i <= graph.NodeCount; ++i) {
    EXPECT_EQ(graph.Node(i).X % q.ColumnPitch, 0);
    EXPECT_EQ(graph.Node(i).Y % q.RowPitch, 0);
    cells.push_back({graph.Node(i).X / q.ColumnPitch, graph.Node(i).Y / q.RowPitch});
  }
  return cells;
}

int Crossings(const TGraph& graph, const std::vector<TCell>& cells) {
  int crossings = 0;
  for (int a = 1; a <= graph.EdgeCount; ++a) {
    for (int b = a + 1; b <= graph.EdgeCount; ++b) {
      const TCell& p = cells[graph.Edge(a).from - 1];
      const TCell& q = cells[graph.Edge(a).to - 1];
      const TCell& r = cells[graph.Edge(b).from - 1];
      const TCell& s = cells[graph.Edge(b).to - 1];
      crossings += SegmentsCross(p.x, p.y, q.x, q.y, r.x, r.y, s.x, s.y);
    }
  }
  return crossings;
}

TEST(GridLayoutTest, CrossingChecksMoveANodeOffACrossing) {
  const TGraph graph = MakeGraph(7, {{2, 0, 6},
                                     {4, 0, 7},
                                     {7, 0, 3},
                                     {2, 0, 7},
                                     {5, 0, 6},
                                     {6, 0, 1},
                                     {3, 0, 1},
                                     {5, 0, 4},
                                     {6, 0, 2}});
  TTestClock clock;
  const std::vector<TCell> checked = GridCells(graph, TGraphStyle::Watanabe, clock);
  const std::vector<TCell> unchecked = GridCells(graph, TGraphStyle::Unchecked, clock);
  EXPECT_EQ(Crossings(graph, checked), 0);
  EXPECT_EQ(Crossings(graph, unchecked), 2);
  // Node 7 is the last placed; it takes the cell right of its neighbours instead of the left one.
  EXPECT_EQ(checked[6], (TCell{2, 1}));
  EXPECT_EQ(unchecked[6], (TCell{0, 1}));
}

TEST(GridLayoutTest, PastTheTimeLimitNodesWithoutAReferenceGoToARowBelow) {
  for (const TGraphStyle style : {TGraphStyle::Watanabe, TGraphStyle::Unchecked}) {
    // Every reading after the start is past the limit: node 2, the best connected, is placed
    // first at the origin, and its neighbours find no reference cell.
    TTestClock clock;
    clock.SetStep(kPassBudget + std::chrono::seconds(1));
    const std::vector<TCell> cells =
        GridCells(MakeGraph(4, {{1, 0, 2}, {2, 0, 3}, {3, 0, 4}}), style, clock);
    EXPECT_EQ(cells, (std::vector<TCell>{{0, 1}, {0, 0}, {1, 1}, {2, 1}}));
  }
}

TEST(GridLayoutTest, AHubWithMoreLeavesThanCellsBesideItHidesNoBox) {
  for (const TGraphStyle style : {TGraphStyle::Watanabe, TGraphStyle::Unchecked}) {
    TTestClock clock;
    const std::vector<TCell> cells = GridCells(MakeHub(99), style, clock);
    EXPECT_EQ(std::set<TCell>(cells.begin(), cells.end()).size(), 100u);
    // The window gives 80 cells in the columns and rows right beside the hub; the other 19
    // leaves stand side by side in a row below the graph.
    const TCell hub = cells[0];
    int beside = 0;
    int bottom = 0;
    std::vector<TCell> below;
    for (std::size_t i = 1; i < cells.size(); ++i) {
      const int dx = cells[i].x - hub.x;
      const int dy = cells[i].y - hub.y;
      if ((std::abs(dx) == 1 || std::abs(dy) == 1) && std::abs(dx) <= 10 && std::abs(dy) <= 10) {
        ++beside;
        bottom = std::max(bottom, cells[i].y);
      } else {
        below.push_back(cells[i]);
      }
    }
    EXPECT_EQ(beside, 80);
    ASSERT_EQ(below.size(), 19u);
    for (std::size_t k = 0; k < below.size(); ++k) {
      EXPECT_EQ(below[k].y, bottom + 1);
      if (k > 0) {
        EXPECT_EQ(below[k].x, below[k - 1].x + 1);
      }
    }
  }
}

}  // namespace
}  // namespace ravo::testing
