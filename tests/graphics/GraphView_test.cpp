// Tests of TGraphView: selection, scrolling, global and local scaling, Show full texts and the
// drags of the two handles, on small graphs of given boxes.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "graphics/GraphOptions.h"
#include "graphics/GraphView.h"
#include "graphics/RecordingCanvas.h"

namespace ravo {

void PrintTo(const TViewRect& r, std::ostream* out) {
  *out << "(" << r.X << ", " << r.Y << ", " << r.W << ", " << r.H << ")";
}

namespace {

// A graph of boxes (X, Y, W, H) in a 7 × 13 font, node i with id i and text "Ni"; node 1 current.
class GraphViewTest : public ::testing::Test {
 protected:
  void SetBoxes(std::initializer_list<TViewRect> boxes) {
    graph_.Clear();
    graph_.CharWidth = 7;
    graph_.LineHeight = 13;
    for (const TViewRect& box : boxes) {
      const int index = graph_.NodeCount + 1;
      graph_.AddNode(index, "N" + std::to_string(index));
      GraphNode& node = graph_.Node(index);
      node.X = box.X;
      node.Y = box.Y;
      node.W = box.W;
      node.H = box.H;
    }
    view_.ResetView();
    view_.SelectNode(1);
  }
  std::vector<TViewRect> Boxes() const {
    std::vector<TViewRect> boxes;
    for (int i = 1; i <= graph_.NodeCount; ++i) {
      const GraphNode& node = graph_.Node(i);
      boxes.push_back({node.X, node.Y, node.W, node.H});
    }
    return boxes;
  }

