// TPrintOptions: the settings of an output run (range, page header, HTML file, print margins).
#pragma once

#include <string>

namespace ravo {

// Held for the run of the program, never in the thesaurus file. The range From..To (upper case)
// is the one of InTermRange (thesaurus/TermWalk.h); margins are per cent of the page.
struct TPrintOptions {
  static constexpr int kMaxMargin = 99;
  static constexpr int kMaxSplit = 7;

  std::string Name = "Thesaurus";  // page header; the opened thesaurus's path without extension
  std::string From = "A";
  std::string To = "Z";
  std::string Pathname = "out.htm";  // HTML output file
  int Split = 0;                     // HTML pages split on this many first characters, 0..7
  std::string TargetList;            // HTML target list used
  std::string TargetList2;           // HTML target list created
  int LeftMargin = 15;               // 0..99 each
  int TopMargin = 8;
  int RightMargin = 10;
  int BottomMargin = 8;
};

}  // namespace ravo
