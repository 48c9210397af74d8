// The "Convert from" commands: tagged and tabbed text read into the open thesaurus.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "output/TaggedImport.h"

namespace ravo {

class Travoform;

// Runs `import` on the open writable thesaurus, with the "Unknown mnemonic" question as its
// asker, and shows what it added: the terms list, the references and the scroll bar. Nothing
// without a writable thesaurus.
void RunImport(Travoform& form,
               const std::function<void(TThesaur&, const TLinktypeAsker&)>& import);
// A linktype an import recorded for an unknown mnemonic: made the current one and shown in the
// linktype dialog, so that the user can complete it.
void CompleteRecordedLinktype(Travoform& form, int16_t linktype);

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
