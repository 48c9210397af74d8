// LayOutUntangled: scores, tangle pairs and the depth-first placement of subtrees.
#include "graphics/UntangledLayout.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace ravo {

namespace {

// Places a graph as indented trees, one column per level, choosing roots and siblings by a score
// that draws nodes with shared descendants together. Run first scores nodes by their incoming
// edges, then FindTangles charges ancestors through AddPair, and only then does PlaceSubtree
// recurse from the best root left. These steps share the scores, the pair list and the running row
// y_, so their order matters.
constexpr std::size_t kMaxTanglePairs = 500;

class TUntangled {
 public:
  TUntangled(TGraph& graph, const TLayoutQuantities& quantities)
      : graph_(graph), quantities_(quantities), score_(graph.NodeCount + 1, 0) {}

  void Run() {
    const int n = graph_.NodeCount;
    for (int k = 1; k <= graph_.EdgeCount; ++k) {
      if (const int child = Child(k); child != 0) --score_[child];
    }
    for (int i = 1; i <= n; ++i) {
      // Only a node without a parent still has 0 here, so roots start at 1000. At most 500 pairs
      // can each cost one point, which keeps every root above the 0 the search below requires.
      if (score_[i] >= 0) score_[i] += 1000;
    }
    FindTangles();
    for (int i = 1; i <= n; ++i) {
      GraphNode& node = graph_.Node(i);
      // A negative X is what Placed reads as not yet placed.
      node.X = -quantities_.ColumnPitch;
      node.Y = quantities_.RowPitch;
      node.W = quantities_.BoxWidth;
      node.H = quantities_.BoxHeight;
    }
    y_ = quantities_.BoxHeight;
    for (;;) {
      int root = 0;
      for (int i = 1; i <= n; ++i) {
        if (Placed(i) || score_[i] <= 0) continue;
        if (root == 0 || score_[i] > score_[root]) root = i;
      }
      if (root == 0) break;
      PlaceSubtree(root, 0);
    }
  }

 private:
  // Styles 1, 3 and 5 point from parent to child, 2, 4 and 7 from child to parent.
  int Parent(int edge) const {
    switch (graph_.Edge(edge).style) {
      case 1:
      case 3:
      case 5:
        return graph_.Edge(edge).from;
      case 2:
      case 4:
      case 7:
        return graph_.Edge(edge).to;
      default:
        return 0;
    }
  }
  int Child(int edge) const {
    const int parent = Parent(edge);
    if (parent == 0) return 0;
    return parent == graph_.Edge(edge).from ? graph_.Edge(edge).to : graph_.Edge(edge).from;
  }
  bool Placed(int node) const { return graph_.Node(node).X >= 0; }

  void FindTangles() {
    for (int k = 1; k <= graph_.EdgeCount; ++k) {
      const GraphEdge& edge = graph_.Edge(k);
      if (edge.style == 6) {
        AddPair(edge.from, edge.to);
        AddPair(edge.to, edge.from);
        continue;
      }
      const int child = Child(k);
      if (child == 0) continue;
      for (int m = k + 1; m <= graph_.EdgeCount; ++m) {
        if (Child(m) != child) continue;
        AddPair(Parent(k), child);
        AddPair(Parent(m), child);
      }
    }
  }

  // Every ancestor of a tangled node loses one point of score per tangled node below it.
  void AddPair(int ancestor, int node) {
    const std::pair<int, int> pair{ancestor, node};
    if (pairs_.size() >= kMaxTanglePairs ||
        std::find(pairs_.begin(), pairs_.end(), pair) != pairs_.end()) {
      return;
    }
    --score_[ancestor];
    // The pair is stored before climbing further, so a cycle of parents meets it again and stops.
    pairs_.push_back(pair);
    for (int k = 1; k <= graph_.EdgeCount; ++k) {
      if (Child(k) == ancestor) AddPair(Parent(k), node);
    }
  }

  // The first child shares its parent's row, later ones start rows of their own; the parent's
  // box spans the rows of its subtree.
  void PlaceSubtree(int node, int32_t x) {
    GraphNode& box = graph_.Node(node);
    box.X = x;
    box.Y = y_;
    // Placing a tangled node favours its other ancestors next. With edges A to T, B to T, B to U
    // and C to U, the roots score 999, 998 and 999; once A has placed T, B has 1000 and goes ahead
    // of C.
    for (const auto& [ancestor, tangled] : pairs_) {
      if (tangled == node) score_[ancestor] += 2;
    }
    bool placedChild = false;
    for (;;) {
      // The search restarts after each subtree, which may have changed scores or placed further
      // children of this node.
      int best = 0;
      for (int k = 1; k <= graph_.EdgeCount; ++k) {
        if (Parent(k) != node) continue;
        const int child = Child(k);
        if (Placed(child)) continue;
        if (best == 0 || score_[child] > score_[best]) best = child;
      }
      if (best == 0) break;
      PlaceSubtree(best, x + quantities_.ColumnPitch);
      placedChild = true;
    }
    // Only a leaf advances the row. With a pitch of 100 and a line height of 10, a leaf is 90 high
    // and a parent of two leaves 190.
    if (!placedChild) y_ += quantities_.RowPitch;
    box.W = quantities_.BoxWidth;
    box.H = y_ - box.Y - graph_.LineHeight;
  }

  TGraph& graph_;
  const TLayoutQuantities& quantities_;
  std::vector<int> score_;
  std::vector<std::pair<int, int>> pairs_;
  int32_t y_ = 0;
};

}  // namespace

void LayOutUntangled(TGraph& graph, const TLayoutQuantities& quantities) {
  TUntangled(graph, quantities).Run();
}

}  // namespace ravo
