// FoldToAscii: a 256-entry table from cp1252 bytes to printable ASCII.
#include "thesaurus/FoldToAscii.h"

#include <array>
#include <cstdint>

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

}  // namespace

void FoldToAscii(std::string& term) {
  for (char& c : term) c = kFoldTable[static_cast<uint8_t>(c)];
}

void FoldTypedTerm(std::string& term) {
  FoldToAscii(term);
  for (char& c : term)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
}

}  // namespace ravo
