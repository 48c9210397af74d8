// The analysis's searches of the term keys: live keys only, by prefix or among candidates.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "thesaurus/Thesaurus.h"

namespace ravo {

// Appends every live term key (one with data, not a settings key) that begins with `prefix`, in
// key order. Settings keys would be read as links, and deleted terms would come back in results
// until the file is packed, so both are left out; an empty prefix lists every live term.
void ListLivePrefixed(TThesaur& thesaurus, std::string_view prefix, std::vector<std::string>& list);

// Whether some live term key begins with `prefix` (an empty prefix: any live term).
bool BeginsLiveKey(TThesaur& thesaurus, std::string_view prefix);

// Positions on `term` and tells whether it is a live term key (found, with data).
bool FindLiveTerm(TThesaur& thesaurus, std::string_view term);

// The first of `candidates`, sorted ascending without duplicates, that is a live term key;
// nothing when none is. Each seek skips every candidate up to the key it lands on, so the cost
// follows the keys near the candidates, not the number of keys they share a prefix with. Leaves
// the thesaurus positioned on the key found.
std::optional<std::string> FirstLiveKeyAmong(TThesaur& thesaurus,
                                             const std::vector<std::string>& candidates);

// The greatest live term key at most `bound` in byte order, or nothing.
std::optional<std::string> GreatestLiveKeyAtMost(TThesaur& thesaurus, std::string_view bound);

}  // namespace ravo
