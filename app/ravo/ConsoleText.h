// The terminal's UTF-8 text and the thesaurus's cp1252 bytes, converted for the thesaurus commands.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace ravo::cli {

// The refusal of an argument holding a character the code page cannot hold; its text names the
// character (UTF-8, for the terminal). Thrown out of a command, it ends the command as a failure,
// so that nothing it began is written.
class EUnstorableText : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An argument as the thesaurus stores text: a term, note, mnemonic or name, stored or looked up
// (a look-up must not find the term the text would have become). Valid UTF-8 becomes cp1252; a
// character the code page cannot hold throws EUnstorableText. Anything else is taken to be cp1252
// bytes already, so that scripts may pass the bytes a file holds.
std::string FromConsole(std::string_view argument);

// Stored bytes as UTF-8 for the terminal. Control bytes (and the code page's undefined bytes) are
// written as \xNN, so that every item printed stays on its own line and its tabs separate fields,
// and a backslash as \\, so that a stored "\x09" is not read as an escaped tab.
std::string ToConsole(std::string_view bytes);

}  // namespace ravo::cli
