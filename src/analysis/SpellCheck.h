// Spell checking of every heading or every note of the open thesaurus through a TSpeller.
#pragma once

#include <string>

#include "analysis/Speller.h"
#include "platform/Prompter.h"
#include "thesaurus/Thesaurus.h"

namespace ravo {

// The warnings of a speller whose dictionary could not be loaded: when it is made, and when a run
// is asked for.
inline constexpr const char* kSpellerNotCreated =
    "The spelling dictionary could not be initialized. It may not have been installed correctly "
    "on this machine.";
inline constexpr const char* kSpellerNotInitialized =
    "The spelling dictionary was not correctly initialized.";

// The treatment of a doubtful word: accepted when one of its suggestions, upper-cased, is the
// word itself (a heading flagged only for its capitals), otherwise put to the dialog.
void SpellerMisspelled(TSpeller& speller, int16_t& action);

// Runs every live heading (keyword entries too) through `speller`; a corrected heading, folded
// like a typed term, replaces the old one with all its links, and `headTerm` follows it. The
// progress window counts the headings ("heading 120 of 13,446"). Ends with the information
// "Spell check complete.\r Headings checked: N.\r Headings replaced: M.".
void CheckHeadings(TThesaur& thesaurus, TSpeller& speller, TPrompter& prompter,
                   std::string& headTerm);

// Runs every note (a link whose linktype has no reciprocal, other than a keyword link) through
// `speller` with its case kept; a corrected note (cut to 255 bytes) replaces the old one under
// the same linktype. The progress window counts the notes ("note 12 of 345"). Ends with
// "Spell check complete.\r Notes checked: N.\r Notes replaced: M.".
void CheckNotes(TThesaur& thesaurus, TSpeller& speller, TPrompter& prompter);

}  // namespace ravo
