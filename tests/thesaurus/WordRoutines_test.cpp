// Tests of FoldToAscii, the word routines and the loading of the word lists.
#include <unistd.h>

#include <filesystem>
#include <set>

#include "support/TestFiles.h"
#include "thesaurus/FoldToAscii.h"
#include "thesaurus/WordLists.h"

namespace ravo::testing {
namespace {

using Strings = std::vector<std::string>;

// The text is taken by value because FoldToAscii works in place; the caller's string stays as it
// was.
std::string Folded(std::string text) {
  FoldToAscii(text);
  return text;
}

TEST(FoldToAscii, AccentedLettersBecomeTheirBaseAndOtherBytesQuestionMarks) {
  // A hex escape takes in every hex digit after it, so a new case needs a split literal when a
  // letter from A to F follows the byte. The text has one byte per character, and a byte gives
  // exactly one byte, even for a ligature.
  const std::pair<std::string, std::string> cases[] = {
      {"CAF\xC9", "CAFE"},
      {"NA\xCFVE", "NAIVE"},
      {"A\tB", "A?B"},
      {"\x8C\x9C\xC6\xE6", "EEEE"},  // the ligatures fold to E
      {"\xC0\xC5\xE0\xE5\xC7\xE7\xD0\xF0\xD1\xF1", "AAAACCDDNN"},
      {"\xD2\xD6\xD8\xF2\xF6\xF8\xD9\xDC\xF9\xFC\xDD\xFD\xFF", "OOOOOOUUUUYYY"},
      {"\xD7\xDE\xDF\xF7\xFE\x80\xBF\x9F", "????????"},
      {std::string("\0\x1F \x7F", 4), "?? \x7F"},
      {"Mixed case 1-2", "Mixed case 1-2"},  // folding does not upper-case
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(Folded(in), out);
}

TEST(FoldToAscii, EveryByteAtEveryPlaceOfALongText) {
  // Printable text is passed over a word at a time: each byte must be seen wherever it stands.
  for (const size_t length : {size_t{8}, size_t{16}, size_t{19}})
    for (int byte = 0; byte < 256; ++byte) {
      // The expected result comes from a text of one byte, which is too short to be handled a word
      // at a time.
      const std::string alone = Folded(std::string(1, static_cast<char>(byte)));
      for (size_t at = 0; at < length; ++at) {
        // The filler is plain text that folding leaves alone, so only the byte under test can
        // differ. Length 19 adds a tail of three bytes after two full words of eight.
        std::string text(length, 'a');
        text[at] = static_cast<char>(byte);
        std::string expected(length, 'a');
        expected[at] = alone[0];
        ASSERT_EQ(Folded(text), expected) << byte << " at " << at << " of " << length;
      }
    }
}

// A typed term is folded, then made capitals, whatever the length and wherever each byte stands
// (words of printable text are made capitals at once, the rest byte by byte).
TEST(FoldToAscii, TypedTermsAreFoldedThenMadeCapitals) {
  // This is the simple byte-by-byte version that FoldTypedTerm must agree with. Folding comes
  // first, so an accented small letter becomes a plain one and then a capital.
  auto plain = [](std::string text) {
    FoldToAscii(text);
    for (char& c : text)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return text;
  };
  // The lengths lie on and around multiples of eight, so that full words and leftover tails of up
  // to seven bytes are both covered.
  for (const size_t length : {size_t{1}, size_t{7}, size_t{8}, size_t{9}, size_t{16}, size_t{23}})
    for (int byte = 0; byte < 256; ++byte)
      for (size_t at = 0; at < length; ++at) {
        std::string text;
        // The filler letters differ from place to place, so a byte written to the wrong position
        // would show.
        for (size_t i = 0; i < length; ++i) text.push_back(static_cast<char>('a' + i % 30));
        text[at] = static_cast<char>(byte);
        std::string typed = text;
        FoldTypedTerm(typed);
        ASSERT_EQ(typed, plain(text)) << byte << " at " << at << " of " << length;
      }
}

TEST(SplitWords, LettersAndDigitsFormUpperCaseWords) {
  Strings ordered;
  SplitWords("Solar-powered cars, 2nd ed.", ordered);
  // Digits belong to words and may begin them, hence 2ND. Hyphen, comma and full stop only
  // separate.
  EXPECT_EQ(ordered, (Strings{"SOLAR", "POWERED", "CARS", "2ND", "ED"}));
  Strings accented;
  SplitWords("caf\xE9 CAF\xC9s", accented);
  // SplitWords does not fold: an accented letter counts as a separator, so the last S becomes a
  // word of its own. Text must be folded beforehand to keep such words whole.
  EXPECT_EQ(accented, (Strings{"CAF", "CAF", "S"}));
  // The set already has an entry, which must stay, as words are added to it. The two spellings of
  // "the" become one entry.
  std::set<std::string> sorted{"ZOO"};
  SplitWords("the cat and THE dog", sorted);
  EXPECT_EQ(sorted, (std::set<std::string>{"AND", "CAT", "DOG", "THE", "ZOO"}));
  Strings none;
  SplitWords(" -- ", none);
  EXPECT_TRUE(none.empty());
}

TEST(RemoveStopWords, DeletesExactMatchesOnly) {
  Strings words{"THE", "ART", "OF", "WAR", "of"};
  // The comparison is by exact case, so "of" stays. The empty entry, such as a blank line in a
  // list file gives, matches none of these words.
  RemoveStopWords(words, {"OF", "THE", ""});
  EXPECT_EQ(words, (Strings{"ART", "WAR", "of"}));
  std::set<std::string> sorted{"ART", "OF"};
  RemoveStopWords(sorted, {"OF"});
  EXPECT_EQ(sorted, std::set<std::string>{"ART"});
}

TEST(StripSuffix, FirstFittingSuffixLeavingThreeCharacters) {
  // The empty suffix fits every word and stands first, so it has to be passed over or HEATING
  // would never reach ING.
  const Strings suffixes{"", "ING", "S"};
  const std::pair<std::string, std::string> cases[] = {
      {"HEATING", "HEAT"}, {"KINGS", "KING"}, {"BUS", "BUS"},
      {"KING", "KING"},    {"BUSS", "BUS"},   {"", ""},
  };
  // BUS and KING stay whole because S would leave two characters and ING only one. BUSS loses its
  // S, since exactly three remain.
  for (const auto& [word, stem] : cases) EXPECT_EQ(StripSuffix(word, suffixes), stem) << word;
  // The order of the suffixes decides: S fits first and is cut, and the ING that is then at the
  // end stays.
  EXPECT_EQ(StripSuffix("HEATINGS", {"S", "ING"}), "HEATING");  // at most one
  EXPECT_EQ(StripSuffix("HEATING", {}), "HEATING");

  const Strings words{"CATS", "CAT", "DOGS"};
  Strings stems;
  StemWords(words, stems, {"S"});
  // A vector keeps one stem for each word in the order of the words, while the set below merges
  // the equal stems of CATS and CAT.
  EXPECT_EQ(stems, (Strings{"CAT", "CAT", "DOG"}));
  std::set<std::string> unique;
  StemWords(words, unique, {"S"});
  EXPECT_EQ(unique, (std::set<std::string>{"CAT", "DOG"}));
}

class ListFileTest : public ScratchDir {
 protected:
  // The base SetUp must come first, since dir_ is used right after it. The share folder is not
  // made here, so a test can search a folder that does not exist.
  void SetUp() override {
    ScratchDir::SetUp();
    saved_ = std::filesystem::current_path();
    std::filesystem::create_directories(dir_ / "work");
    std::filesystem::create_directories(dir_ / "bin");
    std::filesystem::current_path(dir_ / "work");
  }
  void TearDown() override {
    // The working folder belongs to the whole process, so it is put back before the base TearDown;
    // later tests would otherwise start in this test's folder.
    std::filesystem::current_path(saved_);
    ScratchDir::TearDown();
  }
  std::filesystem::path saved_;
};

TEST_F(ListFileTest, LinesEndWithCrLfLfOrCr) {
  // CR LF counts as one line end, not two. The blank line is kept as an empty string, and LAST is
  // read although no line end follows it.
  WriteFileBytes("list.txt", FromString("OF\r\nTHE\nAND\rA\r\n\r\nLAST"));
  Strings lines{"old"};
  EXPECT_TRUE(ReadListLines("list.txt", lines));
  EXPECT_EQ(lines, (Strings{"OF", "THE", "AND", "A", "", "LAST"}));
  WriteFileBytes("end.txt", FromString("ING\r\nS\r\n"));
  EXPECT_TRUE(ReadListLines("end.txt", lines));
  // The earlier lines are replaced, not added to, and the line end that closes the file does not
  // give another empty line.
  EXPECT_EQ(lines, (Strings{"ING", "S"}));
}

TEST_F(ListFileTest, WorkingFolderFirstThenTheProgramFolders) {
  const std::vector<std::filesystem::path> folders{dir_ / "bin", dir_ / "share"};
  Strings lines{"unchanged"};
  LoadListFile(lines, "stoplist.txt", folders);
  // A list that is not found leaves the old contents, so defaults set beforehand survive.
  EXPECT_EQ(lines, Strings{"unchanged"});  // nowhere: no message, no change

  std::filesystem::create_directories(dir_ / "share");
  WriteFileBytes(dir_ / "share" / "stoplist.txt", FromString("SHARED\n"));
  LoadListFile(lines, "stoplist.txt", folders);
  EXPECT_EQ(lines, Strings{"SHARED"});

  // Both program folders now have the file, and the one named first in the list wins.
  WriteFileBytes(dir_ / "bin" / "stoplist.txt", FromString("OF\nTHE\n"));
  LoadListFile(lines, "stoplist.txt", folders);
  EXPECT_EQ(lines, (Strings{"OF", "THE"}));

  // The bare name refers to the working folder, which comes before both program folders.
  WriteFileBytes("stoplist.txt", FromString("local"));  // not upper-cased
  LoadListFile(lines, "stoplist.txt", folders);
  EXPECT_EQ(lines, Strings{"local"});
}

}  // namespace
}  // namespace ravo::testing
