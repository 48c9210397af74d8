// The thesaurus display of a range in the current report format, and the summary statistics.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "output/PrintOptions.h"
#include "output/RichDocument.h"
#include "platform/Prompter.h"
#include "thesaurus/StringPair.h"
#include "thesaurus/Thesaurus.h"

namespace ravo {

// The notice that heads a display while no report format is selected.
inline constexpr std::string_view kNoFormatNotice =
    "[This simple term display appears because you have not yet selected a report format in  "
    "\"Print Options\".]";

// Replaces `document` with the display of the range options.From..options.To in the thesaurus's
// current report format: each live term not left out by an excluder as a bold heading line, its
// followed references below it. Display tab stops every 15 points; the progress window and the
// busy cursor are shown through `prompter`. Reads only.
void GenerateDisplay(TThesaur& thesaurus, const TPrintOptions& options, TPrompter& prompter,
                     TRichDocument& document);

// Appends the entry of the term the thesaurus is positioned on at `level` (1 for a heading of the
// range, bold and subject to the excluder test): its heading line (or the targets of its links of
// the RTF substitution linktype), then, while the format's levels reach `level`, each followed
// link indented by 2 * level - 1 tabs with its mnemonic where the linktype changes, a live target
// expanded one level deeper. Leaves the thesaurus positioned on the term.
void AppendTermEntry(TThesaur& thesaurus, int level, TRichDocument& document);

// True when a link of `links` has a linktype of the current format's excluders.
bool HasExcluderLink(const TThesaur& thesaurus, const TStringPairList& links);

// The targets of `links` of the RTF substitution linktype, in list order; none when it is 0.
std::vector<std::string_view> RtfSubstitutes(const TThesaur& thesaurus,
                                             const TStringPairList& links);

// A heading as shown: without the final 0 byte of a keyword entry.
std::string_view ShownHeading(std::string_view heading);

// True when a link's target is a live term, on which the thesaurus is then positioned.
bool IsLiveTarget(TThesaur& thesaurus, const std::string& target);

// Replaces `document` with the summary of the live terms of the range `from`..`to` (empty ends
// are open, so the defaults count every term): counts, term lengths, and the uses of every
// linktype. A term is preferred unless it is a keyword entry or has a link whose linktype weighs
// at least `threshold` or is the keyword linktype. Mean and deviation have two decimals after
// `decimalSeparator`. Reads only.
void GenerateSummary(TThesaur& thesaurus, uint8_t threshold, std::string_view decimalSeparator,
                     TRichDocument& document, std::string_view from = "", std::string_view to = "");

}  // namespace ravo
