// The cells of the graphic options' direction preference grid, drawn onto a TCanvas.
#pragma once

#include <string_view>

#include "graphics/Canvas.h"
#include "graphics/GraphOptions.h"

namespace ravo {

// The arrow drawn in the cell of arrow style `style` (0 to 7), in cp1252: 0x96 is the en dash.
// Style 0 has none.
std::string_view DirectionCellText(int style);

// DrawGrid1DrawCell: the arrow text at the top left of the cell from (left, top) to (right,
// bottom) in column `col` and row `row`, a circle of radius 2 at its centre and a line from the
// centre to twice the style's preference, pointing back to where the user clicked.
void DrawDirectionCell(TCanvas& canvas, const TGraphOptions& options, int col, int row, int left,
                       int top, int right, int bottom);

}  // namespace ravo
