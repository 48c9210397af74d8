// LayoutQuantities: box size and pitches from the options and the display's character size.
#include "graphics/LayoutQuantities.h"

#include "graphics/Graph.h"
#include "graphics/GraphOptions.h"

namespace ravo {

TLayoutQuantities LayoutQuantities(const TGraph& graph, const TGraphOptions& options) {
  TLayoutQuantities q;
  q.BoxWidth = options.BoxWidth * graph.CharWidth;
  q.BoxHeight = options.BoxHeight * graph.LineHeight;
  q.ColumnPitch = q.BoxWidth * 6 / 5 + 2 * graph.CharWidth;
  q.RowPitch = q.BoxHeight * 4 / 3 + 2 * graph.LineHeight;
  return q;
}

}  // namespace ravo
