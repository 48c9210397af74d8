// The code page 1252 table, its two directions, and the refusal of what it cannot hold.
#include "platform/CodePage1252.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdio>

#include "platform/Utf8.h"

namespace ravo {

namespace {

// Unicode of the bytes 0x80-0x9F; elsewhere the code page coincides with Latin-1.
constexpr std::array<char32_t, 32> kHighCharacters = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 0x88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 0x98
};

// A character the message can show as itself: a Unicode scalar value that is no C1 control.
bool Showable(char32_t character) {
  return !(character >= 0x80 && character < 0xA0) &&
         !(character >= 0xD800 && character <= 0xDFFF) && character <= 0x10FFFF;
}

}  // namespace

char32_t Cp1252ToUnicode(uint8_t byte) {
  return byte >= 0x80 && byte <= 0x9F ? kHighCharacters[byte - 0x80] : char32_t{byte};
}

char UnicodeToCp1252(char32_t character) {
  if (character < 0x80 || (character >= 0xA0 && character <= 0xFF))
    return static_cast<char>(character);
  for (std::size_t i = 0; i < kHighCharacters.size(); ++i)
    if (kHighCharacters[i] == character) return static_cast<char>(0x80 + i);
  return '?';
}

std::optional<char32_t> FirstUnstorable(std::u32string_view text) {
  const auto storable = [](char32_t c) { return c == U'?' || UnicodeToCp1252(c) != '?'; };
  const auto found = std::find_if_not(text.begin(), text.end(), storable);
  if (found == text.end()) return std::nullopt;
  return *found;
}

std::string UnstorableMessage(char32_t character) {
  std::string message = "The text holds a character that a thesaurus cannot store: ";
  AppendUtf8(message, Showable(character) ? character : U'\uFFFD');
  char number[16];
  std::snprintf(number, sizeof number, " (U+%04X)", static_cast<unsigned>(character));
  return message + number;
}

std::string UpperCase1252(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    const unsigned char b = static_cast<unsigned char>(c);
    if ((b >= 'a' && b <= 'z') || (b >= 0xE0 && b <= 0xFE && b != 0xF7)) {
      c = static_cast<char>(b - 0x20);
    } else if (b == 0x9A || b == 0x9C || b == 0x9E) {  // s caron, oe, z caron
      c = static_cast<char>(b - 0x10);
    } else if (b == 0xFF) {  // y diaeresis
      c = '\x9F';
    }
  }
  return upper;
}

}  // namespace ravo
