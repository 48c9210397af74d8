// UTF-8, the text of the terminal, the command line and the spelling dictionaries, decoded to and
// encoded from characters.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace ravo {

// The characters of `text` when it is well-formed UTF-8 (no overlong forms, no surrogates, nothing
// past U+10FFFF); nothing otherwise.
std::optional<std::u32string> DecodeUtf8(std::string_view text);

// The character starting at `text[i]`, advancing `i` past it; U+FFFD for a byte that begins no
// well-formed sequence (then `i` moves past that byte). REQUIRES: i < text.size().
char32_t NextUtf8(std::string_view text, std::size_t& i);

// Appends `character` in UTF-8. REQUIRES: a Unicode scalar value (no surrogate, at most U+10FFFF).
void AppendUtf8(std::string& out, char32_t character);

// cp1252 bytes as UTF-8, every byte kept (control bytes too).
std::string Cp1252ToUtf8(std::string_view bytes);

}  // namespace ravo
