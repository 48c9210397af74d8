// The ancillary word lists (stop list, suffix list), their loading, and the word routines on them.
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace ravo {

// The two lists of a program run. Entries are compared byte for byte with upper-case words; lines
// loaded from files are kept as they are (a lower-case line never matches).
struct TAncillaryLists {
  std::vector<std::string> StopList;    // words that never become keyword entries
  std::vector<std::string> SuffixList;  // endings tried in line order by StripSuffix
};

// A byte of a word in an upper-case term: an ASCII capital or digit.
bool IsWordChar(char c);

// Adds the words of `text` to `list`: runs of ASCII letters and digits, upper-cased; every other
// byte (accented letters too) separates words. The ordered form appends in text order; the set
// form keeps words sorted without duplicates.
void SplitWords(std::string_view text, std::vector<std::string>& list);
void SplitWords(std::string_view text, std::set<std::string>& list);

// Deletes from `list` every word equal to a line of `stopLines`; the others keep their order.
void RemoveStopWords(std::vector<std::string>& list, const std::vector<std::string>& stopLines);
void RemoveStopWords(std::set<std::string>& list, const std::vector<std::string>& stopLines);

// `word` without the first suffix of `suffixes` (in order) that it ends with and that leaves at
// least 3 characters; empty suffixes are skipped; at most one suffix goes. `word` when none
// applies.
std::string StripSuffix(std::string_view word, const std::vector<std::string>& suffixes);

// Adds StripSuffix of each word of `list`, in its order, to `out`.
void StemWords(const std::vector<std::string>& list, std::vector<std::string>& out,
               const std::vector<std::string>& suffixes);
void StemWords(const std::vector<std::string>& list, std::set<std::string>& out,
               const std::vector<std::string>& suffixes);
void StemWords(const std::set<std::string>& list, std::set<std::string>& out,
               const std::vector<std::string>& suffixes);

// Replaces `lines` with the lines of the text file at `path` (CR LF, LF or CR line ends; a last
// line end adds no empty line). False, with `lines` unchanged, when the file cannot be read.
bool ReadListLines(const std::filesystem::path& path, std::vector<std::string>& lines);

// Loads a list file: `fileName` relative to the working folder, else from each program folder in
// turn (ProgramFolders()); when none can be read, `lines` stays as it was, without a message.
void LoadListFile(std::vector<std::string>& lines, const std::string& fileName,
                  const std::vector<std::filesystem::path>& programFolders);
void LoadListFile(std::vector<std::string>& lines, const std::string& fileName);

// Loads "stoplist.txt" and "suffixes.txt" as the program does at start-up.
void LoadAncillaryLists(TAncillaryLists& lists);

}  // namespace ravo
