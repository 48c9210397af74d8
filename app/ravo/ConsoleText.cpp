// UTF-8 <-> cp1252 for the thesaurus commands' arguments and output.
#include "ConsoleText.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "platform/CodePage1252.h"
#include "platform/Utf8.h"

namespace ravo::cli {
namespace {

// Converts between the terminal's UTF-8 and the cp1252 bytes of the thesaurus, and tells which
// bytes must be escaped for printing. The two directions are not inverses: ToConsole writes
// escapes that FromConsole does not read back.
bool IsControl(uint8_t byte) {
  const char32_t character = Cp1252ToUnicode(byte);
  return character < 0x20 || (character >= 0x7F && character < 0xA0);
}

}  // namespace

std::string FromConsole(std::string_view argument) {
  // Plain ASCII is the same in both, and is what long scripts mostly hold.
  if (std::all_of(argument.begin(), argument.end(), [](char c) { return (c & 0x80) == 0; }))
    return std::string(argument);
  const std::optional<std::u32string> characters = DecodeUtf8(argument);
  // A lone byte E9 is not valid UTF-8 and is kept as it is, while the pair C3 A9 decodes to U+00E9
  // and becomes that same single byte below.
  if (!characters) return std::string(argument);
  if (const std::optional<char32_t> refused = FirstUnstorable(*characters))
    throw EUnstorableText(UnstorableMessage(*refused));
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
