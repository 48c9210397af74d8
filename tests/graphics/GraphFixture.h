// Test helpers for the graphics core: small graphs written as edge lists, and boxes in pitches.
#pragma once

#include <string>
#include <vector>

#include "graphics/Graph.h"

namespace ravo::testing {

// A graph of `nodes` nodes with ids 1 to nodes and texts "N1", "N2", ..., and the given edges
// (from index, style, to index).
inline TGraph MakeGraph(int nodes, const std::vector<GraphEdge>& edges, int charWidth = 7,
                        int lineHeight = 13) {
  TGraph graph;
  graph.CharWidth = charWidth;
  graph.LineHeight = lineHeight;
  for (int i = 1; i <= nodes; ++i) graph.AddNode(i, "N" + std::to_string(i));
  for (const GraphEdge& e : edges) graph.AddEdge(e.from, e.to, e.style);
  return graph;
}

// A graph of a hub (node 1) with an edge of `style` to each of `leaves` leaves.
inline TGraph MakeHub(int leaves, uint8_t style = 5) {
  std::vector<GraphEdge> edges;
  for (int i = 2; i <= leaves + 1; ++i) edges.push_back({1, style, static_cast<uint8_t>(i)});
  return MakeGraph(leaves + 1, edges);
}

}  // namespace ravo::testing
