// ImportTabbedText: a hierarchy written with leading tabs read into the open thesaurus.
#pragma once

#include <string>

#include "output/UnknownMnemonic.h"
#include "thesaurus/Thesaurus.h"

namespace ravo {

// One term a line: t leading tabs put it at level (t + 1) / 2, and an odd t gives the level's
// mnemonic in its own tab column before the text. A line is linked from the last line one level
// up with its level's linktype; a linktype without reciprocal makes the text a note, kept as
// read. Levels past 9 add nothing. A mnemonic the thesaurus does not know is given to `ask` on
// every line that names it. False, after "Could not open file", when the file cannot be read.
bool ImportTabbedText(TThesaur& thesaurus, const std::string& path, TPrompter& prompter,
                      const TLinktypeAsker& ask);

}  // namespace ravo
