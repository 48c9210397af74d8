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

void PutUpperCase(char* text, uint64_t word) {
  word = UpperCaseWord(word);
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
