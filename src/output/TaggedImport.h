// ImportTaggedText: headings and tagged references read into the open thesaurus.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "output/UnknownMnemonic.h"
#include "thesaurus/Thesaurus.h"

namespace ravo {

// The fields of the "Convert from" window.
struct TTaggedTextOptions {
  std::string Path;
  bool DoubleSpaced = true;  // only the third consecutive blank line ends an entry
  int Column = 10;           // linked terms start in the column after this one (2 to 255)
};

// Each entry is a heading line and reference lines: the tag in columns 1 to Column - 2, spaces in
// Column - 1 and Column, the text after; a line with text in those two columns continues the
// reference above. Headings become terms and references links (with their reciprocals) through
// the model. A tag the thesaurus does not know is given to `ask`; a linktype it names is recorded
// as that tag's mnemonic and passed to `recorded` (may be empty). False, after "Could not open
// file", when the file cannot be read; what was added stays when a later error stops it.
bool ImportTaggedText(TThesaur& thesaurus, const TTaggedTextOptions& options, TPrompter& prompter,
                      const TLinktypeAsker& ask, const std::function<void(int16_t)>& recorded);

}  // namespace ravo
