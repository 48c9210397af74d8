// LayOutGrid: priorities, the score window around a reference cell, crossing tests, and the row
// below the graph for nodes that find no cell.
#include "graphics/GridLayout.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <vector>

namespace ravo {

bool SegmentsCross(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                   double y4) {
  const double d = (y2 - y1) * (x4 - x3) - (y4 - y3) * (x2 - x1);
  if (d == 0) return false;
  // The x at which the two lines meet.
  const double x = ((x4 * y3 - x3 * y4) * (x2 - x1) - (x2 * y1 - x1 * y2) * (x4 - x3)) / d;
  const auto inside = [x](double a, double b) { return std::min(a, b) < x && x < std::max(a, b); };
  return inside(x1, x2) && inside(x3, x4);
}

namespace {

constexpr int kReach = 10;  // the window spans -10 to 10 cells around the reference cell
constexpr int kSide = 2 * kReach + 1;
constexpr int kUnplaced = -255;
constexpr int32_t kDone = std::numeric_limits<int32_t>::min() + 1;
constexpr int32_t kOccupied = -5000;
constexpr int32_t kForbidden = -10000;

class TGrid {
 public:
  TGrid(TGraph& graph, const TGridLayoutRun& run)
      : graph_(graph),
        run_(run),
        n_(graph.NodeCount),
        gx_(n_ + 1, kUnplaced),
        gy_(n_ + 1, kUnplaced),
        placed_(n_ + 1, false),
        takenOff_(n_ + 1, false),
        degree_(n_ + 1, 0),
        placedNeighbours_(n_ + 1, 0),
        priority_(n_ + 1, 0),
        incident_(n_ + 1) {
    for (int k = 1; k <= graph.EdgeCount; ++k) {
      const GraphEdge& edge = graph.Edge(k);
      ++degree_[edge.from];
      ++degree_[edge.to];
      incident_[edge.from].push_back(k);
      if (edge.to != edge.from) incident_[edge.to].push_back(k);
    }
    for (int i = 1; i <= n_; ++i) {
      priority_[i] = degree_[i] + (degree_[i] > 8 ? degree_[i] * 3 / 2 : 0);
    }
  }

  void Run(const TLayoutQuantities& quantities) {
    std::vector<int> homeless;
    // Placing a node counts one up, taking a leaf off again one down.
    for (counter_ = 1; counter_ <= n_; ++counter_) {
      q_ = 1;
      for (int i = 2; i <= n_; ++i) {
        if (priority_[i] > priority_[q_]) q_ = i;
      }
      for (const int k : incident_[q_]) NotePlacedNeighbour(Other(k, q_));
      priority_[q_] = kDone;
      if (!FindReference() || !ChooseCell()) {
        gx_[q_] = gy_[q_] = kUnplaced;
        homeless.push_back(q_);
        continue;
      }
      gx_[q_] += bx_;
      gy_[q_] += by_;
      placed_[q_] = true;
    }
    PlaceInRowBelow(homeless);
    for (int i = 1; i <= n_; ++i) {
      GraphNode& node = graph_.Node(i);
      node.X = gx_[i] * quantities.ColumnPitch;
      node.Y = gy_[i] * quantities.RowPitch;
      node.W = quantities.BoxWidth;
      node.H = quantities.BoxHeight;
    }
  }

 private:
  int Other(int edge, int node) const {
    const GraphEdge& e = graph_.Edge(edge);
    return e.from == node ? e.to : e.from;
  }
  bool PastLimit() const { return run_.Clock.Now() - run_.Start > kPassBudget; }
  int32_t& Score(int i, int j) { return score_[i + kReach][j + kReach]; }

  // A neighbour of a placed node gains priority, leaves and chain links the most.
  void NotePlacedNeighbour(int node) {
    ++placedNeighbours_[node];
    priority_[node] += 5;
    if (degree_[node] == 1) {
      priority_[node] += 35;
    } else if (degree_[node] == 2 && placedNeighbours_[node] == 1) {
      priority_[node] += 33;
    }
  }

  // Puts q on the cell of its first placed neighbour in edge order, or on (10, 10) when none was
  // placed before it. False when time ran out before a neighbour was found.
  bool FindReference() {
    if (placedNeighbours_[q_] == 0) {
      gx_[q_] = gy_[q_] = kReach;
      return true;
    }
    for (const int k : incident_[q_]) {
      if (PastLimit()) return false;
      const int other = Other(k, q_);
      if (other != q_ && placed_[other]) {
        gx_[q_] = gx_[other];
        gy_[q_] = gy_[other];
        return true;
      }
    }
    return false;
  }

  // The lowest-numbered placed node other than q on window cell (i, j), or 0.
  int NodeOnCell(int i, int j) const {
    for (int k = 1; k <= n_; ++k) {
      if (k != q_ && placed_[k] && gx_[k] == gx_[q_] + i && gy_[k] == gy_[q_] + j) return k;
    }
    return 0;
  }

