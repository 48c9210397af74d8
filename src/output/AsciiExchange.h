// ExportAscii and ImportAscii: terms and links as delimited text lines, TERM!MNEMONIC!TARGET.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "output/UnknownMnemonic.h"
#include "thesaurus/Thesaurus.h"

namespace ravo {

// The fields of the ASCII window in export mode.
struct TAsciiExportOptions {
  std::string Path;
  std::string Delimiter = "!";  // written as it stands: empty runs the fields together
  std::string FirstTerm = " ";
  std::string LastTerm = "_";
};

// Writes one line per link of every live term of FirstTerm..LastTerm (the range of InTermRange),
// keyword entries left out: the term, the mnemonic of the link's linktype and its target, with
// the delimiter between them and CR LF after; a term without links gives TERM + 2 delimiters.
// Links go out in the order of the term's record. The file appears complete or not at all.
// Shows count + " terms and their links exported to " + path and returns true; false after
// "Could not open " + path when it cannot be created, or after the system's words when writing it
// fails.
bool ExportAscii(TThesaur& thesaurus, const TAsciiExportOptions& options, TPrompter& prompter);

// Why a line of an import set no link (or no term): its 1-based number and the reason.
using TAsciiLineWarning = std::function<void(int64_t line, const std::string& reason)>;

// Where an import reports what the user must see beyond its messages; each may be empty.
struct TAsciiImportHooks {
  TLinktypeAsker Ask;  // the linktype of an unknown mnemonic; 0 skips the line's link
  // A linktype that Ask gave, now recorded as the mnemonic's; the window shows it for completing.
  std::function<void(int16_t linktype)> Recorded;
  TAsciiLineWarning Warn;
};

// Reads the lines of `path` (ended by CR LF, LF or CR; a last line without an end counts) into
// the thesaurus as one unit: the first field, upper-cased, becomes a term; with a mnemonic and a
// target, the link of the mnemonic's linktype (exact match) from it to the target, upper-cased
// unless the linktype is a note, with its reciprocal through the model. Fields past the third
// are dropped, as are the bytes below 32, and no field keeps more than 256 bytes. A mnemonic the
// thesaurus does not know goes to hooks.Ask; a linktype from 1 to 255 becomes its mnemonic. A
// heading or term target that cannot be a key (over 241 bytes), a self-link and a link the model
// refuses set no link and are reported to hooks.Warn. Shows "Import complete from " + path and
// returns true; false after "Error in reading from " + path when the file cannot be read, the
// lines before the failure staying imported. An error of the thesaurus file is passed on, the
// import undone.
bool ImportAscii(TThesaur& thesaurus, const std::string& path, char delimiter, TPrompter& prompter,
                 const TAsciiImportHooks& hooks);

}  // namespace ravo
