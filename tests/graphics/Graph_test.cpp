// The graph tables, the graphic options' click rule, the explosion graph and the layout driver.
#include "graphics/Graph.h"

#include <gtest/gtest.h>

#include <chrono>

#include "GraphFixture.h"
#include "analysis/AnalysisFixture.h"
#include "graphics/ExplosionGraph.h"
#include "graphics/GraphLayout.h"
#include "graphics/GraphOptions.h"

namespace ravo::testing {
namespace {

TEST(GraphTablesTest, NodesAndEdgesKeepTheFirstHundredAndReplaceDuplicates) {
  TGraph graph;
  graph.NewLevel = 3;
  for (int id = 0; id < 150; ++id) graph.AddNode(id * 10, "T" + std::to_string(id));
  EXPECT_EQ(graph.NodeCount, 100);
  EXPECT_EQ(graph.IndexOfId(990), 100);
  EXPECT_EQ(graph.IndexOfId(1000), 0);
  graph.NewLevel = 7;
  graph.AddNode(20, "renamed");
  EXPECT_EQ(graph.Node(3).text, "renamed");
  EXPECT_EQ(graph.Node(3).level, 3);

  graph.AddEdge(0, 10, 1);
  graph.AddEdge(0, 10, 4);     // the same direction: its style is replaced
  graph.AddEdge(10, 0, 2);     // the other direction: an edge of its own
  graph.AddEdge(0, 12345, 1);  // no such node
  ASSERT_EQ(graph.EdgeCount, 2);
  EXPECT_EQ(graph.Edge(1).style, 4);
  EXPECT_EQ(graph.Edge(2).from, 2);
  EXPECT_EQ(graph.Edge(2).to, 1);
  EXPECT_TRUE(graph.EdgeExists(1, 2));
  EXPECT_TRUE(graph.EdgeExists(2, 1));
  EXPECT_FALSE(graph.EdgeExists(1, 3));

  for (int id = 2; id < 150; ++id) graph.AddEdge(0, id * 10, 5);
  EXPECT_EQ(graph.EdgeCount, 100);
  EXPECT_EQ(graph.Edge(100).to, 100);
}

TEST(GraphOptionsTest, DefaultsAndTheDirectionGridClick) {
  TGraphOptions options;
  EXPECT_EQ(options.Extent, TGraphExtent::Selective);
  EXPECT_EQ(options.SelectiveNodes(), 20);
  EXPECT_EQ(options.GraphStyle, TGraphStyle::Watanabe);
  EXPECT_EQ(options.CompactionFlags, 0);
  EXPECT_EQ(options.BoxWidth, 12);
  EXPECT_EQ(options.BoxHeight, 2);

  // 20 pixels right of the centre of the style 2 cell (column 1, row 0); its partner, style 3,
  // points the other way.
  options.DirectionGridClick(64 + 32 + 20, 32);
  EXPECT_EQ(options.DirectionPreference[2].dx, 10);
  EXPECT_EQ(options.DirectionPreference[2].dy, 0);
  EXPECT_EQ(options.DirectionPreference[3].dx, -10);
  // Halves truncate toward zero both ways: -21 gives -10 and its negation 10.
  options.DirectionGridClick(2 * 64 + 32 - 21, 64 + 32 + 3);
  EXPECT_EQ(options.DirectionPreference[5].dx, -10);
  EXPECT_EQ(options.DirectionPreference[5].dy, 1);
  EXPECT_EQ(options.DirectionPreference[4].dx, 10);
  EXPECT_EQ(options.DirectionPreference[4].dy, -1);
  // Style 6 has no partner; a click at a centre sets (0, 0); outside the grid nothing changes.
  const auto before = options.DirectionPreference;
  options.DirectionGridClick(3 * 64 + 32 + 31, 0);
  EXPECT_EQ(options.DirectionPreference[6].dx, 15);
  EXPECT_EQ(options.DirectionPreference[6].dy, -16);
  for (int s : {0, 1, 2, 3, 4, 5, 7}) EXPECT_EQ(options.DirectionPreference[s].dx, before[s].dx);
  options.DirectionGridClick(64 + 32, 32);
  EXPECT_EQ(options.DirectionPreference[2].dx, 0);
  EXPECT_EQ(options.DirectionPreference[3].dx, 0);
  options.DirectionGridClick(4 * 64, 10);
  options.DirectionGridClick(10, 2 * 64);
  options.DirectionGridClick(-1, 10);
  EXPECT_EQ(options.DirectionPreference[6].dx, 15);
  EXPECT_EQ(options.DirectionPreference[0].dx, 0);
}

TEST(LayOutAndShowTest, StatusIsTheLayoutTimeInDaysAndTheGraphStartsAtZero) {
  TGraph graph = MakeGraph(2, {});
  TGraphOptions options;
  options.GraphStyle = TGraphStyle::Ring;
  TTestClock clock;
  clock.SetStep(std::chrono::seconds(1));
  TRecordingPrompter prompter;
  int shown = 0;
  ASSERT_TRUE(LayOutAndShow(graph, options, clock, prompter, [&](TGraph& g) {
    ++shown;
    EXPECT_EQ(g.StatusText, "1.15740740740741E-5");
  }));
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(prompter.Calls, Strings({"busy on", "busy off"}));
  EXPECT_EQ(graph.Node(2).H, 2 * 13);

  TGraph empty;
  EXPECT_FALSE(LayOutAndShow(empty, options, clock, prompter, [&](TGraph&) { ++shown; }));
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(prompter.Messages().back(), "message Warning||Cannot display graphic - no nodes|OK");
}

class ExplosionGraphTest : public AnalysisTest {
 protected:
  void SetUp() override {
    AnalysisTest::SetUp();
    th_->SetArrowStyle(kRT, 5);
  }
  void Explode(const std::string& seed) {
    explosion_.ExplodeHeading(seed);
    explosion_.SpreadActivation(*th_);
  }
  // Builds the graph and shows it by making `current` the current node.
  std::optional<std::string> Build(int current) {
    return BuildExplosionGraph(graph_, explosion_, *th_, options_, clock_, prompter_,
                               [current](TGraph& g) { g.CurrentNode = current; });
  }

