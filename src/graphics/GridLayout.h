// LayOutGrid: nodes placed one at a time on grid cells next to their placed neighbours, scored by
// closeness, by the direction preferences of the arrow styles and, optionally, by crossings.
#pragma once

#include <array>

#include "graphics/Graph.h"
#include "graphics/GraphOptions.h"
#include "graphics/LayoutQuantities.h"
#include "platform/Clock.h"

namespace ravo {

struct TGridLayoutRun {
  const std::array<TDirectionPreference, kArrowStyleCount>& Directions;
  TClock& Clock;
  TClock::TimePoint Start;  // the search for cells stops refining one pass budget after this
  bool CheckCrossings = true;
};

// Best-connected nodes first, each in the best free cell of a 21 × 21 window around a placed
// neighbour; a leaf in the way is taken off once and placed again later. A node left without a
// free cell, or without a reference cell when time runs out, stands in a row below the graph.
void LayOutGrid(TGraph& graph, const TLayoutQuantities& quantities, const TGridLayoutRun& run);

// True when the segments (x1, y1)-(x2, y2) and (x3, y3)-(x4, y4) cross at an x strictly inside
// both; touching at an end, parallel segments and vertical ones never cross.
bool SegmentsCross(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                   double y4);

}  // namespace ravo
