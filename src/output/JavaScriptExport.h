// The JavaScript export: the whole thesaurus as three parallel arrays a web page can browse.
#pragma once

#include <string>
#include <string_view>

#include "platform/Prompter.h"
#include "thesaurus/Thesaurus.h"

namespace ravo {

// Every byte below 32, quotation mark, "&", "<" and ">" becomes "_"; a backslash becomes two, so
// that a note ending in one keeps its closing quote.
std::string EscapeScript(std::string_view text);

// Writes `path` (replacing a file there, whole or not at all): the arrays "mnemonics" (indexed by
// linktype), "terms" (the live terms in key order) and "links" (each term's links in record
// order, "$" and the linktype where it changes, then "#" and the target's index in "terms", or
// its text when it is no exported term). A file that cannot be created gives the error "Could
// not create output file." and false; write errors raise EInOutError. Busy cursor and progress
// window through `prompter`.
bool ExportJavaScript(TThesaur& thesaurus, const std::string& path, TPrompter& prompter);

}  // namespace ravo
