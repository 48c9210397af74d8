// The main window's export commands that need no window of their own: "&HTML" and "Export to
// JavaScript...".
#pragma once

namespace ravo {

class Travoform;

// The "&HTML" command: exports the print range as HTML with the print options of the run, then
// opens the first page in the desktop's browser as Help opens its page, when this run wrote it.
// REQUIRES: a thesaurus is open.
void OpenHtmlInBrowser(Travoform& form);

// Asks for the file in "Save thesaurus as JavaScript file" and exports the whole thesaurus to it.
// A read-only file chosen is refused as one that cannot be created. REQUIRES: a thesaurus is open.
void JavaScriptCommand(Travoform& form);

}  // namespace ravo
