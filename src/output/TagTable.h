// TTagTable: the tags or mnemonics met by a conversion, with their linktypes and reciprocals.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "thesaurus/StringPair.h"

namespace ravo {

// Looked up by text without regard to letter case; becomes the new thesaurus's Linktypes.
class TTagTable {
 public:
  TTagTable() = default;
  // A text met that is not in `linktypes` gets the next linktype after their highest, and at
  // least `firstNew`.
  explicit TTagTable(const TStringPairList& linktypes, int16_t firstNew = 1);

  // The linktype and reciprocal of `text`. A text not in the table is appended with the next
  // new linktype (the largest one stays once reached) and reciprocal 0.
  TNumPair Take(std::string_view text);
  const TStringPairList& Linktypes() const { return tags_; }

 private:
  TStringPairList tags_;
  int16_t next_ = 1;  // the linktype of the next text added
};

// TTagTable::Take's answers for texts of one to eight bytes, kept by their bytes: a conversion
// meets a few tags over and over, and looking each one up in the table would cost more than the
// rest of its line. Take gives for a text what the table gave it the first time, which is what
// the table would give again (its entries are only ever appended).
class TTagMemo {
 public:
  // REQUIRES: the eight bytes from text.data() on can be read.
  TNumPair Take(TTagTable& table, std::string_view text) {
    if (text.empty() || text.size() > 8) return table.Take(text);
    uint64_t word;
    std::memcpy(&word, text.data(), 8);
    word &= ~uint64_t{0} >> (64 - 8 * text.size());
    TKnown& known = known_[(word * 0x9E3779B97F4A7C15) >> 60];
    if (known.Word != word || known.Length != text.size())
      known = {word, text.size(), table.Take(text)};
    return known.Pair;
  }

 private:
  struct TKnown {
    uint64_t Word = 0;
    size_t Length = 0;  // no text kept
    TNumPair Pair;
  };
  std::array<TKnown, 16> known_;
};

// The table a TGM conversion starts from: the note tags SN, (empty), PN, CN as linktype 1 and the
// pairs USE/UF, BT/NT and RT; other tags are note linktypes from 7 on.
TTagTable InitialTgmTags();

}  // namespace ravo
