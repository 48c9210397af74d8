// Clipboard references and the enrichment of weighted stems, for programs that use the thesaurus
// through clipboard text.
#pragma once

#include <string>
#include <string_view>

#include "analysis/Explosion.h"
#include "thesaurus/Thesaurus.h"

namespace ravo {

// For every line of `text` (upper-cased) that is a term: one line per link with a reciprocal,
// "linked term, tab, mnemonic of the reciprocal, tab, line", each ended by CR LF.
std::string ClipboardReferences(TThesaur& thesaurus, std::string_view text);

// Explodes the "weight, tab, stem" lines of `text` through `explosion` (with its thresholds and
// limit as they stand) and returns the stem list enlarged by the stems of the terms reached, each
// weighted by its term's share, as "weight, tab, stem" lines ended by CR LF. A line without a tab
// is skipped; a weight that is not a number is 100, and one outside 16 bits is clamped.
std::string EnrichWeightedStems(TExplosion& explosion, TThesaur& thesaurus, std::string_view text);

}  // namespace ravo
