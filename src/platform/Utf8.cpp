// The UTF-8 decoder, strict so that a damaged text is told apart from text, and the encoder.
#include "platform/Utf8.h"

#include <cstdint>
#include <utility>

#include "platform/CodePage1252.h"

namespace ravo {

namespace {

// The length of the UTF-8 sequence that `lead` begins; 0 for a byte that begins none.
int SequenceLength(uint8_t lead) {
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  return 0;
}

// The character of the sequence at `text[i]` and its length; length 0 when no well-formed
// sequence begins there.
std::pair<char32_t, int> DecodeAt(std::string_view text, std::size_t i) {
  const auto lead = static_cast<uint8_t>(text[i]);
  const int length = SequenceLength(lead);
  if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) return {0, 0};
  char32_t character = length == 1 ? lead : lead & (0x7F >> length);
  for (int k = 1; k < length; ++k) {
    const auto next = static_cast<uint8_t>(text[i + static_cast<std::size_t>(k)]);
    if ((next >> 6) != 2) return {0, 0};
    character = (character << 6) | (next & 0x3F);
  }
  constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (character < kSmallest[length] || character > 0x10FFFF ||
      (character >= 0xD800 && character <= 0xDFFF))
    return {0, 0};
  return {character, length};
}

}  // namespace

std::optional<std::u32string> DecodeUtf8(std::string_view text) {
  std::u32string characters;
  characters.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto [character, length] = DecodeAt(text, i);
    if (length == 0) return std::nullopt;
    characters.push_back(character);
    i += static_cast<std::size_t>(length);
  }
  return characters;
}

char32_t NextUtf8(std::string_view text, std::size_t& i) {
  const auto [character, length] = DecodeAt(text, i);
  i += static_cast<std::size_t>(length == 0 ? 1 : length);
  return length == 0 ? char32_t{0xFFFD} : character;
}

void AppendUtf8(std::string& out, char32_t character) {
  if (character < 0x80) {
    out += static_cast<char>(character);
    return;
  }
  // The lead byte holds the top bits behind as many 1 bits as the sequence has bytes.
  const int length = character < 0x800 ? 2 : character < 0x10000 ? 3 : 4;
  constexpr uint8_t kLeadMarks[] = {0, 0, 0xC0, 0xE0, 0xF0};
  out += static_cast<char>(kLeadMarks[length] | (character >> (6 * (length - 1))));
  for (int k = length - 2; k >= 0; --k)
    out += static_cast<char>(0x80 | ((character >> (6 * k)) & 0x3F));
}

std::string Cp1252ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (const char b : bytes) AppendUtf8(out, Cp1252ToUnicode(static_cast<uint8_t>(b)));
  return out;
}

}  // namespace ravo
