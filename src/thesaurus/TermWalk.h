// The walk over the live terms of a range of headings, shared by the transformations and the
// outputs.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/Prompter.h"
#include "thesaurus/Thesaurus.h"

namespace ravo {

// A key belongs to the range `from`..`to` when it sorts at or after `from`, its first to.size()
// bytes sort at or before `to`, and it is not a key below a space (a settings key is never a
// term, so an empty `from` starts at " "). An empty `to` leaves the end open; "A".."Z" takes
// ZYGOTE but neither "3D" nor " X".
bool InTermRange(std::string_view key, std::string_view from, std::string_view to);

using TTermVisit = std::function<void(const std::string& term)>;

// Calls `visit` for every live term (a key with data) of the range, in key order, positioned on
// the term. `visit` may move the position; the walk finds the term again before it steps on.
void ForEachTerm(TThesaur& thesaurus, std::string_view from, std::string_view to,
                 const TTermVisit& visit);

// The same with the progress window (maximum 27, the position from the term's first letter, A
// giving 1 and anything after Z 27) and the busy cursor, both restored also when an exception
// leaves.
void ForEachTerm(TThesaur& thesaurus, TPrompter& prompter, std::string_view from,
                 std::string_view to, const TTermVisit& visit);

}  // namespace ravo