  TGraph graph_;
  uint8_t flags_ = 0;
  TGraphView view_{graph_, flags_};
};

TEST_F(GraphViewTest, GlobalScalingRoundsHalvesToEvenAndRefusesBoxesBelowACharacter) {
  const struct {
    double h, v;
    std::vector<TViewRect> after;  // empty: unchanged
  } cases[] = {
      {2, 1, {{10, 3, 168, 26}, {14, 7, 28, 13}}},
      {1, 2, {{5, 6, 84, 52}, {7, 14, 14, 26}}},
      // 5 × 0.5 and 7 × 0.5 go to the even neighbours 2 and 4; W 14 × 0.5 is one character.
      {0.5, 1, {{2, 3, 42, 26}, {4, 7, 7, 13}}},
      // 13 × 0.5 is below a line, 14 × 0.25 below a character: nothing at all changes.
      {1, 0.5, {}},
      {0.25, 1, {}},
  };
  for (const auto& c : cases) {
    SetBoxes({{5, 3, 84, 26}, {7, 7, 14, 13}});
    const std::vector<TViewRect> before = Boxes();
    view_.ScaleGlobal(c.h, c.v);
    EXPECT_EQ(Boxes(), c.after.empty() ? before : c.after) << c.h << " " << c.v;
  }
}

TEST_F(GraphViewTest, LocalScalingStretchesTheCurrentBoxAndMovesWhatLiesBeyondIt) {
  // Left of it, the current box, overlapping its left edge, right of it; below it.
  SetBoxes(
      {{10, 0, 50, 26}, {100, 0, 50, 26}, {80, 0, 40, 26}, {200, 0, 50, 26}, {100, 100, 50, 26}});
  view_.SelectNode(2);
  view_.ScaleLocal(2, 1);
  EXPECT_EQ(Boxes(), (std::vector<TViewRect>{{10, 0, 50, 26},
                                             {100, 0, 100, 26},
                                             {80, 0, 60, 26},
                                             {250, 0, 50, 26},
                                             {100, 100, 100, 26}}));
  view_.ScaleLocal(1, 0.5);
  EXPECT_EQ(Boxes()[4], (TViewRect{100, 87, 100, 26}));
  EXPECT_EQ(Boxes()[1], (TViewRect{100, 0, 100, 13}));
}

TEST_F(GraphViewTest, ScalingKeepsBoxesAPixelWideAndWithinTheCoordinateLimit) {
  SetBoxes({{0, 0, 1, 1}, {0, 0, 84, 26}});
  for (int i = 0; i < 5; ++i) view_.ScaleLocal(0.5, 0.5);
  EXPECT_EQ(Boxes()[0], (TViewRect{0, 0, 1, 1}));

  // Each global stretch doubles the drawing until one more would pass the limit; then it stays.
  SetBoxes({{100, 100, 84, 26}});
  for (int i = 0; i < 40; ++i) view_.ScaleGlobal(2, 2);
  const TViewRect box = Boxes()[0];
  EXPECT_LE(box.X + box.W, TGraphView::kMaxGraphCoordinate);
  EXPECT_GT(2 * (box.X + box.W), TGraphView::kMaxGraphCoordinate);
  view_.ScaleLocal(1e9, 1e9);
  EXPECT_EQ(Boxes()[0], box);
}

TEST_F(GraphViewTest, AClickSelectsTheFirstBoxHoldingThePoint) {
  SetBoxes({{0, 0, 50, 50}, {25, 25, 50, 50}, {200, 0, 10, 10}});
  const struct {
    int x, y, current;
  } cases[] = {
      {30, 30, 1},    // where boxes 1 and 2 overlap, the lower index
      {50, 30, 2},    // the right edge of box 1 is not in it
      {205, 9, 3},    //
      {49, 49, 1},    // the last pixel of box 1
      {150, 150, 1},  // the background: the current node stays
  };
  for (const auto& c : cases) {
    view_.FormMouseDown(c.x, c.y);
    EXPECT_EQ(view_.Current(), c.current) << c.x << "," << c.y;
  }
}

TEST_F(GraphViewTest, NextNodeWrapsAndSelectingOutOfRangeIsIgnored) {
  SetBoxes({{0, 0, 84, 26}, {114, 0, 84, 26}});
  view_.NextNode();
  EXPECT_EQ(view_.Current(), 2);
  view_.NextNode();
  EXPECT_EQ(view_.Current(), 1);
  view_.SelectNode(0);
  view_.SelectNode(3);
  EXPECT_EQ(view_.Current(), 1);
  EXPECT_EQ(view_.Marker(), (TViewRect{84, 26, 8, 8}));
  EXPECT_EQ(view_.Marker2(), (TViewRect{3, 0, 81, 26}));
}

TEST_F(GraphViewTest, ShowingTheWindowMakesTheHeadingsNodeCurrent) {
  SetBoxes({{0, 0, 84, 26}, {114, 0, 84, 26}, {228, 0, 84, 26}});
  graph_.Node(1).id = 5;
  graph_.Node(2).id = 0;
  view_.MarkerMouseDown();
  view_.FormActivate();
  EXPECT_EQ(view_.Current(), 2);
  EXPECT_FALSE(view_.Resizing());
  // Without a node of id 0 the current node stays; and only a node 1 to the count gives a term.
  graph_.Node(2).id = 7;
  view_.SelectNode(3);
  view_.FormActivate();
  EXPECT_EQ(view_.Current(), 3);
  ASSERT_NE(view_.CurrentNode(), nullptr);
  EXPECT_EQ(view_.CurrentNode()->text, "N3");
  graph_.CurrentNode = 0;
  EXPECT_EQ(view_.CurrentNode(), nullptr);
}

TEST_F(GraphViewTest, TheScrollRangeAndLabelFollowTheFarthestBoxAndSelectionScrollsToIt) {
  SetBoxes({{0, 0, 84, 26}, {2000, 1000, 84, 26}, {1000, 0, 600, 26}});
  EXPECT_EQ(view_.LabelX(), 2184);
  EXPECT_EQ(view_.LabelY(), 1126);
  EXPECT_EQ(view_.RangeX(), 2234);
  EXPECT_EQ(view_.RangeY(), 1176);
  const struct {
    int node, scrollX, scrollY;
  } cases[] = {
      // The handles are scrolled into view, which shows the whole box.
      {2, 8 + 2084 - 544, 8 + 1026 - 375},
      // Marker2 begins half a character into the box, so the box's left edge stays hidden:
      // centred instead, as far as the range lets the view go.
      {1, 0, 0},
      // A box wider than the window is centred.
      {3, 1000 + 300 - 544 / 2, 0},
  };
  for (const auto& c : cases) {
    view_.SelectNode(c.node);
    EXPECT_EQ(view_.ScrollX(), c.scrollX) << c.node;
    EXPECT_EQ(view_.ScrollY(), c.scrollY) << c.node;
  }
  view_.ScrollTo(0, 0);
  view_.ScrollBy(-100, 5000);
  EXPECT_EQ(view_.ScrollX(), 0);
  EXPECT_EQ(view_.ScrollY(), 1176 - 375);
}

TEST_F(GraphViewTest, ShowFullTextsWidensToSixteenCharactersAndHeightensToTheWrappedLabel) {
  SetBoxes({{0, 0, 50, 26}, {100, 0, 84, 26}, {0, 100, 200, 52}});
  graph_.Node(1).text = "ALPHA BETA GAMMA DELTA";
  view_.SelectNode(3);
  TRecordingCanvas measure(7, 13);
  view_.ShowFullTexts(measure);
  // Node 1: 50 × 112/50 (a real factor) is 112; its label wraps in 98 pixels to two lines, so
  // it needs 26 + 13. Node 2 moves right by 62, then grows by 112/84; node 3, below both,
  // stretches with each and moves down by 13.
  EXPECT_EQ(Boxes(),
            (std::vector<TViewRect>{{0, 0, 112, 39}, {162, 0, 112, 39}, {0, 113, 290, 52}}));
  EXPECT_EQ(view_.Current(), 3);
}

TEST_F(GraphViewTest, TheResizeHandleSetsTheLowerRightCornerUnlessDraggedPastTheTopLeft) {
  SetBoxes({{0, 0, 84, 26}, {100, 100, 50, 30}});
  view_.SelectNode(2);
  const std::vector<TViewRect> before = Boxes();
  for (const auto& [dx, dy] : {std::pair{-60, -10}, std::pair{-10, -60}, std::pair{-50, 5}}) {
    view_.MarkerMouseDown();
    view_.MarkerMouseMove(dx, dy);
    view_.MarkerMouseUp();
    EXPECT_EQ(Boxes(), before) << dx << "," << dy;
    EXPECT_EQ(view_.Marker(), (TViewRect{150, 130, 8, 8}));
  }
  view_.MarkerMouseDown();
  view_.MarkerMouseMove(30, 10);
  view_.MarkerMouseMove(20, 20);
  view_.MarkerMouseUp();
  EXPECT_EQ(Boxes()[1], (TViewRect{100, 100, 100, 60}));
  EXPECT_EQ(view_.Marker(), (TViewRect{200, 160, 8, 8}));
  // A move without a press does nothing.
  view_.MarkerMouseMove(5, 5);
  EXPECT_EQ(view_.Marker(), (TViewRect{200, 160, 8, 8}));
}

TEST_F(GraphViewTest, DraggingTheOutlineMovesTheCurrentBoxAndGrowsTheRange) {
  SetBoxes({{0, 0, 84, 26}, {100, 100, 50, 30}});
  view_.SelectNode(2);
  view_.Marker2MouseDown();
  view_.Marker2MouseMove(-5, 7);
  view_.Marker2MouseMove(500, 0);
  EXPECT_TRUE(view_.Marker2Shown());
  EXPECT_EQ(Boxes()[1], (TViewRect{100, 100, 50, 30}));  // the box moves when it is dropped
  view_.Marker2MouseUp();
  EXPECT_FALSE(view_.Marker2Shown());
  EXPECT_EQ(Boxes(), (std::vector<TViewRect>{{0, 0, 84, 26}, {595, 107, 50, 30}}));
  EXPECT_EQ(view_.Marker2(), (TViewRect{598, 107, 47, 30}));
  EXPECT_EQ(view_.RangeX(), 645 + 150);
}

}  // namespace
}  // namespace ravo
