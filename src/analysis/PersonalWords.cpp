// The personal word list of spell checking: read from and written to its UTF-8 file.
#include "analysis/PersonalWords.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>

#include "output/FileReplace.h"
#include "platform/CodePage1252.h"
#include "platform/Utf8.h"
#include "thesaurus/TextLines.h"

namespace ravo {

namespace {

constexpr std::size_t kLongestWord = 255;
// A list is a few hundred words; a file far beyond that is not one.
constexpr std::uintmax_t kLongestFile = 16 * 1024 * 1024;

bool Storable(const std::string& word) {
  if (word.empty() || word.size() > kLongestWord) return false;
  for (const char c : word) {
    const char32_t character = Cp1252ToUnicode(static_cast<uint8_t>(c));
    if (character < 0x20 || (character >= 0x7F && character < 0xA0)) return false;
  }
  return true;
}

// The word of one line of the file, or nothing when the line cannot be one.
std::optional<std::string> WordOfLine(const std::string& line) {
  const std::optional<std::u32string> characters = DecodeUtf8(line);
  if (!characters || FirstUnstorable(*characters)) return std::nullopt;
  std::string word;
  for (const char32_t c : *characters) word += UnicodeToCp1252(c);
  if (!Storable(word)) return std::nullopt;
  return word;
}

}  // namespace

TPersonalWords::TPersonalWords(std::string path) : path_(std::move(path)) {
  if (path_.empty()) return;
  std::error_code error;
  if (!std::filesystem::exists(path_, error) && !error) return;
  // A file that is there but cannot be read is never written over: it may hold words.
  writable_ = false;
  const std::uintmax_t size = std::filesystem::file_size(path_, error);
  if (error || size > kLongestFile) return;
  std::ifstream file(path_, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (!file.is_open() || file.bad()) return;
  writable_ = true;
  lines_ = SplitTextLines(text);
  for (const std::string& line : lines_) {
    std::optional<std::string> word = WordOfLine(line);
    if (word && known_.insert(*word).second) words_.push_back(std::move(*word));
  }
}

bool TPersonalWords::Add(const std::string& word) {
  if (!known_.insert(word).second) return true;
  words_.push_back(word);
  if (path_.empty() || !Storable(word)) return true;
  if (!writable_) return false;
  lines_.push_back(Cp1252ToUtf8(word));
  try {
    const std::filesystem::path folder = std::filesystem::path(path_).parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder);
    std::string text;
    for (const std::string& line : lines_) text += line + "\r\n";
    ReplaceFile(path_, text);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace ravo
