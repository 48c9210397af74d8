// The "Convert from" commands: tagged and tabbed text read into the open thesaurus.
#pragma once

#include <string>

#include "output/TaggedImport.h"

namespace ravo {

class Travoform;

// Imports the tagged text `options` names into the open writable thesaurus, asking for unknown
// tags; a linktype given for one becomes the current linktype and its dialog is shown. The terms
// list, the references and the scroll bar show the result. Nothing without a writable thesaurus.
void ImportTaggedTextInto(Travoform& form, const TTaggedTextOptions& options);
// Imports the tabbed text file `path` into the open writable thesaurus, asking for unknown
// mnemonics, and shows the result likewise.
void ImportTabbedTextInto(Travoform& form, const std::string& path);
// "Tabbed text format...": asks for the file (title "Tabbed text format", the tabbed and text
// files or all files) and imports it; a cancelled dialog does nothing.
void TabbedTextCommand(Travoform& form);  // Tabbedtextformat1Click

}  // namespace ravo
