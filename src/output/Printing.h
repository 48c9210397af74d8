// Printing the thesaurus onto a TPrintSurface: the display's entries laid out on pages.
#pragma once

#include <string>

#include "output/PrintOptions.h"
#include "output/PrintSurface.h"
#include "platform/Prompter.h"
#include "thesaurus/Thesaurus.h"

namespace ravo {

// The printable area in device pixels, from the margin percentages of the print options.
struct TPrintMargins {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  // False when the margins leave no room, and nothing is printed.
  bool HasRoom() const { return Left < Right && Top < Bottom; }
};

TPrintMargins PrintMargins(const TPrintOptions& options, int pageWidth, int pageHeight);

// Prints the range options.From..options.To in the current report format, as the display shows
// it: headings 12 point bold, deeper entries smaller and indented by level, mnemonics in italic,
// and on every page the header "NAME FORMAT DATE TIME" (`date` and `time` as the caller's
// locale writes them). A heading or note that would cross the bottom margin starts a new page.
// Begins and ends the document also when the margins leave no room (an empty document). Shows
// the progress window and the busy cursor through `prompter`. Reads only.
void PrintThesaurus(TThesaur& thesaurus, const TPrintOptions& options, TPrompter& prompter,
                    TPrintSurface& surface, const std::string& date, const std::string& time);

}  // namespace ravo
