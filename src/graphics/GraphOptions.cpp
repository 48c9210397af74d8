// TGraphOptions: the selective node limit and the direction grid's click rule.
#include "graphics/GraphOptions.h"

namespace ravo {

std::optional<int> TGraphOptions::SelectiveNodes() const {
  if (Extent == TGraphExtent::Selective) return NodeCount;
  return std::nullopt;
}

void TGraphOptions::DirectionGridClick(int x, int y, int cellWidth, int cellHeight) {
  if (x < 0 || y < 0 || cellWidth <= 0 || cellHeight <= 0) return;
  const int col = x / cellWidth;
  const int row = y / cellHeight;
  if (col >= kDirectionGridColumns || row >= kDirectionGridRows) return;
  // Integer halves truncate toward zero, as C++ division does.
  const int offsetX = x - col * cellWidth - cellWidth / 2;
  const int offsetY = y - row * cellHeight - cellHeight / 2;
  DirectionPreference[static_cast<std::size_t>(CellStyle(col, row))] = {
      static_cast<int16_t>(offsetX / 2), static_cast<int16_t>(offsetY / 2)};
  // Styles 2 and 3, and 4 and 5, are the same arrow reversed.
  if (col == 1 || col == 2) {
    DirectionPreference[static_cast<std::size_t>(CellStyle(col, 1 - row))] = {
        static_cast<int16_t>(-offsetX / 2), static_cast<int16_t>(-offsetY / 2)};
  }
}

}  // namespace ravo
