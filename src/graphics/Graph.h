// TGraph: the node and edge tables of one graphic display, filled by the layouts and read and
// rescaled by the display window.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace ravo {

inline constexpr int kMaxGraphNodes = 100;
inline constexpr int kMaxGraphEdges = 100;

// One box of the graph: the term's explosion node number, its closeness to the seed (0 closest,
// it chooses the box's pen), the term, and the box in pixels (top-left corner, width, height).
struct GraphNode {
  int32_t id = 0;
  uint8_t level = 0;
  std::string text;
  int32_t X = 0;
  int32_t Y = 0;
  int32_t W = 0;
  int32_t H = 0;
};

// One arrow between two node indexes; style is the ArrowStyle of the link's linktype (0 none,
// 1 to 7 the arrow styles; other values give no parent relation).
struct GraphEdge {
  uint8_t from = 0;
  uint8_t style = 0;
  uint8_t to = 0;
};

// Nodes and edges are indexed from 1 to their counts, as every layout numbers them; entry 0 of
// each table is never used. All lookups are linear scans, which is fast at 100 entries.
struct TGraph {
  std::array<GraphNode, kMaxGraphNodes + 1> Nodes{};
  std::array<GraphEdge, kMaxGraphEdges + 1> Edges{};
  uint8_t NodeCount = 0;
  uint8_t EdgeCount = 0;
  int32_t CurrentNode = 0;  // set by the display window, read when it closes
  std::string StatusText;   // the elapsed layout time, shown by the window
  int32_t CharWidth = 7;    // width of "A" in the display's font
  int32_t LineHeight = 13;  // height of "A" in the display's font
  uint8_t NewLevel = 0;     // the level AddNode gives a node it appends

  GraphNode& Node(int index) { return Nodes[static_cast<std::size_t>(index)]; }
  const GraphNode& Node(int index) const { return Nodes[static_cast<std::size_t>(index)]; }
  GraphEdge& Edge(int index) { return Edges[static_cast<std::size_t>(index)]; }
  const GraphEdge& Edge(int index) const { return Edges[static_cast<std::size_t>(index)]; }

  // Empties both tables.
  void Clear();
  // The index of the node with this id, or 0 when there is none.
  int IndexOfId(int32_t id) const;
  // Replaces the text of the node with this id, or appends a node with NewLevel while there are
  // fewer than 100; beyond that nothing happens.
  void AddNode(int32_t id, const std::string& text);
  // Adds an edge between the nodes of two ids, or replaces the style of the edge with the same
  // from and to; nothing happens when either id is not a node, or for a new edge beyond 100.
  void AddEdge(int32_t fromId, int32_t toId, uint8_t style);
  // True when some edge joins node indexes a and b, in either direction.
  bool EdgeExists(int a, int b) const;
};

}  // namespace ravo
