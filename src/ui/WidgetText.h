// The bridge between the core's cp1252 byte strings and the Unicode text of Qt widgets.
#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace ravo {

// Every byte becomes one character: 0x80-0x9F through the code page's table, the rest to the
// code point of the same number. The five bytes the code page leaves undefined (0x81, 0x8D, 0x8F,
// 0x90, 0x9D) become the C1 controls of the same number, so that any byte string read from a file
// comes back unchanged from a widget.
QString FromCp1252(std::string_view bytes);

// The inverse of FromCp1252. A character the code page cannot hold (including the other C1
// controls and a lone surrogate) becomes one "?"; a character outside the BMP gives one "?" too.
std::string ToCp1252(const QString& text);

}  // namespace ravo
