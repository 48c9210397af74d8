// TGraph: adding nodes and edges within the fixed tables.
#include "graphics/Graph.h"

namespace ravo {

// Only the counts are reset. Old entries stay in the tables until overwritten, and CurrentNode,
// NewLevel and the font sizes keep their values.
void TGraph::Clear() {
  NodeCount = 0;
  EdgeCount = 0;
}

int TGraph::IndexOfId(int32_t id) const {
  for (int i = 1; i <= NodeCount; ++i) {
    if (Node(i).id == id) return i;
  }
  return 0;
}

void TGraph::AddNode(int32_t id, const std::string& text) {
  // A known id changes only its text; its level and box stay, and this works even when the table
  // is full.
  if (const int index = IndexOfId(id); index != 0) {
    Node(index).text = text;
    return;
  }
  if (NodeCount >= kMaxGraphNodes) return;
  ++NodeCount;
  // Assigning a whole new node also sets the box back to 0, clearing what an earlier graph left in
  // the entry.
  Node(NodeCount) = GraphNode{.id = id, .level = NewLevel, .text = text};
}

void TGraph::AddEdge(int32_t fromId, int32_t toId, uint8_t style) {
  const int from = IndexOfId(fromId);
  const int to = IndexOfId(toId);
  if (from == 0 || to == 0) return;
  for (int k = 1; k <= EdgeCount; ++k) {
    // Direction counts here: A to B and B to A are two separate edges, unlike in EdgeExists.
    if (Edge(k).from == from && Edge(k).to == to) {
      Edge(k).style = style;
      return;
    }
  }
  if (EdgeCount >= kMaxGraphEdges) return;
  ++EdgeCount;
  // The indexes fit in a byte because there are at most 100 nodes.
  Edge(EdgeCount) = GraphEdge{static_cast<uint8_t>(from), style, static_cast<uint8_t>(to)};
}

bool TGraph::EdgeExists(int a, int b) const {
  for (int k = 1; k <= EdgeCount; ++k) {
    const GraphEdge& e = Edge(k);
    if ((e.from == a && e.to == b) || (e.from == b && e.to == a)) return true;
  }
  return false;
}

}  // namespace ravo