  // Scores the window around q's reference cell and leaves the best cell in (bx_, by_). False
  // when that cell is still forbidden or holds another node.
  bool ChooseCell() {
    for (auto& column : score_) column.fill(0);
    for (auto& column : forbidden_) column.fill(false);
    for (auto& column : tested_) column.fill(false);
    for (int k = 1; k <= n_; ++k) {
      if (k != q_ && !placed_[k]) continue;
      const int i = gx_[k] - gx_[q_];
      const int j = gy_[k] - gy_[q_];
      if (std::abs(i) <= kReach && std::abs(j) <= kReach) Score(i, j) = kOccupied;
    }
    for (const int k : incident_[q_]) {
      const GraphEdge& edge = graph_.Edge(k);
      const TDirectionPreference preference =
          edge.style < kArrowStyleCount ? run_.Directions[edge.style] : TDirectionPreference{};
      if (edge.from == q_) {
        ScoreAround(edge.to, preference.dx, preference.dy);
      } else {
        ScoreAround(edge.from, -preference.dx, -preference.dy);
      }
    }

    for (;;) {
      bx_ = by_ = 0;
      for (int i = -kReach; i <= kReach; ++i) {
        for (int j = -kReach; j <= kReach; ++j) {
          if (Score(i, j) > Score(bx_, by_)) {
            bx_ = i;
            by_ = j;
          }
        }
      }
      retry_ = false;
      bool& tested = tested_[bx_ + kReach][by_ + kReach];
      if (!tested) {
        if (run_.CheckCrossings) {
          for (const int k : incident_[q_]) CheckCrossings(Other(k, q_));
        }
        tested = true;
      }
      const int32_t best = Score(bx_, by_);
      if (best >= -9000 && best <= -4000) {
        // A cell scored as occupied that holds no node is free.
        if (const int k = NodeOnCell(bx_, by_); k != 0) {
          if (degree_[k] <= 1 && !takenOff_[k] && !PastLimit()) {
            TakeOff(k);
          } else {
            Score(bx_, by_) = kForbidden;
            forbidden_[bx_ + kReach][by_ + kReach] = true;
            retry_ = true;
          }
        }
      }
      if (!retry_ || PastLimit()) break;
    }
    return !forbidden_[bx_ + kReach][by_ + kReach] && NodeOnCell(bx_, by_) == 0;
  }

  // A leaf in the way leaves the grid, once per layout, to be placed again with raised priority.
  void TakeOff(int node) {
    gx_[node] = gy_[node] = kUnplaced;
    placed_[node] = false;
    takenOff_[node] = true;
    priority_[node] = degree_[node] + 40 * placedNeighbours_[node];
    --counter_;
  }

  // Only cells right beside the placed neighbour o survive; among them the nearer and those in
  // the preferred direction (px, py) from q to o score higher.
  void ScoreAround(int o, int px, int py) {
    if (!placed_[o]) return;
    for (int i = -kReach; i <= kReach; ++i) {
      for (int j = -kReach; j <= kReach; ++j) {
        const int dx = gx_[q_] + i - gx_[o];
        const int dy = gy_[q_] + j - gy_[o];
        int32_t& score = Score(i, j);
        if (std::abs(dx) != 1 && std::abs(dy) != 1) {
          score = kForbidden;
          forbidden_[i + kReach][j + kReach] = true;
          continue;
        }
        score += 5 - std::abs(dx) - std::abs(dy);
        if (dx > 0) {
          score -= px;
        } else if (dx < 0) {
          score += px;
        } else {
          score += 1;
        }
        if (dy > 0) {
          score -= py;
        } else if (dy < 0) {
          score += py;
        }
      }
    }
  }

  // Every edge the new edge from the best cell to o would cross lowers the cell's score.
  void CheckCrossings(int o) {
    if (!placed_[o]) return;
    const double cx = gx_[q_] + bx_;
    const double cy = gy_[q_] + by_;
    for (int k = 1; k <= graph_.EdgeCount; ++k) {
      const GraphEdge& edge = graph_.Edge(k);
      if ((edge.from == q_ && edge.to == o) || (edge.from == o && edge.to == q_)) continue;
      if (SegmentsCross(cx, cy, gx_[o], gy_[o], gx_[edge.from], gy_[edge.from], gx_[edge.to],
                        gy_[edge.to])) {
        Score(bx_, by_) -= 2;
        retry_ = true;
      }
    }
  }

  // Nodes without a cell of their own stand side by side in a row below the graph, in the order
  // they were met.
  void PlaceInRowBelow(const std::vector<int>& homeless) {
    int left = 0;
    int row = 0;
    bool any = false;
    for (int i = 1; i <= n_; ++i) {
      if (!placed_[i]) continue;
      left = any ? std::min(left, gx_[i]) : gx_[i];
      row = any ? std::max(row, gy_[i] + 1) : gy_[i] + 1;
      any = true;
    }
    for (std::size_t k = 0; k < homeless.size(); ++k) {
      gx_[homeless[k]] = left + static_cast<int>(k);
      gy_[homeless[k]] = row;
    }
  }

  TGraph& graph_;
  const TGridLayoutRun& run_;
  const int n_;
  std::vector<int> gx_, gy_;
  std::vector<bool> placed_, takenOff_;
  std::vector<int> degree_, placedNeighbours_;
  std::vector<int32_t> priority_;
  std::vector<std::vector<int>> incident_;  // the edges at each node, in edge order
  int q_ = 0;                               // the node being placed
  int bx_ = 0, by_ = 0;                     // the best cell, relative to q's reference
  bool retry_ = false;
  int counter_ = 0;
  std::array<std::array<int32_t, kSide>, kSide> score_{};
  std::array<std::array<bool, kSide>, kSide> forbidden_{}, tested_{};
};

}  // namespace

void LayOutGrid(TGraph& graph, const TLayoutQuantities& quantities, const TGridLayoutRun& run) {
  TGrid(graph, run).Run(quantities);
}

}  // namespace ravo
