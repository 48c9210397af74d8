// Pair lists: collecting, replacing and looking up pairs.
#include "thesaurus/NumPair.h"

#include <algorithm>

namespace ravo {

// Searches a pair list from either side and keeps a single value per First when pairs are replaced
// through ReplacePair.
void TNumPairList::CollectSeconds(int16_t first, TIntList& list) const {
  for (const TNumPair& pair : *this)
    if (pair.First == first) list.Add(pair.Second);
}

void TNumPairList::CollectFirsts(int16_t second, TIntList& list) const {
  for (const TNumPair& pair : *this)
    if (pair.Second == second) list.Add(pair.First);
}

void ReplacePair(TNumPairList& list, int16_t first, int16_t second) {
  // Every old pair goes first, so the new one ends up last: (1,5), (2,6), (1,7) with 1 set to 9
  // becomes (2,6), (1,9).
  std::erase_if(list, [first](const TNumPair& pair) { return pair.First == first; });
  if (second != 0) list.push_back({first, second});
}

int16_t PairValue(const TNumPairList& list, int16_t first) {
  const auto found = std::find_if(list.begin(), list.end(),
                                  [first](const TNumPair& pair) { return pair.First == first; });
  return found == list.end() ? 0 : found->Second;
}

}  // namespace ravo
