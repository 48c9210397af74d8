// The text functions of the conversions and imports: upper case, trimming, blank lines, columns.
#pragma once

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "thesaurus/FoldToAscii.h"

namespace ravo {

std::string UpperCase(std::string_view text);
void UpperCaseInPlace(std::string& text);
// Whether `a` and `b` are equal when both are upper-cased.
inline bool SameUpperCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (UpperCaseByte(a[i]) != UpperCaseByte(b[i])) return false;
  return true;
}
// Without the leading and trailing bytes 0 to 32.
std::string TrimControls(std::string_view text);
inline std::string_view TrimmedControls(std::string_view text) {
  auto isControl = [](char c) { return static_cast<unsigned char>(c) <= 32; };
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && isControl(text[begin])) ++begin;
  while (end > begin && isControl(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}
// TrimmedControls of the first eight bytes of `line` (a TGM tag), found in one word: a byte above
// 32 either has its high bit set or reaches it when 0x5F is added to its low seven bits.
// REQUIRES: `line` holds at least eight bytes.
inline std::string_view TrimmedFirstEight(std::string_view line) {
  constexpr uint64_t kOnes = 0x0101010101010101;
  constexpr uint64_t kHigh = 0x80 * kOnes;
  uint64_t word;
  std::memcpy(&word, line.data(), 8);
  const uint64_t kept = (word | ((word & ~kHigh) + (0x7F - 32) * kOnes)) & kHigh;
  if (kept == 0) return {};
  const auto first = static_cast<size_t>(__builtin_ctzll(kept)) / 8;
  const auto last = static_cast<size_t>(63 - __builtin_clzll(kept)) / 8;
  return line.substr(first, last - first + 1);
}
// A mask of the sixteen bytes from `p` on: bit i set where p[i] is `c`. Sixteen bytes are compared
// at once where the processor can.
inline uint32_t ByteMask16(const char* p, char c) {
#if defined(__SSE2__)
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  return static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(c))));
#else
  uint32_t mask = 0;
  for (int i = 0; i < 16; ++i) mask |= static_cast<uint32_t>(p[i] == c) << i;
  return mask;
#endif
}
// A line that sorts at or before a single space: empty, one space, or beginning below byte 32.
inline bool IsBlankLine(std::string_view line) {
  return line.empty() || line == " " || static_cast<unsigned char>(line[0]) < 32;
}
// Whether the 1-based column `column` of `line` holds a space; a column past the end does not.
inline bool SpaceAt(std::string_view line, size_t column) {
  return column >= 1 && column <= line.size() && line[column - 1] == ' ';
}
// `text` cut to at most `length` bytes.
inline std::string_view Cut(std::string_view text, size_t length) {
  return text.substr(0, length);
}

}  // namespace ravo
