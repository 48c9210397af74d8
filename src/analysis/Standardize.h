// Standardization and term suggestion of clipboard text against the open thesaurus.
#pragma once

#include <string>
#include <string_view>

#include "platform/Prompter.h"
#include "thesaurus/Thesaurus.h"

namespace ravo {

// The lowest linktype weight of a standardizing link, until the program ends.
inline constexpr int kDefaultStandardizationThreshold = 95;

// `text` without one final S, unless the thesaurus standardizes plurals separately.
std::string PluralStrip(const TThesaur& thesaurus, std::string_view text);

// `text` with every phrase of up to 7 words that is a term with standardizing links (weight at
// least `threshold`) replaced by the linked terms, lower-cased, capitalised when the phrase began
// with a capital. Everything else, line ends and spacing included, stays as written.
std::string StandardizeText(TThesaur& thesaurus, std::string_view text, int threshold);

// The tally of the terms found in `text`, one line per term (sorted without regard to case): the
// term (its first standardizing link's target when it has one), a tab, the count, CR LF. Each
// word position that is not a stop word counts the longest phrase of up to 7 words starting there
// that matches a term. Shows the progress window while it works.
std::string SuggestTerms(TThesaur& thesaurus, std::string_view text, int threshold,
                         TPrompter& prompter);

}  // namespace ravo
