// The text functions of the conversions and imports.
#include "output/ConversionText.h"

#include <cstdint>
#include <cstring>

namespace ravo {

namespace {

char Upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

// The eight bytes at `text` upper-cased at once: a byte of 0x61 to 0x7A (its high bit clear)
// loses its 0x20 bit.
void UpperCaseWord(char* text) {
  constexpr uint64_t kOnes = 0x0101010101010101;
  constexpr uint64_t kHigh = 0x80 * kOnes;
  uint64_t word;
  std::memcpy(&word, text, 8);
  const uint64_t low = word & ~kHigh;
  const uint64_t atLeastA = low + (0x80 - 'a') * kOnes;
  const uint64_t aboveZ = low + (0x80 - 'z' - 1) * kOnes;
  const uint64_t lower = atLeastA & ~aboveZ & ~word & kHigh;
  word ^= lower >> 2;
  std::memcpy(text, &word, 8);
}

}  // namespace

void UpperCaseInPlace(char* text, size_t length) {
  if (length < 8) {
    for (size_t i = 0; i < length; ++i) text[i] = Upper(text[i]);
    return;
  }
  for (size_t i = 0; i + 8 < length; i += 8) UpperCaseWord(text + i);
  // The last eight bytes, some of them again: upper case of upper case changes nothing.
  UpperCaseWord(text + length - 8);
}

void UpperCaseInPlace(std::string& text) {
  UpperCaseInPlace(text.data(), text.size());
}

std::string UpperCase(std::string_view text) {
  std::string upper(text);
  UpperCaseInPlace(upper);
  return upper;
}

bool SameUpperCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Upper(a[i]) != Upper(b[i])) return false;
  return true;
}

std::string_view TrimmedControls(std::string_view text) {
  auto isControl = [](char c) { return static_cast<unsigned char>(c) <= 32; };
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && isControl(text[begin])) ++begin;
  while (end > begin && isControl(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

std::string TrimControls(std::string_view text) {
  return std::string(TrimmedControls(text));
}

}  // namespace ravo
