// The bridge between the core's cp1252 byte strings and the Unicode text of Qt widgets.
#pragma once

#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace ravo {

class TQtPrompter;

// Every byte becomes one character: 0x80-0x9F through the code page's table, the rest to the
// code point of the same number. The five bytes the code page leaves undefined (0x81, 0x8D, 0x8F,
// 0x90, 0x9D) become the C1 controls of the same number, so that any byte string read from a file
// comes back unchanged from a widget.
QString FromCp1252(std::string_view bytes);

// The inverse of FromCp1252, for text that only passes through (the clipboard's, file names, text
// sought): a character the code page cannot hold (including the other C1 controls and a lone
// surrogate) becomes one "?"; a character outside the BMP gives one "?" too.
std::string ToCp1252(const QString& text);

// Text that enters the thesaurus (a heading, term, note, mnemonic or format name): its cp1252
// bytes; or nothing, after `prompter` has shown the error that names the first character the code
// page cannot hold, so that such a text is never stored as "?".
std::optional<std::string> StoredCp1252(const QString& text, TQtPrompter& prompter);

// `text` with the letters the code page holds made capitals as UpperCase1252 makes them. A
// character it cannot hold stays as typed, so that StoredCp1252 can name it.
QString UpperCaseText(const QString& text);

}  // namespace ravo
