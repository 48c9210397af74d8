// LayOutSpreading: cells tried in rings of growing distance around the placed neighbour.
#include "graphics/SpreadingLayout.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <unordered_set>
#include <vector>

namespace ravo {

namespace {

struct TCell {
  int x = 0;
  int y = 0;
  bool operator==(const TCell&) const = default;
};

class TSpreading {
 public:
  explicit TSpreading(int nodeCount) : cell_(nodeCount + 1), placed_(nodeCount + 1, false) {}

  bool Placed(int node) const { return placed_[node]; }
  TCell CellOf(int node) const { return cell_[node]; }
  void Place(int node, TCell cell) {
    cell_[node] = cell;
    placed_[node] = true;
    occupied_.insert(Key(cell));
  }

  // Puts b in a free cell around a: the four neighbours, else the four diagonals, else for
  // d = 2, 3, ... the eight cells d away along one axis and 1 along the other. Within the first
  // group with a free cell, the one closest to the origin wins, the earlier one on a tie.
  void PlaceNear(int a, int b) {
    const auto [x, y] = cell_[a];
    const std::array<TCell, 4> neighbours = {{{x - 1, y}, {x, y - 1}, {x + 1, y}, {x, y + 1}}};
    if (PlaceInGroup(b, neighbours)) return;
    const std::array<TCell, 4> diagonals = {
        {{x - 1, y - 1}, {x - 1, y + 1}, {x + 1, y - 1}, {x + 1, y + 1}}};
    if (PlaceInGroup(b, diagonals)) return;
    for (int d = 2;; ++d) {
      const std::array<TCell, 8> group = {{{x - 1, y - d},
                                           {x - d, y - 1},
                                           {x - 1, y + d},
                                           {x + d, y - 1},
                                           {x + 1, y - d},
                                           {x - d, y + 1},
                                           {x + 1, y + d},
                                           {x + d, y + 1}}};
      if (PlaceInGroup(b, group)) return;
    }
  }

 private:
  static uint64_t Key(TCell cell) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(cell.x)) << 32) |
           static_cast<uint32_t>(cell.y);
  }
  bool Free(TCell cell) const { return !occupied_.contains(Key(cell)); }

  bool PlaceInGroup(int node, std::span<const TCell> group) {
    const TCell* best = nullptr;
    for (const TCell& cell : group) {
      if (!Free(cell)) continue;
      if (best == nullptr ||
          std::abs(cell.x) + std::abs(cell.y) < std::abs(best->x) + std::abs(best->y)) {
        best = &cell;
      }
    }
    if (best == nullptr) return false;
    Place(node, *best);
    return true;
  }

  std::vector<TCell> cell_;
  std::vector<bool> placed_;
  std::unordered_set<uint64_t> occupied_;  // the cells of the placed nodes
};

}  // namespace

void LayOutSpreading(TGraph& graph, const TLayoutQuantities& quantities) {
  const int n = graph.NodeCount;
  TSpreading spreading(n);
  if (graph.EdgeCount > 0) spreading.Place(graph.Edge(1).from, {0, 0});
  for (int k = 1; k <= graph.EdgeCount; ++k) {
    const GraphEdge& edge = graph.Edge(k);
    const bool fromPlaced = spreading.Placed(edge.from);
    const bool toPlaced = spreading.Placed(edge.to);
    if (fromPlaced && !toPlaced) spreading.PlaceNear(edge.from, edge.to);
    if (toPlaced && !fromPlaced) spreading.PlaceNear(edge.to, edge.from);
  }
  for (int i = 1; i <= n; ++i) {
    if (!spreading.Placed(i)) spreading.Place(i, {100, i});
    GraphNode& node = graph.Node(i);
    node.X = spreading.CellOf(i).x * quantities.ColumnPitch;
    node.Y = spreading.CellOf(i).y * quantities.RowPitch;
    node.W = quantities.BoxWidth;
    node.H = quantities.BoxHeight;
  }
}

}  // namespace ravo
