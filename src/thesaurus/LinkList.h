// The link list of a term or keyword entry: its ordering rules and its byte layout.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "thesaurus/StringPair.h"

namespace ravo {

// A compound term (A+B) names the combination of its components; it is never a key.
bool IsCompound(std::string_view term);
// The distinct non-empty pieces of a compound term between its "+" signs, in order.
std::vector<std::string> Components(std::string_view compound);

// Removes every link to `target` (byte for byte), whatever its linktype.
void RemoveLinksTo(TStringPairList& links, std::string_view target);

// Inserts (target, linktype) after the links of lower linktypes (signed) and after those of the
// same linktype whose target sorts before it (unsigned bytes), before the first one that does not.
void InsertLink(TStringPairList& links, const std::string& target, int16_t linktype);

// Makes `linktype` the one link to `target` (0: no link to it), keeping the order above.
void SetLinkTo(TStringPairList& links, const std::string& target, int16_t linktype);

// The linktype of the first link to `target`; 0 when there is none.
int16_t LinkTo(const TStringPairList& links, std::string_view target);

// Groups of consecutive links with one linktype: int16 linktype, each target as a short string, a
// zero byte; then int16 0. An empty list is three zero bytes.
std::string EncodeLinkList(const TStringPairList& links);

}  // namespace ravo
