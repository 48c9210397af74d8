// LayOutRing: the best-connected node in the centre, the others on a circle around it.
#pragma once

#include "graphics/Graph.h"
#include "graphics/LayoutQuantities.h"

namespace ravo {

// The ring is filled by a depth-first walk from the second best-connected node, so that joined
// nodes stand close together; nodes whose ring neighbours are joined are pushed outward.
void LayOutRing(TGraph& graph, const TLayoutQuantities& quantities);

}  // namespace ravo
