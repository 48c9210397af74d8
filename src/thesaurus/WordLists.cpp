// The word routines and the loading of the stop and suffix lists.
#include "thesaurus/WordLists.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "platform/ProgramFolder.h"

namespace ravo {
namespace {

// Breaks text into upper-case words, drops stop words and strips suffixes, and loads the lists
// these steps work with. The steps are separate calls, and each takes the words the one before it
// left. A vector keeps order and repeats, while a set merges equal words; the AddWord overloads
// let the same templates fill either. Stop words and suffixes are compared as they were read, so
// only upper-case lines can match letters.
void AddWord(std::vector<std::string>& list, std::string word) {
  list.push_back(std::move(word));
}
void AddWord(std::set<std::string>& list, std::string word) {
  list.insert(std::move(word));
}

}  // namespace

// Lower-case letters are not word characters, so SplitInto raises them before it asks.
bool IsWordChar(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z');
}

namespace {

// Any other byte, non-ASCII ones included, ends a word: "Cat's 2nd" gives CAT, S and 2ND. Runs of
// separators give no empty words.
template <class List>
void SplitInto(std::string_view text, List& list) {
  std::string word;
  for (char c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    if (IsWordChar(c)) {
      word += c;
    } else if (!word.empty()) {
      AddWord(list, std::move(word));
      // A moved-from string has no guaranteed content, so it is emptied before the next word.
      word.clear();
    }
  }
  if (!word.empty()) AddWord(list, std::move(word));
}

bool IsStopWord(const std::string& word, const std::vector<std::string>& stopLines) {
  return std::find(stopLines.begin(), stopLines.end(), word) != stopLines.end();
}

template <class In, class Out>
void StemInto(const In& list, Out& out, const std::vector<std::string>& suffixes) {
  for (const std::string& word : list) AddWord(out, StripSuffix(word, suffixes));
}

}  // namespace

void SplitWords(std::string_view text, std::vector<std::string>& list) {
  SplitInto(text, list);
}
void SplitWords(std::string_view text, std::set<std::string>& list) {
  SplitInto(text, list);
}

void RemoveStopWords(std::vector<std::string>& list, const std::vector<std::string>& stopLines) {
  std::erase_if(list, [&](const std::string& word) { return IsStopWord(word, stopLines); });
}

void RemoveStopWords(std::set<std::string>& list, const std::vector<std::string>& stopLines) {
  std::erase_if(list, [&](const std::string& word) { return IsStopWord(word, stopLines); });
}

// The first suffix in list order that fits is removed, and only that one: BOXES becomes BOX if
// "ES" comes before "S", otherwise BOXE. At least three characters must remain, so "S" turns CATS
// into CAT but leaves GAS whole.
std::string StripSuffix(std::string_view word, const std::vector<std::string>& suffixes) {
  for (const std::string& suffix : suffixes) {
    if (suffix.empty() || word.size() < suffix.size() + 3) continue;
    if (word.ends_with(suffix)) return std::string(word.substr(0, word.size() - suffix.size()));
  }
  return std::string(word);
}

void StemWords(const std::vector<std::string>& list, std::vector<std::string>& out,
               const std::vector<std::string>& suffixes) {
  StemInto(list, out, suffixes);
}

void StemWords(const std::vector<std::string>& list, std::set<std::string>& out,
               const std::vector<std::string>& suffixes) {
  StemInto(list, out, suffixes);
}

void StemWords(const std::set<std::string>& list, std::set<std::string>& out,
               const std::vector<std::string>& suffixes) {
  StemInto(list, out, suffixes);
}

bool ReadListLines(const std::filesystem::path& path, std::vector<std::string>& lines) {
  // Any file that can be read will do (/dev/null is an empty list); a folder opens but cannot be.
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return false;

  std::vector<std::string> read;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) {
      read.push_back(text.substr(start));
      break;
    }
    read.push_back(text.substr(start, end - start));
    // CR LF counts as one line end, a lone CR or LF also as one. Empty lines in between are kept,
    // but a line end at the end of the file adds none.
    start = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
  }
  // Assigned only after a full read, so a failure leaves the caller's list as it was.
  lines = std::move(read);
  return true;
}

// The name as given is tried first, then each program folder in order; the first file that can be
// read wins, even an empty one. If none can, `lines` keeps its contents.
void LoadListFile(std::vector<std::string>& lines, const std::string& fileName,
                  const std::vector<std::filesystem::path>& programFolders) {
  if (ReadListLines(fileName, lines)) return;
  for (const std::filesystem::path& folder : programFolders)
    if (ReadListLines(folder / fileName, lines)) return;
}

void LoadListFile(std::vector<std::string>& lines, const std::string& fileName) {
  LoadListFile(lines, fileName, ProgramFolders());
}

void LoadAncillaryLists(TAncillaryLists& lists) {
  LoadListFile(lists.StopList, "stoplist.txt");
  LoadListFile(lists.SuffixList, "suffixes.txt");
}

}  // namespace ravo
