// TGraphOptions: every setting of the graphic display, read whenever a graph is built or laid out.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace ravo {

// The layout styles in the order the options dialog lists them.
enum class TGraphStyle : uint8_t {
  Spreading,     // "Spreading &activation"
  Ring,          // "&Ring"
  Hierarchical,  // "&Hierarchical"
  Untangled,     // "&Untangled hierarchical"
  Watanabe,      // "&Watanabe": the grid layout with crossing checks
  Unchecked,     // "&Crossovers not checked": the grid layout without them
};

enum class TGraphExtent : uint8_t { Full = 0, Selective = 1 };

// Bits of CompactionFlags, one per label compaction.
inline constexpr uint8_t kCompactOmit = 1;
inline constexpr uint8_t kCompactInitials = 2;
inline constexpr uint8_t kCompactSpeedwriting = 4;

// The direction in which an edge of one arrow style should run from its from-node to its to-node:
// x to the right, y downward.
struct TDirectionPreference {
  int16_t dx = 0;
  int16_t dy = 0;
};

inline constexpr int kArrowStyleCount = 8;
// The direction preference grid: 4 columns and 2 rows of 64-pixel cells, the cell in column col
// and row row standing for arrow style 2 × col + row.
inline constexpr int kDirectionGridColumns = 4;
inline constexpr int kDirectionGridRows = 2;
inline constexpr int kDirectionCellSize = 64;

struct TGraphOptions {
  TGraphExtent Extent = TGraphExtent::Selective;
  int NodeCount = 20;  // 1 to 100
  TGraphStyle GraphStyle = TGraphStyle::Watanabe;
  uint8_t CompactionFlags = 0;
  std::array<TDirectionPreference, kArrowStyleCount> DirectionPreference{};
  int BoxWidth = 12;  // characters, 1 to 255
  int BoxHeight = 2;  // lines, 1 to 255

  // The node count when the extent is selective, else nothing: the limit a graph is built to.
  std::optional<int> SelectiveNodes() const;

  // The arrow style of the grid cell in column col and row row.
  static int CellStyle(int col, int row) { return 2 * col + row; }
  // A click at (x, y) on the direction grid with cells of cellWidth × cellHeight pixels: the
  // clicked cell's style takes half the offset from the cell's centre, and in columns 1 and 2 the
  // reverse arrow of the other row takes the opposite direction. A click outside the grid changes
  // nothing.
  void DirectionGridClick(int x, int y, int cellWidth = kDirectionCellSize,
                          int cellHeight = kDirectionCellSize);
};

}  // namespace ravo
