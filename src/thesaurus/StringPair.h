// TStringPair: a string with a number pair, the item of the linktype table and of read link lists.
#pragma once

#include <string>
#include <vector>

#include "thesaurus/NumPair.h"

namespace ravo {

// In `Linktypes`: Text = mnemonic, Pair = (linktype, reciprocal).
// From `ReadLinks`: Text = target, Pair = (linktype, 0); callers may use Second for their own ends.
struct TStringPair {
  std::string Text;
  TNumPair Pair;
};

using TStringPairList = std::vector<TStringPair>;

}  // namespace ravo
