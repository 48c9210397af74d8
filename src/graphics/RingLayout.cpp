// LayOutRing: degrees, the walk that fills the ring positions, and the polar placement.
#include "graphics/RingLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

namespace ravo {

namespace {

// The number of edge ends at each node; a loop counts twice.
std::vector<int> Degrees(const TGraph& graph) {
  std::vector<int> degree(graph.NodeCount + 1, 0);
  for (int k = 1; k <= graph.EdgeCount; ++k) {
    ++degree[graph.Edge(k).from];
    ++degree[graph.Edge(k).to];
  }
  return degree;
}

// Halves go to the even neighbour, as the default rounding mode does.
int64_t RoundHalfEven(double value) {
  return static_cast<int64_t>(std::nearbyint(value));
}

class TRing {
 public:
  TRing(const TGraph& graph, int positions)
      : graph_(graph),
        degree_(Degrees(graph)),
        visited_(graph.NodeCount + 1, false),
        nodeAt_(positions, 0),
        positions_(positions) {}

  const std::vector<int>& Degree() const { return degree_; }
  int NodeAt(int position) const { return nodeAt_[position]; }

  // Position 0 holds the best-connected node besides the centre; the walk fills the rest, each
  // new node at the free end of the ring nearer to the current position.
  void Fill(int centre) {
    const int n = graph_.NodeCount;
    visited_[centre] = true;
    int first = 0;
    for (int i = 1; i <= n; ++i) {
      if (i != centre && (first == 0 || degree_[i] > degree_[first])) first = i;
    }
    Visit(first, 0);
    int low = 1;
    int high = positions_ - 1;
    int current = 0;
    std::vector<int> stack;
    while (low <= high) {
      int next = UnvisitedNeighbour(nodeAt_[current]);
      if (next == 0 && !stack.empty()) {
        current = stack.back();
        stack.pop_back();
        continue;
      }
      if (next != 0) {
        stack.push_back(current);
      } else {
        next = LeastConnectedUnvisited();
      }
      int position;
      if (RingDistance(current, low) < RingDistance(current, high)) {
        position = low++;
      } else {
        position = high--;
      }
      Visit(next, position);
      current = position;
    }
  }

 private:
  void Visit(int node, int position) {
    nodeAt_[position] = node;
    visited_[node] = true;
  }

  int RingDistance(int a, int b) const {
    const int d = std::abs(a - b);
    return std::min(d, positions_ - d);
  }

  // The least connected unvisited node joined to `node` whose degree is below the node count,
  // the first in edge order on a tie; 0 when there is none.
  int UnvisitedNeighbour(int node) const {
    int best = 0;
    for (int k = 1; k <= graph_.EdgeCount; ++k) {
      const GraphEdge& edge = graph_.Edge(k);
      int other = 0;
      if (edge.from == node) {
        other = edge.to;
      } else if (edge.to == node) {
        other = edge.from;
      }
      if (other == 0 || visited_[other] || degree_[other] >= graph_.NodeCount) continue;
      if (best == 0 || degree_[other] < degree_[best]) best = other;
    }
    return best;
  }

  int LeastConnectedUnvisited() const {
    int best = 0;
    for (int i = 1; i <= graph_.NodeCount; ++i) {
      if (!visited_[i] && (best == 0 || degree_[i] < degree_[best])) best = i;
    }
    return best;
  }

  const TGraph& graph_;
  std::vector<int> degree_;
  std::vector<bool> visited_;
  std::vector<int> nodeAt_;
  int positions_;
};

}  // namespace

void LayOutRing(TGraph& graph, const TLayoutQuantities& quantities) {
  const int n = graph.NodeCount;
  for (int i = 1; i <= n; ++i) {
    graph.Node(i).W = quantities.BoxWidth;
    graph.Node(i).H = quantities.BoxHeight;
  }
  if (n <= 3) {
    const int fixedX[] = {0, 0, 0, quantities.ColumnPitch};
    const int fixedY[] = {0, 0, quantities.RowPitch, 0};
    for (int i = 1; i <= n; ++i) {
      graph.Node(i).X = fixedX[i];
      graph.Node(i).Y = fixedY[i];
    }
    return;
  }

  const int positions = n - 1;
  TRing ring(graph, positions);
  int centre = 1;
  for (int i = 2; i <= n; ++i) {
    if (ring.Degree()[i] >= ring.Degree()[centre]) centre = i;
  }
  ring.Fill(centre);

  // Radii in twelfths of a pitch, angles in radians counter-clockwise from the right.
  std::vector<double> angle(positions);
  std::vector<int> radius(positions, (positions - 1) * 3 / 2 + 8);
  for (int k = 0; k < positions; ++k) angle[k] = k * 2 * std::numbers::pi / positions;

  // A node whose two ring neighbours are joined moves outward, so that their edge passes inside.
  if (positions > 10) {
    for (int k = 0; k < positions; ++k) {
      if (graph.EdgeExists(ring.NodeAt(k), ring.NodeAt((k + 2) % positions))) {
        radius[(k + 1) % positions] += 5;
      }
    }
  }
  // With four positions a diagonal edge would run through the centre: its ends move out and
  // turn aside.
  if (positions == 4) {
    const double delta = 2 * std::numbers::pi / positions - std::numbers::pi / 8;
    for (int k = 0; k < positions; ++k) {
      for (int j = k + 2; j < positions; ++j) {
        if ((k == 0 && j == 3) || !graph.EdgeExists(ring.NodeAt(k), ring.NodeAt(j))) continue;
        radius[k] = 23;
        radius[j] = 23;
        const int m = (k - j + 3) % 3;
        const double turn = 2 * m <= 3 ? delta : -delta;
        angle[k] -= turn;
        angle[j] += turn;
      }
    }
  }

  graph.Node(centre).X = 0;
  graph.Node(centre).Y = 0;
  for (int k = 0; k < positions; ++k) {
    GraphNode& node = graph.Node(ring.NodeAt(k));
    node.X = static_cast<int32_t>(
        RoundHalfEven(std::cos(angle[k]) * radius[k] * quantities.ColumnPitch) / 12);
    node.Y = static_cast<int32_t>(
        -RoundHalfEven(std::sin(angle[k]) * radius[k] * quantities.RowPitch) / 12);
  }
}

}  // namespace ravo
