// Tests of the graph's drawing on a recording canvas: boxes, edges between box borders with their
// patterns and arrowheads, and the direction preference grid's cells.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/DirectionGrid.h"
#include "graphics/GraphOptions.h"
#include "graphics/GraphView.h"
#include "graphics/RecordingCanvas.h"

namespace ravo {
namespace {

using Calls = std::vector<std::string>;

// Two boxes in a 7 × 13 font: node 1 at (0, 0) and node 2 where a test puts it, both 84 × 26.
class GraphDrawingTest : public ::testing::Test {
 protected:
  GraphDrawingTest() {
    graph_.AddNode(0, "FROM");
    graph_.AddNode(1, "TO");
    Place(1, 0, 0);
    Place(2, 0, 100);
  }
  void Place(int index, int x, int y) {
    GraphNode& node = graph_.Node(index);
    node.X = x;
    node.Y = y;
    node.W = 84;
    node.H = 26;
  }
  Calls Edge(int style) {
    TRecordingCanvas canvas(7, 13);
    view_.DrawEdge(canvas, 1, 2, style);
    return canvas.Calls;
  }

  TGraph graph_;
  uint8_t flags_ = 0;
  TGraphView view_{graph_, flags_};
};

TEST_F(GraphDrawingTest, AnEdgeRunsBetweenTheFacingSidesOfItsBoxes) {
  const struct {
    int x, y;          // node 2's box
    const char* line;  // the edge, from node 1 to node 2
  } cases[] = {
      // Overlapping in x: at the middle of the overlap, bottom to top or top to bottom.
      {40, 100, "line 62 26 62 100 solid black"},
      {40, -100, "line 62 0 62 -74 solid black"},
      // Overlapping in y: at the middle of that, side to side.
      {200, 10, "line 84 18 200 18 solid black"},
      {-200, 10, "line 0 18 -116 18 solid black"},
      // Neither: corner to corner.
      {200, 100, "line 84 26 200 100 solid black"},
      {-200, -100, "line 0 0 -116 -74 solid black"},
      // Touching edges count as overlapping.
      {84, 100, "line 84 26 84 100 solid black"},
  };
  for (const auto& c : cases) {
    Place(2, c.x, c.y);
    const Calls calls = Edge(5);
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0], c.line) << c.x << "," << c.y;
  }
}

