// LayOutHierarchical: an indented outline in node order, each parent's box spanning its subtree.
#pragma once

#include "graphics/Graph.h"
#include "graphics/LayoutQuantities.h"

namespace ravo {

// Each node goes one column right of its rightmost lower-numbered neighbour; a node that does
// not move right starts a new row, and the boxes above it at or right of its column end there.
void LayOutHierarchical(TGraph& graph, const TLayoutQuantities& quantities);

}  // namespace ravo
