// TTagTable: lookup without regard to case, and the TGM conversion's starting table.
#include "output/TagTable.h"

#include <algorithm>

#include "output/ConversionText.h"

namespace ravo {

const TStringPair* TTagTable::Find(std::string_view text) const {
  for (const TStringPair& tag : tags_)
    if (SameUpperCase(tag.Text, text)) return &tag;
  return nullptr;
}

const TStringPair& TTagTable::FindOrAdd(std::string_view text, int16_t linktype) {
  if (const TStringPair* tag = Find(text)) return *tag;
  tags_.push_back({std::string(text), {linktype, 0}});
  return tags_.back();
}

int16_t TTagTable::HighestLinktype() const {
  int16_t highest = 0;
  for (const TStringPair& tag : tags_) highest = std::max(highest, tag.Pair.First);
  return highest;
}

TTagTable InitialTgmTags() {
  return TTagTable({{"SN", {1, 0}},
                    {"", {1, 0}},
                    {"PN", {1, 0}},
                    {"CN", {1, 0}},
                    {"USE", {2, 3}},
                    {"UF", {3, 2}},
                    {"BT", {4, 5}},
                    {"NT", {5, 4}},
                    {"RT", {6, 6}}});
}

}  // namespace ravo
