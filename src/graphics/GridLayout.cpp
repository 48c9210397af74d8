// LayOutGrid: priorities, the score window around a reference cell, crossing tests, and the row
// below the graph for nodes that find no cell.
#include "graphics/GridLayout.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <span>
#include <utility>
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
        incidentStart_(n_ + 2, 0) {
    // The edges at each node, in edge order, one run per node (a loop once).
    for (int k = 1; k <= graph.EdgeCount; ++k) {
      const GraphEdge& edge = graph.Edge(k);
      ++degree_[edge.from];
      ++degree_[edge.to];
      ++incidentStart_[edge.from + 1];
      if (edge.to != edge.from) ++incidentStart_[edge.to + 1];
    }
    for (int i = 1; i <= n_ + 1; ++i) incidentStart_[i] += incidentStart_[i - 1];
    incident_.resize(incidentStart_[n_ + 1]);
    std::vector<int> filled(incidentStart_.begin(), incidentStart_.end() - 1);
    for (int k = 1; k <= graph.EdgeCount; ++k) {
      const GraphEdge& edge = graph.Edge(k);
      incident_[filled[edge.from]++] = k;
      if (edge.to != edge.from) incident_[filled[edge.to]++] = k;
    }
    for (int i = 1; i <= n_; ++i) {
      priority_[i] = degree_[i] + (degree_[i] > 8 ? degree_[i] * 3 / 2 : 0);
    }
    candidates_.reserve(4 * kSide * kSide);
    occupied_.reserve(n_);
  }

  void Run(const TLayoutQuantities& quantities) {
    std::vector<int> homeless;
    // Placing a node counts one up, taking a leaf off again one down.
    for (counter_ = 1; counter_ <= n_; ++counter_) {
      // The first of the highest, so the lowest index on a tie.
      int32_t top = std::numeric_limits<int32_t>::min();
      for (int i = 1; i <= n_; ++i) top = std::max(top, priority_[i]);
      q_ = static_cast<int>(std::find(priority_.begin() + 1, priority_.end(), top) -
                            priority_.begin());
      for (const int k : Incident(q_)) NotePlacedNeighbour(Other(k, q_));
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
  std::span<const int> Incident(int node) const {
    return std::span<const int>(incident_).subspan(incidentStart_[node],
                                                   incidentStart_[node + 1] - incidentStart_[node]);
  }
  bool PastLimit() const { return run_.Clock.Now() - run_.Start > kPassBudget; }
  int32_t& Score(int i, int j) { return score_[i + kReach][j + kReach]; }
  int& Occupant(int i, int j) { return occupant_[i + kReach][j + kReach]; }
  bool& Forbidden(int i, int j) { return forbidden_[i + kReach][j + kReach]; }
  bool& Tested(int i, int j) { return testedCell_[i + kReach][j + kReach]; }
  void MarkTested(int i, int j) {
    Tested(i, j) = true;
    tested_.push_back({i, j});
  }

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
    for (const int k : Incident(q_)) {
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
    // Occupants and tests are few: only the cells marked last time are cleared.
    for (const auto& [i, j] : occupied_) Occupant(i, j) = 0;
    for (const auto& [i, j] : tested_) Tested(i, j) = false;
    occupied_.clear();
    tested_.clear();
    // Downward, so that the lowest-numbered node of a cell is its occupant.
    for (int k = n_; k >= 1; --k) {
      if (k == q_ || !placed_[k]) continue;
      const int i = gx_[k] - gx_[q_];
      const int j = gy_[k] - gy_[q_];
      if (std::abs(i) > kReach || std::abs(j) > kReach) continue;
      Occupant(i, j) = k;
      occupied_.push_back({i, j});
    }
    firstAround_ = 0;
    forbiddenBound_ = kForbidden;
    for (const int k : Incident(q_)) {
      const GraphEdge& edge = graph_.Edge(k);
      const TDirectionPreference preference =
          edge.style < kArrowStyleCount ? run_.Directions[edge.style] : TDirectionPreference{};
      if (edge.from == q_) {
        ScoreAround(edge.to, preference.dx, preference.dy);
      } else {
        ScoreAround(edge.from, -preference.dx, -preference.dy);
      }
    }
    if (firstAround_ == 0) {
      // No placed neighbour: every cell is open, the occupied ones marked.
      for (auto& column : score_) column.fill(0);
      for (auto& column : forbidden_) column.fill(false);
      Score(0, 0) = kOccupied;  // q itself, on its reference cell
      for (const auto& [i, j] : occupied_) Score(i, j) = kOccupied;
    }
    ForbidImmovable();
    BuildCandidates();
    for (;;) {
      // With every cell forbidden, and none scored as occupied, the choice can only end on a
      // forbidden cell.
      if (allowed_ == 0 && forbiddenBound_ < -9000) return false;
      BestCandidate();
      retry_ = false;
      const int occupant = Occupant(bx_, by_);
      const int32_t before = Score(bx_, by_);
      if (!Tested(bx_, by_)) {
        if (run_.CheckCrossings) {
          for (const int k : Incident(q_)) CheckCrossings(Other(k, q_));
        }
        MarkTested(bx_, by_);
      }
      const int32_t best = Score(bx_, by_);
      // A cell scored as occupied that holds no node is free.
      if (best >= -9000 && best <= -4000 && occupant != 0) {
        if (degree_[occupant] <= 1 && !takenOff_[occupant] && !PastLimit()) {
          TakeOff(occupant);
        } else {
          Score(bx_, by_) = kForbidden;
          if (!Forbidden(bx_, by_)) --allowed_;
          Forbidden(bx_, by_) = true;
          retry_ = true;
        }
      }
      if (Score(bx_, by_) != before) ScoreChanged(bx_, by_);
      if (!retry_ || PastLimit()) break;
    }
    return !Forbidden(bx_, by_) && Occupant(bx_, by_) == 0;
  }

  // A cell held by a node that cannot move (not a leaf, or a leaf moved once already) becomes
  // forbidden when it comes up as the best, whatever it crosses, as long as the crossings could
  // not take its score out of the occupied range. Such cells are forbidden at once, and tested,
  // which leaves the choice as it was and spares one retry each.
  void ForbidImmovable() {
    const int32_t mostCrossings = 2 * static_cast<int32_t>(Incident(q_).size()) * graph_.EdgeCount;
    for (const auto& [i, j] : occupied_) {
      const int occupant = Occupant(i, j);
      if (Forbidden(i, j) || (degree_[occupant] <= 1 && !takenOff_[occupant])) continue;
      if (Score(i, j) < -9000 + mostCrossings || Score(i, j) > -4000) continue;
      Score(i, j) = kForbidden;
      Forbidden(i, j) = true;
      MarkTested(i, j);
    }
  }

  // The best cell is the one of highest score; among equal scores the reference cell itself,
  // then the first in column order. Both go into one key, the larger the better.
  struct TCandidate {
    int64_t key;
    int i, j;
    int32_t Score() const { return static_cast<int32_t>(key >> 9); }
  };
  static bool Worse(const TCandidate& a, const TCandidate& b) { return a.key < b.key; }
  TCandidate Candidate(int i, int j) {
    const int order = i == 0 && j == 0 ? 0 : 1 + (i + kReach) * kSide + (j + kReach);
    return {static_cast<int64_t>(Score(i, j)) * 512 + (511 - order), i, j};
  }

  // The cells still in question are kept in a heap, best first; a cell whose score falls gets a
  // new entry, and the old one is dropped when it comes up. The cells that ScoreAround forbade
  // stand aside: no score of theirs exceeds forbiddenBound_, so they only matter once the heap
  // offers nothing better, and from then on every cell is scanned.
  void BuildCandidates() {
    candidates_.clear();
    scanAll_ = false;
    if (firstAround_ == 0) {
      for (int i = -kReach; i <= kReach; ++i) {
        for (int j = -kReach; j <= kReach; ++j) Consider(i, j);
      }
    } else {
      // Only the columns and rows beside the first placed neighbour can be allowed.
      const int oi = gx_[firstAround_] - gx_[q_];
      const int oj = gy_[firstAround_] - gy_[q_];
      const auto inWindow = [](int t) { return t >= -kReach && t <= kReach; };
      for (const int i : {oi - 1, oi + 1}) {
        if (!inWindow(i)) continue;
        for (int j = -kReach; j <= kReach; ++j) Consider(i, j);
      }
      for (const int j : {oj - 1, oj + 1}) {
        if (!inWindow(j)) continue;
        for (int i = -kReach; i <= kReach; ++i) {
          if (i != oi - 1 && i != oi + 1) Consider(i, j);
        }
      }
    }
    allowed_ = static_cast<int>(candidates_.size());
    std::make_heap(candidates_.begin(), candidates_.end(), Worse);
  }
  void Consider(int i, int j) {
    if (!Forbidden(i, j)) candidates_.push_back(Candidate(i, j));
  }
  void ScoreChanged(int i, int j) {
    if (scanAll_) return;
    candidates_.push_back(Candidate(i, j));
    std::push_heap(candidates_.begin(), candidates_.end(), Worse);
  }
  void BestCandidate() {
    while (!scanAll_ && !candidates_.empty() &&
           candidates_.front().Score() != Score(candidates_.front().i, candidates_.front().j)) {
      std::pop_heap(candidates_.begin(), candidates_.end(), Worse);
      candidates_.pop_back();
    }
    if (!scanAll_ && !candidates_.empty() && candidates_.front().Score() > forbiddenBound_) {
      bx_ = candidates_.front().i;
      by_ = candidates_.front().j;
      return;
    }
    scanAll_ = true;
    TCandidate best = Candidate(0, 0);
    for (int i = -kReach; i <= kReach; ++i) {
      for (int j = -kReach; j <= kReach; ++j) {
        if (Score(i, j) > best.Score()) best = Candidate(i, j);
      }
    }
    bx_ = best.i;
    by_ = best.j;
  }

  // A leaf in the way leaves the grid, once per layout, to be placed again with raised priority.
  void TakeOff(int node) {
    const int i = gx_[node] - gx_[q_];
    const int j = gy_[node] - gy_[q_];
    gx_[node] = gy_[node] = kUnplaced;
    placed_[node] = false;
    Occupant(i, j) = NodeOnCell(i, j);
    takenOff_[node] = true;
    priority_[node] = degree_[node] + 40 * placedNeighbours_[node];
    --counter_;
  }

  // Only cells right beside the placed neighbour o survive; among them the nearer and those in
  // the preferred direction (px, py) from q to o score higher.
  void ScoreAround(int o, int px, int py) {
    if (!placed_[o]) return;
    // The score is a sum of a part for the column and a part for the row.
    std::array<int32_t, kSide> columnPart, rowPart;
    std::array<bool, kSide> besideColumn, besideRow;
    for (int t = -kReach; t <= kReach; ++t) {
      const int dx = gx_[q_] + t - gx_[o];
      const int dy = gy_[q_] + t - gy_[o];
      besideColumn[t + kReach] = std::abs(dx) == 1;
      besideRow[t + kReach] = std::abs(dy) == 1;
      columnPart[t + kReach] = 5 - std::abs(dx) + (dx > 0 ? -px : dx < 0 ? px : 1);
      rowPart[t + kReach] = -std::abs(dy) + (dy > 0 ? -py : dy < 0 ? py : 0);
    }
    // Cells forbidden before may gain at most this much.
    const int32_t most = *std::max_element(columnPart.begin(), columnPart.end()) +
                         *std::max_element(rowPart.begin(), rowPart.end());
    forbiddenBound_ += std::max(most, 0);
    // The rows beside o, as window indexes; a column not beside o keeps only those two cells.
    int rows[2];
    int rowCount = 0;
    for (int j = 0; j < kSide; ++j) {
      if (besideRow[j]) rows[rowCount++] = j;
    }
    if (firstAround_ == 0) {
      // The first neighbour leaves only its columns and rows open, on a window that held
      // nothing but the occupied cells' marks: they are set from scratch.
      firstAround_ = o;
      for (auto& column : score_) column.fill(kForbidden);
      for (auto& column : forbidden_) column.fill(true);
      const auto open = [&](int i, int j) {
        score_[i][j] = columnPart[i] + rowPart[j];
        forbidden_[i][j] = false;
      };
      for (int i = 0; i < kSide; ++i) {
        if (besideColumn[i]) {
          for (int j = 0; j < kSide; ++j) open(i, j);
        } else {
          for (int r = 0; r < rowCount; ++r) open(i, rows[r]);
        }
      }
      const auto mark = [&](int i, int j) {
        if (!Forbidden(i, j))
          Score(i, j) = kOccupied + columnPart[i + kReach] + rowPart[j + kReach];
      };
      mark(0, 0);  // q itself, on its reference cell
      for (const auto& [i, j] : occupied_) mark(i, j);
      return;
    }
    for (int i = 0; i < kSide; ++i) {
      if (besideColumn[i]) {
        for (int j = 0; j < kSide; ++j) score_[i][j] += columnPart[i] + rowPart[j];
        continue;
      }
      int32_t kept[2];
      bool keptForbidden[2];
      for (int r = 0; r < rowCount; ++r) {
        kept[r] = score_[i][rows[r]] + columnPart[i] + rowPart[rows[r]];
        keptForbidden[r] = forbidden_[i][rows[r]];
      }
      score_[i].fill(kForbidden);
      forbidden_[i].fill(true);
      for (int r = 0; r < rowCount; ++r) {
        score_[i][rows[r]] = kept[r];
        forbidden_[i][rows[r]] = keptForbidden[r];
      }
    }
  }

  // Every edge the new edge from the best cell to o would cross lowers the cell's score.
  void CheckCrossings(int o) {
    if (!placed_[o]) return;
    const int cx = gx_[q_] + bx_;
    const int cy = gy_[q_] + by_;
    // A vertical segment crosses nothing, and neither does an edge whose columns do not overlap
    // the candidate's: both are settled without the division.
    if (cx == gx_[o]) return;
    const int left = std::min(cx, gx_[o]);
    const int right = std::max(cx, gx_[o]);
    for (int k = 1; k <= graph_.EdgeCount; ++k) {
      const GraphEdge& edge = graph_.Edge(k);
      // An edge that ends at o meets the candidate only there, which is no crossing; this also
      // passes over the edges joining q and o.
      if (edge.from == o || edge.to == o) continue;
      const int x3 = gx_[edge.from];
      const int x4 = gx_[edge.to];
      if (std::max(x3, x4) <= left || right <= std::min(x3, x4)) continue;
      if (SegmentsCross(cx, cy, gx_[o], gy_[o], x3, gy_[edge.from], x4, gy_[edge.to])) {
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
  std::vector<char> placed_, takenOff_;  // bytes: read in every scan
  std::vector<int> degree_, placedNeighbours_;
  std::vector<int32_t> priority_;
  std::vector<int> incidentStart_;  // where each node's run of incident_ starts
  std::vector<int> incident_;       // the edges at each node, in edge order
  int q_ = 0;                       // the node being placed
  int bx_ = 0, by_ = 0;             // the best cell, relative to q's reference
  bool retry_ = false;
  int counter_ = 0;
  std::array<std::array<int32_t, kSide>, kSide> score_{};
  std::array<std::array<bool, kSide>, kSide> forbidden_{}, testedCell_{};
  std::array<std::array<int, kSide>, kSide> occupant_{};  // the lowest-numbered node besides q
  std::vector<std::pair<int, int>> occupied_, tested_;    // the cells marked in the two above
  std::vector<TCandidate> candidates_;                    // a heap, best first
  int firstAround_ = 0;                  // the first placed neighbour scored around
  int32_t forbiddenBound_ = kForbidden;  // no forbidden cell scores higher
  int allowed_ = 0;                      // cells not forbidden
  bool scanAll_ = false;
};

}  // namespace

void LayOutGrid(TGraph& graph, const TLayoutQuantities& quantities, const TGridLayoutRun& run) {
  TGrid(graph, run).Run(quantities);
}

}  // namespace ravo
