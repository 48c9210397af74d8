// FoldToAscii: a 256-entry table from cp1252 bytes to printable ASCII.
#include "thesaurus/FoldToAscii.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace ravo {
namespace {

struct TFoldRange {
  int From;
  int To;
  char Letter;
};

constexpr TFoldRange kLetterRanges[] = {
    {192, 197, 'A'}, {224, 229, 'A'}, {199, 199, 'C'}, {231, 231, 'C'}, {208, 208, 'D'},
    {240, 240, 'D'}, {140, 140, 'E'}, {156, 156, 'E'}, {198, 198, 'E'}, {200, 203, 'E'},
    {230, 230, 'E'}, {232, 235, 'E'}, {204, 207, 'I'}, {236, 239, 'I'}, {209, 209, 'N'},
    {241, 241, 'N'}, {210, 214, 'O'}, {216, 216, 'O'}, {242, 246, 'O'}, {248, 248, 'O'},
    {217, 220, 'U'}, {249, 252, 'U'}, {221, 221, 'Y'}, {253, 253, 'Y'}, {255, 255, 'Y'},
};

constexpr std::array<char, 256> MakeFoldTable() {
  std::array<char, 256> table{};
  for (int b = 0; b < 256; ++b) table[b] = (b >= 32 && b <= 127) ? static_cast<char>(b) : '?';
  for (const TFoldRange& range : kLetterRanges)
    for (int b = range.From; b <= range.To; ++b) table[b] = range.Letter;
  return table;
}

constexpr std::array<char, 256> kFoldTable = MakeFoldTable();

uint64_t Word(const char* text) {
  uint64_t word;
  std::memcpy(&word, text, 8);
  return word;
}

// Eight bytes made capitals at once: a byte of 0x61 to 0x7A (its high bit clear) loses its 0x20
// bit; every other byte stays.
uint64_t UpperCaseWord(uint64_t word) {
  constexpr uint64_t kOnes = 0x0101010101010101;
  constexpr uint64_t kHigh = 0x80 * kOnes;
  const uint64_t low = word & ~kHigh;
  const uint64_t atLeastA = low + (0x80 - 'a') * kOnes;
  const uint64_t aboveZ = low + (0x80 - 'z' - 1) * kOnes;
  const uint64_t lower = atLeastA & ~aboveZ & ~word & kHigh;
  return word ^ (lower >> 2);
}

void PutUpperCase(char* text, uint64_t word) {
  word = UpperCaseWord(word);
  std::memcpy(text, &word, 8);
}

// Whether the eight bytes of `word` are all printable ASCII (32 to 127). A byte below 32 wraps
// round to set its own high bit when 32 is taken from each byte of the word.
bool PrintableWord(uint64_t word) {
  constexpr uint64_t kOnes = 0x0101010101010101;
  constexpr uint64_t kHigh = 0x80 * kOnes;
  return ((word | (word - 32 * kOnes)) & kHigh) == 0;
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

void FoldToAscii(std::string& term) {
  FoldToAscii(term.data(), term.size());
}

void FoldToAscii(char* text, size_t length) {
  // Printable ASCII stays: it is passed over eight bytes at a time, the last eight overlapping
  // the word before them.
  size_t i = 0;
  if (length >= 8) {
    while (i + 8 < length && PrintableWord(Word(text + i))) i += 8;
    if (i + 8 >= length && PrintableWord(Word(text + length - 8))) return;
  }
  for (; i < length; ++i) text[i] = kFoldTable[static_cast<uint8_t>(text[i])];
}

void FoldTypedTerm(std::string& term) {
  FoldTypedTerm(term.data(), term.size());
}

void FoldTypedTerm(char* text, size_t length) {
  // Printable ASCII is only made capitals, eight bytes at a time, the last eight (read before the
  // words before them are written) overlapping the word before them: capitals stay capitals.
  size_t i = 0;
  if (length >= 8) {
    const uint64_t last = Word(text + length - 8);
    for (; i + 8 < length; i += 8) {
      const uint64_t word = Word(text + i);
      if (!PrintableWord(word)) break;
      PutUpperCase(text + i, word);
    }
    if (i + 8 >= length && PrintableWord(last)) {
      PutUpperCase(text + length - 8, last);
      return;
    }
  }
  // Folded bytes are printable, and so are capitals: the bytes done already stay as they are.
  for (; i < length; ++i) text[i] = UpperCaseByte(kFoldTable[static_cast<uint8_t>(text[i])]);
}

}  // namespace ravo
