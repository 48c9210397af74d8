// The terminal's UTF-8 text and the thesaurus's cp1252 bytes, converted for the thesaurus commands.
#pragma once

#include <string>
#include <string_view>

namespace ravo::cli {

// An argument as the thesaurus stores text. Valid UTF-8 becomes cp1252, a character the code page
// cannot hold becoming "?"; anything else is taken to be cp1252 bytes already, so that scripts may
// pass the bytes a file holds.
std::string FromConsole(std::string_view argument);

// Stored bytes as UTF-8 for the terminal. Control bytes (and the code page's undefined bytes) are
// written as \xNN, so that every item printed stays on its own line and its tabs separate fields,
// and a backslash as \\, so that a stored "\x09" is not read as an escaped tab.
std::string ToConsole(std::string_view bytes);

}  // namespace ravo::cli
