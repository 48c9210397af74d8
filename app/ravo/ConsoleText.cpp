// UTF-8 <-> cp1252 for the thesaurus commands' arguments and output.
#include "ConsoleText.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/CodePage1252.h"

namespace ravo::cli {
namespace {

// The length of the UTF-8 sequence that `lead` begins; 0 for a byte that begins none.
int SequenceLength(uint8_t lead) {
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  return 0;
}

// The characters of `text` when it is well-formed UTF-8 (no overlong forms, no surrogates).
std::optional<std::vector<char32_t>> DecodeUtf8(std::string_view text) {
  std::vector<char32_t> characters;
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<uint8_t>(text[i]);
    const int length = SequenceLength(lead);
    if (length == 0 || i + length > text.size()) return std::nullopt;
    char32_t character = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<uint8_t>(text[i + k]);
      if ((next >> 6) != 2) return std::nullopt;
      character = (character << 6) | (next & 0x3F);
    }
    constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (character < kSmallest[length] || character > 0x10FFFF ||
        (character >= 0xD800 && character <= 0xDFFF))
      return std::nullopt;
    characters.push_back(character);
    i += length;
  }
  return characters;
}

void AppendUtf8(std::string& out, char32_t character) {
  if (character < 0x80) {
    out += static_cast<char>(character);
  } else if (character < 0x800) {
    out += static_cast<char>(0xC0 | (character >> 6));
    out += static_cast<char>(0x80 | (character & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (character >> 12));
    out += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (character & 0x3F));
  }
}

bool IsControl(uint8_t byte) {
  const char32_t character = Cp1252ToUnicode(byte);
  return character < 0x20 || (character >= 0x7F && character < 0xA0);
}

}  // namespace

std::string FromConsole(std::string_view argument) {
  // Plain ASCII is the same in both, and is what long scripts mostly hold.
  if (std::all_of(argument.begin(), argument.end(), [](char c) { return (c & 0x80) == 0; }))
    return std::string(argument);
  const std::optional<std::vector<char32_t>> characters = DecodeUtf8(argument);
  if (!characters) return std::string(argument);
  std::string bytes;
  bytes.reserve(characters->size());
  for (const char32_t character : *characters) bytes += UnicodeToCp1252(character);
  return bytes;
}

std::string ToConsole(std::string_view bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(bytes.size());
  for (const char c : bytes) {
    const auto byte = static_cast<uint8_t>(c);
    if (c == '\\') {
      text += "\\\\";
    } else if (IsControl(byte)) {
      text += "\\x";
      text += kDigits[byte >> 4];
      text += kDigits[byte & 15];
    } else {
      AppendUtf8(text, Cp1252ToUnicode(byte));
    }
  }
  return text;
}

}  // namespace ravo::cli
