// The data of the settings keys as a thesaurus stores them, for the thesaurus itself and for a
// new file written whole.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "storage/IndexedFile.h"
#include "thesaurus/NumPair.h"
#include "thesaurus/StringPair.h"

namespace ravo {

// The linktype table: linktype, reciprocal and mnemonic of each entry (linktype 0, the end mark,
// left out), then the end mark.
std::string EncodeLinktypes(const TStringPairList& linktypes);
// A list of number pairs, then the end mark 0.
std::string EncodePairs(const TNumPairList& pairs);

// Every settings key of `source` with its whole data ("" for a key without data), in key order.
std::vector<std::pair<std::string, std::string>> ReadSettingsKeys(TIDB& source);

}  // namespace ravo
