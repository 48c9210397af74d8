// TPersonalWords: the words a user added to the spelling dictionary, kept in a file of their own.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace ravo {

// The file holds one word a line in UTF-8, lines ending in CR LF (CR or LF alone are read too).
// Lines that cannot be a word (empty, not UTF-8, holding a control character or one the code
// page lacks, longer than 255 bytes in cp1252) are passed over on reading and written back as
// they were; a word that cannot be written so is kept for the run only.
class TPersonalWords {
 public:
  // Reads the list at `path`; a missing file holds no words. One that is there but cannot be
  // read (or is far too long to be a list) holds none either and is never written over. An
  // empty path keeps the words for the run only.
  explicit TPersonalWords(std::string path);

  const std::string& Path() const { return path_; }
  // The words (cp1252) in the order they were added, each once.
  const std::vector<std::string>& Words() const { return words_; }

  // Adds `word` unless the list holds it and writes the file anew with the word as its last
  // line, creating its folder when needed. False when the file could not be written: the word
  // is then kept for the run only (and written with the next word that is).
  bool Add(const std::string& word);

 private:
  std::string path_;
  std::vector<std::string> words_;
  std::vector<std::string> lines_;  // of the file, as they are there
  std::set<std::string> known_;
  bool writable_ = true;
};

}  // namespace ravo
