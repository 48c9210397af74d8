// The walk over a thesaurus's live terms in key order, which every whole-thesaurus pass shares.
#pragma once

#include <functional>
#include <string>

namespace ravo {

class TThesaur;

// Calls `visit` for every live term (a key from " " on that has data) in key order, positioned
// on the term. `visit` may move the position; the walk finds the term again before it steps on.
void ForEachLiveTerm(TThesaur& thesaurus, const std::function<void(const std::string&)>& visit);

}  // namespace ravo