  TTestClock clock_;
  TExplosion explosion_{prompter_, clock_};
  TGraph graph_;
  TGraphOptions options_;
};

TEST_F(ExplosionGraphTest, RankedTermsBecomeNodesAndTheirLinksEdges) {
  // No explosion yet: nothing happens.
  EXPECT_EQ(Build(1), std::nullopt);
  EXPECT_TRUE(prompter_.Messages().empty());

  th_->SetWeight(kRT, 90);
  th_->AddTerm("HUB");
  for (int i = 0; i < 150; ++i) {
    char name[8];
    std::snprintf(name, sizeof name, "T%03d", i);
    Link(kRT, "HUB", name);
  }
  Explode("HUB");
  ASSERT_EQ(explosion_.RankedCount(), 151u);
  options_.Extent = TGraphExtent::Full;
  EXPECT_EQ(Build(2), "T000");
  ASSERT_EQ(graph_.NodeCount, 100);
  EXPECT_EQ(graph_.Node(1).text, "HUB");
  EXPECT_EQ(graph_.Node(100).text, "T098");
  // Weight 100 gives level 0, weight 90 (300 - 270) / (101 - 34).
  EXPECT_EQ(graph_.Node(1).level, 0);
  EXPECT_EQ(graph_.Node(2).level, 0);
  ASSERT_EQ(graph_.EdgeCount, 99);
  EXPECT_EQ(graph_.Edge(1).from, 1);
  EXPECT_EQ(graph_.Edge(1).to, 2);
  EXPECT_EQ(graph_.Edge(1).style, 5);

  options_.Extent = TGraphExtent::Selective;
  options_.NodeCount = 5;
  EXPECT_EQ(Build(0), std::nullopt);  // no node current: no heading
  EXPECT_EQ(graph_.NodeCount, 5);
  EXPECT_EQ(graph_.EdgeCount, 4);
  EXPECT_EQ(Build(6), std::nullopt);
}

TEST_F(ExplosionGraphTest, AThresholdAbove100GivesTheLastLevel) {
  th_->SetWeight(kRT, 150);
  Link(kRT, "A", "B");
  explosion_.ExplosionThreshold = 101;
  Explode("A");
  ASSERT_EQ(explosion_.RankedCount(), 1u);  // B at 150; A at 100 is below the threshold
  EXPECT_EQ(Build(1), "B");
  EXPECT_EQ(graph_.Node(1).level, 255);
}

TEST_F(ExplosionGraphTest, LinksFromTermsBelowTheThresholdGiveNoEdge) {
  th_->SetWeight(kRT, 50);
  Link(kRT, "A", "B");
  Link(kRT, "B", "C");
  Link(kRT, "C", "D");
  Explode("A");
  // A 100, B 50, C 25 (spreads, but is not ranked), D 12.
  ASSERT_EQ(explosion_.RankedCount(), 2u);
  EXPECT_EQ(Build(1), "A");
  EXPECT_EQ(graph_.NodeCount, 2);
  ASSERT_EQ(graph_.EdgeCount, 1);
  EXPECT_EQ(graph_.Edge(1).from, 1);
  EXPECT_EQ(graph_.Edge(1).to, 2);
  // Weight 50 at threshold 34: (300 - 150) / 67.
  EXPECT_EQ(graph_.Node(2).level, 2);
}

}  // namespace
}  // namespace ravo::testing
