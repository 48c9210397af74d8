// TLayoutQuantities: the box size and cell pitches, in pixels, that every layout style works with.
#pragma once

#include <cstdint>

namespace ravo {

struct TGraph;
struct TGraphOptions;

struct TLayoutQuantities {
  int32_t BoxWidth = 0;
  int32_t BoxHeight = 0;
  int32_t ColumnPitch = 0;
  int32_t RowPitch = 0;
};

// The options' box size in characters and lines, measured in the graph's character width and
// line height, with room between columns and rows for the arrows.
TLayoutQuantities LayoutQuantities(const TGraph& graph, const TGraphOptions& options);

}  // namespace ravo
