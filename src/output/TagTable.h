// TTagTable: the tags or mnemonics met by a conversion, with their linktypes and reciprocals.
#pragma once

#include <cstdint>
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
  // Runs of lines name the same tag: the last one taken is not looked up again.
  std::string lastText_;
  TNumPair lastPair_;
  bool lastKnown_ = false;
};

// The table a TGM conversion starts from: the note tags SN, (empty), PN, CN as linktype 1 and the
// pairs USE/UF, BT/NT and RT; other tags are note linktypes from 7 on.
TTagTable InitialTgmTags();

}  // namespace ravo
