// TNumPair and TNumPairList: number pairs of the stored settings and of linktype annotations.
#pragma once

#include <cstdint>
#include <vector>

#include "storage/IntLists.h"

namespace ravo {

struct TNumPair {
  int16_t First = 0;
  int16_t Second = 0;
};

// An ordered list of pairs that owns them (values, so freeing is automatic).
class TNumPairList : public std::vector<TNumPair> {
 public:
  // Adds to `list` the Second of every pair whose First is `first`, in list order.
  void CollectSeconds(int16_t first, TIntList& list) const;
  // Adds to `list` the First of every pair whose Second is `second`, in list order.
  void CollectFirsts(int16_t second, TIntList& list) const;
};

// Removes every pair whose First is `first`; then, unless `second` is 0, appends (first, second).
// A value of 0 is thus stored as the absence of the pair.
void ReplacePair(TNumPairList& list, int16_t first, int16_t second);
// The Second of the first pair whose First is `first`; 0 when there is none.
int16_t PairValue(const TNumPairList& list, int16_t first);

}  // namespace ravo
