// Character rules of the text analysis commands, and the integers their prompts take.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ravo {

// Letters and digits of the text analysis: ASCII 0-9, A-Z and a-z only.
bool IsLetterOrDigit(char c);
// Upper- or lower-cases the ASCII letters only.
std::string UpperAscii(std::string_view text);
std::string LowerAscii(std::string_view text);

// The text as a whole decimal integer, optionally signed, with blanks allowed around it; nothing
// when it is not one or does not fit 32 bits.
std::optional<int> ParseInteger(std::string_view text);
// The conversion error shown for text that is not an integer: "'x' is not a valid integer value".
std::string NotAnIntegerMessage(std::string_view text);

}  // namespace ravo
