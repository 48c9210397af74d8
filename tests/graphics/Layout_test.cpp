// The six layout styles on small graphs, in pitches under two character sizes, and the ring's
// polar placement.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>

#include "GraphFixture.h"
#include "graphics/GraphLayout.h"
#include "graphics/LayoutQuantities.h"
#include "platform/RecordingPrompter.h"

namespace ravo::testing {
namespace {

// A box at column col and row row of pitches; `rows` 0 means the box height, else a box that
// spans that many row pitches less one line height.
struct TBox {
  int col;
  int row;
  int rows = 0;
};

struct TLayoutCase {
  const char* name;
  std::vector<TGraphStyle> styles;
  int nodes;
  std::vector<GraphEdge> edges;
  std::vector<TBox> boxes;
  std::optional<TDirectionPreference> preferenceOfStyle5 = std::nullopt;
};

constexpr auto kSpreading = TGraphStyle::Spreading, kHierarchical = TGraphStyle::Hierarchical,
               kUntangled = TGraphStyle::Untangled, kRing = TGraphStyle::Ring,
               kWatanabe = TGraphStyle::Watanabe, kUnchecked = TGraphStyle::Unchecked;

TGraph LaidOut(TGraph graph, TGraphStyle style,
               std::optional<TDirectionPreference> preferenceOfStyle5 = std::nullopt) {
  TGraphOptions options;
  options.GraphStyle = style;
  if (preferenceOfStyle5) options.DirectionPreference[5] = *preferenceOfStyle5;
  TTestClock clock;
  TRecordingPrompter prompter;
  LayOutAndShow(graph, options, clock, prompter, [](TGraph&) {});
  return graph;
}

TEST(LayoutTest, WorkedExamples) {
  const TLayoutCase cases[] = {
      {"ring of three without edges", {kRing}, 3, {}, {{0, 0}, {0, 1}, {1, 0}}},
      // Node 4 in the centre, the others one pitch away at 0, 270, 180 and 90 degrees.
      {"ring of five",
       {kRing},
       5,
       {{4, 0, 1}, {4, 0, 2}, {4, 0, 3}, {4, 0, 5}},
       {{2, 1}, {1, 2}, {0, 1}, {1, 1}, {1, 0}}},
      {"hierarchical chain",
       {kHierarchical},
       3,
       {{1, 0, 2}, {2, 0, 3}},
       {{0, 0, 1}, {1, 0, 1}, {2, 0, 1}}},
      {"hierarchical fork",
       {kHierarchical},
       3,
       {{1, 0, 2}, {1, 0, 3}},
       {{0, 0, 2}, {1, 0, 1}, {1, 1, 1}}},
      {"hierarchical tree in index order",
       {kHierarchical},
       4,
       {{1, 5, 2}, {1, 5, 3}, {2, 5, 4}},
       {{0, 0, 2}, {1, 0, 1}, {1, 1, 1}, {2, 1, 1}}},
      {"untangled tree depth first",
       {kUntangled},
       4,
       {{1, 5, 2}, {1, 5, 3}, {2, 5, 4}},
       {{0, 0, 2}, {1, 0, 1}, {1, 1, 1}, {2, 0, 1}}},
      // Child-to-parent arrows give the same tree.
      {"untangled tree by reversed arrows",
       {kUntangled},
       4,
       {{2, 4, 1}, {3, 2, 1}, {4, 7, 2}},
       {{0, 0, 2}, {1, 0, 1}, {1, 1, 1}, {2, 0, 1}}},
      {"untangled cycle without a root",
       {kUntangled},
       3,
       {{1, 5, 2}, {2, 5, 3}, {3, 5, 1}},
       {{0, 0}, {0, 0}, {0, 0}}},
      // Nodes 3 and 4 have two parents each. Node 1, a parent of both, loses the most score, so
      // root 2 goes first, then 1, then 5.
      {"untangled tangles placed late",
       {kUntangled},
       5,
       {{1, 5, 3}, {2, 5, 3}, {1, 5, 4}, {5, 5, 4}},
       {{0, 1, 1}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 2, 1}}},
      // Left, up, right, down, then the diagonals.
      {"spreading star",
       {kSpreading},
       6,
       {{1, 0, 2}, {1, 0, 3}, {1, 0, 4}, {1, 0, 5}, {1, 0, 6}},
       {{1, 1}, {0, 1}, {1, 0}, {2, 1}, {1, 2}, {0, 0}}},
      {"spreading without edges", {kSpreading}, 2, {}, {{0, 0}, {0, 1}}},
      // Node 4 is reached through no edge and goes to column 100.
      {"spreading unreached node",
       {kSpreading},
       4,
       {{2, 0, 1}, {3, 0, 1}},
       {{1, 0}, {2, 0}, {0, 0}, {102, 4}}},
      {"grid of two separate nodes", {kWatanabe, kUnchecked}, 2, {}, {{0, 0}, {0, 1}}},
      // Node 2, the best connected, first; then 1 above it, then 3 below.
      {"grid chain in a column",
       {kWatanabe, kUnchecked},
       3,
       {{1, 5, 2}, {2, 5, 3}},
       {{0, 0}, {0, 1}, {0, 2}}},
      {"grid pair stands above", {kWatanabe, kUnchecked}, 2, {{1, 5, 2}}, {{0, 1}, {0, 0}}},
      {"grid pair with a preference to the right",
       {kWatanabe, kUnchecked},
       2,
       {{1, 5, 2}},
       {{0, 0}, {1, 0}},
       TDirectionPreference{10, 0}},
      // The arrow of the preferred style points right whichever end is placed first.
      {"grid pair with the preference reversed",
       {kWatanabe, kUnchecked},
       2,
       {{2, 5, 1}},
       {{1, 0}, {0, 0}},
       TDirectionPreference{10, 0}},
  };
  for (const auto& [charWidth, lineHeight] : {std::pair{7, 13}, std::pair{5, 9}}) {
    for (const TLayoutCase& c : cases) {
      for (const TGraphStyle style : c.styles) {
        const TGraph graph = LaidOut(MakeGraph(c.nodes, c.edges, charWidth, lineHeight), style,
                                     c.preferenceOfStyle5);
        const TLayoutQuantities q = LayoutQuantities(graph, TGraphOptions{});
        ASSERT_EQ(graph.NodeCount, c.boxes.size()) << c.name;
        for (int i = 1; i <= graph.NodeCount; ++i) {
          const TBox& box = c.boxes[static_cast<std::size_t>(i - 1)];
          const int h = box.rows == 0 ? q.BoxHeight : box.rows * q.RowPitch - lineHeight;
          const GraphNode& node = graph.Node(i);
          EXPECT_EQ(
              std::vector<int>({node.X, node.Y, node.W, node.H}),
              std::vector<int>({box.col * q.ColumnPitch, box.row * q.RowPitch, q.BoxWidth, h}))
              << c.name << ", style " << int(style) << ", node " << i << ", char size " << charWidth
              << "," << lineHeight;
        }
      }
    }
  }
}

TEST(LayoutTest, HierarchicalParentSpansEveryRowHoweverTall) {
  // A hub over 99 leaves in boxes 5 lines high: the hub's box spans 99 rows, over 10000 pixels.
  TGraph graph = MakeHub(99);
  TGraphOptions options;
  options.GraphStyle = TGraphStyle::Hierarchical;
  options.BoxHeight = 5;
  TTestClock clock;
  TRecordingPrompter prompter;
  LayOutAndShow(graph, options, clock, prompter, [](TGraph&) {});
  const TLayoutQuantities q = LayoutQuantities(graph, options);
  EXPECT_EQ(graph.Node(1).H, 99 * q.RowPitch - graph.LineHeight);
  EXPECT_GT(graph.Node(1).H, 10000);
  EXPECT_EQ(graph.Node(100).Y, 98 * q.RowPitch);
  EXPECT_EQ(graph.Node(100).H, q.RowPitch - graph.LineHeight);
}

// A node at an angle in degrees and a radius in twelfths of a pitch around the centre.
struct TPolar {
  int node;
  double degrees;
  int radius;
};

// Checks that the ring puts each node where its polar position says, relative to `centre`.
void ExpectRing(const TGraph& graph, int centre, const std::vector<TPolar>& polar) {
  const TLayoutQuantities q = LayoutQuantities(graph, TGraphOptions{});
  for (const TPolar& p : polar) {
    const double a = p.degrees * std::numbers::pi / 180;
    const auto dx = std::nearbyint(std::cos(a) * p.radius * q.ColumnPitch);
    const auto dy = std::nearbyint(std::sin(a) * p.radius * q.RowPitch);
    EXPECT_EQ(graph.Node(p.node).X - graph.Node(centre).X, static_cast<int64_t>(dx) / 12)
        << "node " << p.node;
    EXPECT_EQ(graph.Node(p.node).Y - graph.Node(centre).Y, -static_cast<int64_t>(dy) / 12)
        << "node " << p.node;
  }
}

TEST(LayoutTest, RingWalksFromTheLeastConnectedAndTiesGoToTheHighEnd) {
  for (const auto& [charWidth, lineHeight] : {std::pair{7, 13}, std::pair{5, 9}}) {
    // Node 4 joined to each of the others: no walk, every node by the lowest-degree rule.
    const TGraph star =
        LaidOut(MakeGraph(6, {{4, 0, 1}, {4, 0, 2}, {4, 0, 3}, {4, 0, 5}, {4, 0, 6}}, charWidth,
                          lineHeight),
                kRing);
    ExpectRing(star, 4, {{1, 0, 14}, {6, 72, 14}, {5, 144, 14}, {3, 216, 14}, {2, 288, 14}});
  }
}

TEST(LayoutTest, RingBendsADiagonalOfFourPositions) {
  // Triangle 1-2-3 around centre 5 and a leaf 4: the walk gives 1, 4, 3, 2 at positions 0 to 3,
  // so 1 and 3 face each other across the centre. Both move out to 23 twelfths and turn aside by
  // 90 - 22.5 degrees.
  const TGraph graph = LaidOut(
      MakeGraph(5, {{5, 0, 1}, {5, 0, 2}, {5, 0, 3}, {5, 0, 4}, {1, 0, 2}, {2, 0, 3}, {3, 0, 1}}),
      kRing);
  ExpectRing(graph, 5, {{1, -67.5, 23}, {4, 90, 12}, {3, 247.5, 23}, {2, 270, 12}});
}

TEST(LayoutTest, RingPushesOutANodeWhoseNeighboursAreJoined) {
  // Centre 12 joined to 1 to 11, and the triangle 1-2-3: positions 0 to 10 hold 1, 4, 5, ..., 11,
  // 3, 2. Nodes 3 and 1, two positions apart, are joined, so node 2 between them moves out.
  std::vector<GraphEdge> edges;
  for (uint8_t i = 1; i <= 11; ++i) edges.push_back({12, 0, i});
  for (const GraphEdge e : {GraphEdge{1, 0, 2}, GraphEdge{2, 0, 3}, GraphEdge{3, 0, 1}}) {
    edges.push_back(e);
  }
  const TGraph graph = LaidOut(MakeGraph(12, edges), kRing);
  const double step = 360.0 / 11;
  std::vector<TPolar> polar = {{1, 0, 23}, {3, 9 * step, 23}, {2, 10 * step, 28}};
  for (int node = 4; node <= 11; ++node) polar.push_back({node, (node - 3) * step, 23});
  ExpectRing(graph, 12, polar);
}

}  // namespace
}  // namespace ravo::testing
