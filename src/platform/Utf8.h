// UTF-8, the text of the terminal and the command line, decoded to and encoded from characters.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ravo {

// The characters of `text` when it is well-formed UTF-8 (no overlong forms, no surrogates, nothing
// past U+10FFFF); nothing otherwise.
std::optional<std::u32string> DecodeUtf8(std::string_view text);

// Appends `character` in UTF-8. REQUIRES: a Unicode scalar value (no surrogate, at most U+10FFFF).
void AppendUtf8(std::string& out, char32_t character);

}  // namespace ravo
