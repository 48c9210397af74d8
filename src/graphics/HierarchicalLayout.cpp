// LayOutHierarchical: columns from the lower-numbered neighbours, boxes cut at each new row.
#include "graphics/HierarchicalLayout.h"

#include <limits>
#include <vector>

namespace ravo {

void LayOutHierarchical(TGraph& graph, const TLayoutQuantities& quantities) {
  const int n = graph.NodeCount;
  // An open box reaches down to whichever row cuts it, however far below that is.
  std::vector<bool> open(n + 1, false);
  int32_t y = 2 * quantities.BoxHeight;
  // Ends every box among the first `count` nodes, at or right of column x, that reaches below y.
  const auto cut = [&](int count, int32_t x) {
    for (int j = 1; j <= count; ++j) {
      GraphNode& node = graph.Node(j);
      if (node.X >= x && (open[j] || node.Y + node.H > y)) {
        node.H = y - node.Y - graph.LineHeight;
        open[j] = false;
      }
    }
  };

  for (int i = 1; i <= n; ++i) graph.Node(i).W = quantities.BoxWidth;
  int32_t previousColumn = 0;
  for (int i = 1; i <= n; ++i) {
    int32_t column = 0;
    for (int k = 1; k <= graph.EdgeCount; ++k) {
      const GraphEdge& edge = graph.Edge(k);
      int other = 0;
      if (edge.from == i && edge.to < i) {
        other = edge.to;
      } else if (edge.to == i && edge.from < i) {
        other = edge.from;
      }
      if (other != 0 && graph.Node(other).X >= column) {
        column = graph.Node(other).X + quantities.ColumnPitch;
      }
    }
    if (i > 1 && column <= previousColumn) {
      y += quantities.RowPitch;
      cut(i - 1, column);
    }
    GraphNode& node = graph.Node(i);
    node.X = column;
    node.Y = y;
    node.H = 0;
    open[i] = true;
    previousColumn = column;
  }
  y += quantities.RowPitch;
  cut(n, std::numeric_limits<int32_t>::min());
}

}  // namespace ravo