TEST_F(GraphDrawingTest, EachStyleHasItsPatternAndHeadsAndTheHeadsAreSolid) {
  // From (42, 26) down to (42, 100): a head at the to end is tipped at (42, 96), one at the from
  // end at (42, 30).
  const Calls toHead{"line 42 96 46 84 solid black", "line 42 96 38 84 solid black"};
  const Calls fromHead{"line 42 30 38 42 solid black", "line 42 30 46 42 solid black"};
  const auto join = [](Calls first, const Calls& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
  };
  const struct {
    int style;
    Calls calls;
  } cases[] = {
      {0, {}},
      {1, join({"line 42 100 42 26 dot black"}, fromHead)},
      {2, join({"line 42 26 42 100 dash black"}, toHead)},
      {3, join({"line 42 100 42 26 dash black"}, fromHead)},
      {4, join({"line 42 100 42 26 solid black"}, fromHead)},
      {5, join({"line 42 26 42 100 solid black"}, toHead)},
      {6, join(join({"line 42 26 42 100 solid black"}, toHead), fromHead)},
      {7, join({"line 42 26 42 100 dot black"}, toHead)},
      {8, {}},
      {255, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(Edge(c.style), c.calls) << "style " << c.style;
}

TEST_F(GraphDrawingTest, TheCanvasPenIsRestoredAndEdgesAreBlackWhateverItWas) {
  TRecordingCanvas canvas(7, 13);
  canvas.PenStyle = TPenStyle::DashDot;
  canvas.PenColor = kBlue;
  view_.DrawEdge(canvas, 1, 2, 7);
  EXPECT_EQ(canvas.Calls.front(), "line 42 26 42 100 dot black");
  EXPECT_EQ(canvas.PenStyle, TPenStyle::DashDot);
  EXPECT_EQ(canvas.PenColor, kBlue);
}

TEST(ArrowHead, PointsBackAlongTheLineRoundedToTheNearestPixel) {
  struct TLine {
    int x1, y1, x2, y2;
  };
  const struct {
    TLine line;
    Calls calls;
  } cases[] = {
      // dx, dy = -30, -40: the unit step (-2.4, -3.2) rounds to (-2, -3).
      {{0, 0, 30, 40},
       {"line 0 0 30 40 solid black", "line 28 37 25 26 solid black",
        "line 28 37 19 30 solid black"}},
      {{100, 0, 0, 0},
       {"line 100 0 0 0 solid black", "line 4 0 16 4 solid black", "line 4 0 16 -4 solid black"}},
      // A line of no length has no head.
      {{5, 5, 5, 5}, {"line 5 5 5 5 solid black"}},
  };
  for (const auto& c : cases) {
    TRecordingCanvas canvas(7, 13);
    TGraphView::DrawArrowLine(canvas, c.line.x1, c.line.y1, c.line.x2, c.line.y2);
    EXPECT_EQ(canvas.Calls, c.calls);
  }
}

TEST_F(GraphDrawingTest, BoxesAreDrawnBlueWhenCurrentWithTheirLevelsPenAndWrappedLabel) {
  graph_.Node(1).text = "THE RETRIEVAL OF INFORMATION";
  const struct {
    int level;
    const char* pen;
  } levels[] = {{0, "solid"},      {1, "dash"},  {2, "dot"},    {3, "dashdot"},
                {4, "dashdotdot"}, {5, "solid"}, {255, "solid"}};
  for (const auto& l : levels) {
    graph_.Node(2).level = static_cast<uint8_t>(l.level);
    TRecordingCanvas canvas(7, 13);
    view_.DrawNode(canvas, 2);
    EXPECT_EQ(canvas.Calls,
              (Calls{"rect 3 100 84 126 " + std::string(l.pen) + " black", "text 7 106 black TO"}));
  }
  // The current box and its text are blue; the label wraps inside the box less half a character
  // and half a line, the last one clipped there. Omitting articles drops "THE ".
  graph_.Node(1).H = 40;
  flags_ = kCompactOmit;
  view_.SelectNode(1);
  TRecordingCanvas canvas(7, 13);
  view_.Paint(canvas);
  EXPECT_EQ(canvas.Calls, (Calls{"rect 3 0 84 40 solid blue", "text 7 6 blue RETRIEVAL",
                                 "text 7 19 blue OF", "text 7 32 blue INFORMATION",
                                 "rect 3 100 84 126 solid black", "text 7 106 black TO"}));
}

TEST(DirectionGrid, ACellShowsItsArrowACircleAndTheDirectionClickedInIt) {
  TGraphOptions options;
  // 20 pixels right of the centre of the "– – –>" cell.
  options.DirectionGridClick(96 + 20, 32);
  const struct {
    int col, row;
    Calls calls;
  } cases[] = {
      {1,
       1,
       {"text 64 64 black <\x96 \x96 \x96", "circle 94 94 98 98 solid black",
        "line 96 96 76 96 solid black"}},
      {1,
       0,
       {"text 64 0 black \x96 \x96 \x96>", "circle 94 30 98 34 solid black",
        "line 96 32 116 32 solid black"}},
      {0, 0, {"text 0 0 black ", "circle 30 30 34 34 solid black", "line 32 32 32 32 solid black"}},
  };
  for (const auto& c : cases) {
    TRecordingCanvas canvas(7, 13);
    DrawDirectionCell(canvas, options, c.col, c.row, c.col * 64, c.row * 64, c.col * 64 + 64,
                      c.row * 64 + 64);
    EXPECT_EQ(canvas.Calls, c.calls);
  }
  EXPECT_EQ(DirectionCellText(6), "<\x96\x96\x96>");
  EXPECT_EQ(DirectionCellText(8), "");
}

}  // namespace
}  // namespace ravo
