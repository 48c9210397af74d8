// The case-blind order of cp1252 text.
#include "thesaurus/CaseOrder.h"

#include <algorithm>
#include <cstddef>

namespace ravo {

namespace {

// Folds both strings to cp1252 capitals a byte pair at a time, without copying; the first unequal
// pair decides.
unsigned char CapitalOf(unsigned char byte) {
  if (byte >= 'a' && byte <= 'z') return static_cast<unsigned char>(byte - 0x20);
  // 0xF7 (÷) and 0xFF (ÿ) stay out: less 0x20 they would turn into × and ß.
  if (byte >= 0xE0 && byte != 0xF7 && byte != 0xFF) return static_cast<unsigned char>(byte - 0x20);
  switch (byte) {
    case 0x9A:  // š
    case 0x9C:  // œ
    case 0x9E:  // ž
      return static_cast<unsigned char>(byte - 0x10);
    case 0xFF:  // ÿ
      return 0x9F;
    default:
      return byte;
  }
}

}  // namespace

int CompareIgnoringCase(std::string_view a, std::string_view b) {
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    // Both operands promote to int, so the difference can go negative: 'a' against 'B' gives 0x41
    // - 0x42 = -1.
    const int diff =
        CapitalOf(static_cast<unsigned char>(a[i])) - CapitalOf(static_cast<unsigned char>(b[i]));
    if (diff != 0) return diff;
  }
  // Compared, not subtracted: an unsigned difference would wrap.
  return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

}  // namespace ravo
