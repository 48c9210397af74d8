// LayOutUntangled: trees drawn depth-first from their roots, nodes with several parents late.
#pragma once

#include "graphics/Graph.h"
#include "graphics/LayoutQuantities.h"

namespace ravo {

// The arrow style of an edge tells its parent and child. Roots are placed first; every ancestor
// of a node with two parents (or of a two-way arrow) loses score, so tangles are drawn last.
// Nodes no root reaches stay in a column left of the rest.
void LayOutUntangled(TGraph& graph, const TLayoutQuantities& quantities);

}  // namespace ravo
