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
  explicit TTagTable(const TStringPairList& linktypes) : tags_(linktypes) {}

  // The entry of `text`, or nullptr.
  const TStringPair* Find(std::string_view text) const;
  // The entry of `text`, appended with linktype `linktype` and reciprocal 0 when absent.
  const TStringPair& FindOrAdd(std::string_view text, int16_t linktype);
  // The highest linktype in the table; 0 when empty.
  int16_t HighestLinktype() const;
  const TStringPairList& Linktypes() const { return tags_; }

 private:
  TStringPairList tags_;
};

// The table a TGM conversion starts from: the note tags SN, (empty), PN, CN as linktype 1 and the
// pairs USE/UF, BT/NT and RT.
TTagTable InitialTgmTags();

}  // namespace ravo
