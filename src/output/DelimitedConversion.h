// ConvertDelimitedFile: a text file of HEADING, mnemonic and target per line into a new thesaurus.
#pragma once

#include <string>

#include "output/ConversionReport.h"
#include "output/NewThesaurusFile.h"
#include "platform/Prompter.h"
#include "thesaurus/WordLists.h"

namespace ravo {

// The "Field delimiter" question: the first character of the answer, a tab for an empty one, "!"
// when the box is cancelled.
char AskFieldDelimiter(TPrompter& prompter);
char FieldDelimiterFromAnswer(const std::string& answer);

// The linktype table of the settings thesaurus `settingsPath`; false, after the message "Cannot
// open file ...", when it cannot be opened (it is never created).
bool ReadSettingsLinktypes(const std::string& settingsPath, TPrompter& prompter,
                           const TAncillaryLists& wordLists, TStringPairList& linktypes);

// `replaced` := whether the settings are to come from the very file the conversion replaces;
// then asks whether to go on. False when the user says No.
bool ConfirmSettingsReplaced(const std::string& settingsPath, const TNewThesaurusFile& target,
                             TPrompter& prompter, bool& replaced);

// Writes the thesaurus beside `inputPath` in one pass with the bulk writer. Each line is
// HEADING d MNEMONIC d TARGET with `delimiter` as d; headings must come in ascending order (a line
// out of order, or with an empty heading, is discarded, counted and reported at the end). The
// mnemonics are looked up in the linktypes of the thesaurus `settingsPath` (when not empty;
// every settings key of it is copied into the new file) and new ones numbered after its highest.
// A target of a linktype with a reciprocal is upper-cased.
TConversionResult ConvertDelimitedFile(const std::string& inputPath, char delimiter,
                                       const std::string& settingsPath, TPrompter& prompter,
                                       TConversionReport& report, const TAncillaryLists& wordLists);

}  // namespace ravo
