// The Windows code page 1252 table: the one mapping between the thesaurus's bytes and Unicode.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ravo {

// The character of a byte. The five bytes the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90,
// 0x9D) keep their own number, a C1 control, so that every byte has a character and comes back.
char32_t Cp1252ToUnicode(uint8_t byte);

// The byte of a character, or "?" for a character the code page cannot hold.
char UnicodeToCp1252(char32_t character);

// The first character of `text` the code page cannot hold, or nothing when it holds them all. The
// five C1 controls that stand for the undefined bytes are held: they come back as those bytes.
std::optional<char32_t> FirstUnstorable(std::u32string_view text);

// In UTF-8, why a text holding `character`, one the code page cannot hold, is not taken into a
// thesaurus: "The text holds a character that a thesaurus cannot store: Α (U+0391)". A
// character that cannot be shown (a C1 control, a surrogate, a number past U+10FFFF) appears as
// U+FFFD, so that the message stays printable; its number is given all the same.
std::string UnstorableMessage(char32_t character);

// The text with its small letters made capitals as the code page has them: a-z, the accented
// letters, s and z caron, oe and y diaeresis; sharp s, micro and the division sign stay.
std::string UpperCase1252(std::string_view text);

}  // namespace ravo
