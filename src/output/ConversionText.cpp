// The text functions of the conversions and imports.
#include "output/ConversionText.h"

#include <cstdint>
#include <cstring>

namespace ravo {

namespace {

uint64_t Word(const char* text) {
  uint64_t word;
  std::memcpy(&word, text, 8);
  return word;
}

// Eight bytes upper-cased at once: a byte of 0x61 to 0x7A (its high bit clear) loses its 0x20
// bit.
void PutUpperCase(char* text, uint64_t word) {
  constexpr uint64_t kOnes = 0x0101010101010101;
  constexpr uint64_t kHigh = 0x80 * kOnes;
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
    for (size_t i = 0; i < length; ++i) text[i] = UpperCaseByte(text[i]);
    return;
  }
  // The last eight bytes, some of them again (upper case of upper case changes nothing), read
  // before the words before them are written over.
  const uint64_t last = Word(text + length - 8);
  for (size_t i = 0; i + 8 < length; i += 8) PutUpperCase(text + i, Word(text + i));
  PutUpperCase(text + length - 8, last);
}

void UpperCaseInPlace(std::string& text) {
  UpperCaseInPlace(text.data(), text.size());
}

std::string UpperCase(std::string_view text) {
  std::string upper(text);
  UpperCaseInPlace(upper);
  return upper;
}

std::string TrimControls(std::string_view text) {
  return std::string(TrimmedControls(text));
}

}  // namespace ravo
