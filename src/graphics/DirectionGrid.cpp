// The drawing of the direction preference grid's cells.
#include "graphics/DirectionGrid.h"

#include <array>

namespace ravo {

std::string_view DirectionCellText(int style) {
  static constexpr std::array<std::string_view, kArrowStyleCount> kTexts{
      "",
      "<. . .",
      "\x96 \x96 \x96>",
      "<\x96 \x96 \x96",
      "<\x96\x96\x96\x96",
      "\x96\x96\x96\x96>",
      "<\x96\x96\x96>",
      ". . .>",
  };
  // An unknown style gives the same empty text as style 0.
  if (style < 0 || style >= kArrowStyleCount) return {};
  return kTexts[static_cast<size_t>(style)];
}

void DrawDirectionCell(TCanvas& canvas, const TGraphOptions& options, int col, int row, int left,
                       int top, int right, int bottom) {
  const int style = TGraphOptions::CellStyle(col, row);
  // The style also indexes DirectionPreference below, so the check must come before that access.
  // Column 3, row 1 gives style 7, the last valid one; column 4 gives 8 and draws nothing.
  if (style < 0 || style >= kArrowStyleCount) return;
  canvas.TextLine(left, top, DirectionCellText(style), left, top, right, bottom);
  const int cx = (left + right) / 2;
  const int cy = (top + bottom) / 2;
  canvas.Circle(cx - 2, cy - 2, cx + 2, cy + 2);
  const TDirectionPreference preference = options.DirectionPreference[static_cast<size_t>(style)];
  // DirectionGridClick stores half the click's offset, so doubling it restores the spot to within
  // a pixel: an offset of 21 is stored as 10 and drawn as 20.
  canvas.Line(cx, cy, cx + 2 * preference.dx, cy + 2 * preference.dy);
}

}  // namespace ravo
