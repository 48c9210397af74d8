// TTagTable: lookup without regard to case, and the TGM conversion's starting table.
#include "output/TagTable.h"

#include <algorithm>
#include <limits>

#include "output/ConversionText.h"

namespace ravo {
namespace {

// Keeps a conversion's tags as one growing list: the constructor sets the next free linktype above
// those in use, and Take returns the first matching entry or appends one under that number and
// moves it on.
constexpr int16_t kLargest = std::numeric_limits<int16_t>::max();

int16_t After(int16_t linktype) {
  return linktype < kLargest ? static_cast<int16_t>(linktype + 1) : kLargest;
}

}  // namespace

// With linktypes up to 6 and firstNew 7 the next is 7; an empty list with firstNew 1 starts at 1.
TTagTable::TTagTable(const TStringPairList& linktypes, int16_t firstNew) : tags_(linktypes) {
  int16_t highest = 0;
  for (const TStringPair& tag : tags_) highest = std::max(highest, tag.Pair.First);
  next_ = std::max(firstNew, After(highest));
}

TNumPair TTagTable::Take(std::string_view text) {
  const auto found = std::find_if(tags_.begin(), tags_.end(), [&](const TStringPair& tag) {
    return SameUpperCase(tag.Text, text);
  });
  if (found != tags_.end()) return found->Pair;
  tags_.push_back({std::string(text), {next_, 0}});
  next_ = After(next_);
  return tags_.back().Pair;
}

// The empty text has an entry so that Take of it gives 1 and uses up no new linktype.
TTagTable InitialTgmTags() {
  return TTagTable({{"SN", {1, 0}},
                    {"", {1, 0}},
                    {"PN", {1, 0}},
                    {"CN", {1, 0}},
                    {"USE", {2, 3}},
                    {"UF", {3, 2}},
                    {"BT", {4, 5}},
                    {"NT", {5, 4}},
                    {"RT", {6, 6}}},
                   7);
}

}  // namespace ravo
