// UTF-8 encoding and decoding of single characters, and cp1252 text as UTF-8.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ravo {

// Appends `c` (below U+10000 or above) encoded as UTF-8.
void AppendUtf8(std::string& out, char32_t c);

// The character starting at `text[i]`, advancing `i` past it; U+FFFD for a broken sequence
// (then `i` moves past the bytes that began it).
char32_t NextUtf8(std::string_view text, std::size_t& i);

// cp1252 bytes as UTF-8, every byte kept (control bytes too).
std::string Cp1252ToUtf8(std::string_view bytes);

}  // namespace ravo
