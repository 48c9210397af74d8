// BuildExplosionGraph: nodes from RankedList, edges from LinkList.
#include "graphics/ExplosionGraph.h"

#include <algorithm>

namespace ravo {

namespace {

// 0 for the strongest terms, growing as the weight falls toward the threshold. A threshold above
// 100 leaves no sensible scale, and every node gets the last level.
uint8_t LevelOf(int weight, int threshold) {
  const int divisor = 101 - threshold;
  // A threshold of 101 would otherwise divide by zero.
  if (divisor <= 0) return 255;
  // Integer division makes the steps coarse. With threshold 30 the divisor is 71, so weight 100
  // gives level 0, weight 70 gives 90 / 71 = 1 and weight 40 gives 180 / 71 = 2.
  return static_cast<uint8_t>((300 - 3 * weight) / divisor);
}

}  // namespace

bool FillExplosionGraph(TGraph& graph, const TExplosion& explosion, const TThesaur& thesaurus,
                        const TGraphOptions& options) {
  if (!explosion.Created() || explosion.RankedCount() == 0) return false;
  graph.Clear();
  std::size_t count = explosion.RankedCount();
  // The limit can only lower the count; with fewer ranked terms than the limit, all of them are
  // candidates.
  if (const auto limit = options.SelectiveNodes();
      limit && static_cast<std::size_t>(*limit) < count) {
    count = static_cast<std::size_t>(*limit);
  }
  for (std::size_t r = 0; r < count && graph.NodeCount < kMaxGraphNodes; ++r) {
    const TActivation& entry = explosion.Ranked(r);
    // Must be set before AddNode, which copies NewLevel into the node it appends.
    graph.NewLevel = LevelOf(entry.Pair.First, explosion.ExplosionThreshold);
    graph.AddNode(entry.Pair.Second, entry.Term);
  }
  // Runs after all nodes are in, because AddEdge looks both ids up and ignores a link with an end
  // that is not a node. Links to terms cut off by the limit drop out this way.
  for (const TActivationLink& link : explosion.LinkList()) {
    graph.AddEdge(link.Source, link.Target,
                  static_cast<uint8_t>(thesaurus.ArrowStyle(link.Linktype)));
  }
  return true;
}

std::optional<std::string> BuildExplosionGraph(TGraph& graph, const TExplosion& explosion,
                                               const TThesaur& thesaurus,
                                               const TGraphOptions& options, TClock& clock,
                                               TPrompter& prompter, const TShowGraph& show) {
  if (!FillExplosionGraph(graph, explosion, thesaurus, options)) return std::nullopt;
  // A selective limit of 0 passes the fill with an empty graph; LayOutAndShow then warns and
  // returns false.
  if (!LayOutAndShow(graph, options, clock, prompter, show)) return std::nullopt;
  // The display sets CurrentNode, and 0 means no node. The range check keeps the unused entry 0
  // and entries past the count from being read as a term.
  if (graph.CurrentNode < 1 || graph.CurrentNode > graph.NodeCount) return std::nullopt;
  return graph.Node(graph.CurrentNode).text;
}

}  // namespace ravo
