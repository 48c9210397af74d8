// LayOutSpreading: the graph spread from one node over grid cells, each node next to a neighbour.
#pragma once

#include "graphics/Graph.h"
#include "graphics/LayoutQuantities.h"

namespace ravo {

// One node per cell: the from-node of edge 1 at the origin, then along the edges in order each
// node near its first placed neighbour; nodes no edge reaches stand in column 100.
void LayOutSpreading(TGraph& graph, const TLayoutQuantities& quantities);

}  // namespace ravo
