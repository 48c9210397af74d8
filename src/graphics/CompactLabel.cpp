// CompactLabel: three word-by-word passes over a label.
#include "graphics/CompactLabel.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "graphics/GraphOptions.h"

namespace ravo {

namespace {

constexpr std::size_t kMaxWord = 20;

constexpr std::array<std::string_view, 22> kOmitWords = {
    "A",   "AN", "THE",  "I",    "ME", "WE",   "US", "YOU", "HE", "HIM", "SHE",
    "HER", "IT", "THEY", "THEM", "DO", "DOES", "AM", "ARE", "IS", "WAS", "WERE"};

bool IsAsciiUpper(char c) {
  return c >= 'A' && c <= 'Z';
}
bool IsAsciiLower(char c) {
  return c >= 'a' && c <= 'z';
}
bool IsWordChar(char c) {
  return IsAsciiUpper(c) || IsAsciiLower(c) || (c >= '0' && c <= '9');
}
char AsciiUpper(char c) {
  return IsAsciiLower(c) ? static_cast<char>(c - 'a' + 'A') : c;
}

// One pass: the whole text, a word at a time, each handed to `rule` with the output so far. The
// rule may set `dropNext` to have the next separator skipped; the flag outlives the pass.
template <typename Rule>
std::string Pass(const std::string& text, bool& dropNext, Rule rule) {
  std::string output;
  std::string word;
  // One imaginary space after the end ends the last word.
  for (std::size_t i = 0; i <= text.size(); ++i) {
    const bool real = i < text.size();
    const char c = real ? text[i] : ' ';
    if (IsWordChar(c)) {
      if (word.size() < kMaxWord) word += c;
      continue;
    }
    rule(word, output, dropNext);
    word.clear();
    if (!real) break;
    if (dropNext) {
      dropNext = false;
    } else {
      output += c;
    }
  }
  return output;
}

void OmitWord(const std::string& word, std::string& output, bool& dropNext) {
  std::string upper = word;
  std::transform(upper.begin(), upper.end(), upper.begin(), AsciiUpper);
  if (std::find(kOmitWords.begin(), kOmitWords.end(), upper) == kOmitWords.end()) {
    output += word;
    return;
  }
  // A listed word goes with one separator: the one before it, or the next when there is none.
  if (output.empty()) {
    dropNext = true;
  } else {
    output.pop_back();
  }
}

// True when `output` sorts after four spaces, byte by byte as unsigned values.
bool AfterFourSpaces(const std::string& output) {
  constexpr std::string_view kSpaces = "    ";
  const std::size_t common = std::min(output.size(), kSpaces.size());
  const int order = std::memcmp(output.data(), kSpaces.data(), common);
  if (order != 0) return order > 0;
  return output.size() > kSpaces.size();
}

void InitialOfWord(const std::string& word, std::string& output, bool&) {
  const bool capitalised = word.size() > 2 && IsAsciiUpper(word[0]) && IsAsciiLower(word[1]);
  if (capitalised && (output.empty() || AfterFourSpaces(output))) {
    output += word[0];
  } else {
    output += word;
  }
}

void SpeedwriteWord(const std::string& word, std::string& output, bool&) {
  if (word.size() <= 5) {
    output += word;
    return;
  }
  output += word[0];
  const std::size_t last = word.size() - 1;
  for (std::size_t i = 1; i <= last; ++i) {
    const char c = AsciiUpper(word[i]);
    bool keep;
    if (c == 'E') {
      keep = false;
    } else if (c == 'A' || c == 'I' || c == 'O' || c == 'U') {
      keep = i == last;
    } else if (i == last) {
      keep = true;
    } else {
      const char next = AsciiUpper(word[i + 1]);
      keep = c == 'C' ? (next != 'C' && next != 'K' && next != 'Q') : next != c;
    }
    if (keep) output += word[i];
  }
}

}  // namespace

std::string CompactLabel(const std::string& text, uint8_t flags) {
  bool dropNext = false;
  std::string result = text;
  if (flags & kCompactOmit) result = Pass(result, dropNext, OmitWord);
  if (flags & kCompactInitials) result = Pass(result, dropNext, InitialOfWord);
  if (flags & kCompactSpeedwriting) result = Pass(result, dropNext, SpeedwriteWord);
  return result;
}

}  // namespace ravo
