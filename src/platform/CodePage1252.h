// The Windows code page 1252 table: the one mapping between the thesaurus's bytes and Unicode.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ravo {

// The character of a byte. The five bytes the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90,
// 0x9D) keep their own number, a C1 control, so that every byte has a character and comes back.
char32_t Cp1252ToUnicode(uint8_t byte);

// The byte of a character, or "?" for a character the code page cannot hold.
char UnicodeToCp1252(char32_t character);

// The text with its small letters made capitals as the code page has them: a-z, the accented
// letters, s and z caron, oe and y diaeresis; sharp s, micro and the division sign stay.
std::string UpperCase1252(std::string_view text);

}  // namespace ravo
