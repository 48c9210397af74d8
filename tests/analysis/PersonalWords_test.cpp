// The personal word list of spell checking against a plain model, and its file as a user left it.
#include "analysis/PersonalWords.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "support/TestFiles.h"

namespace ravo::testing {
namespace {

using Strings = std::vector<std::string>;

std::string Contents(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class PersonalWordsTest : public ScratchDir {};

// Words of letters, digits, apostrophes, spaces and cp1252 letters, some with a byte the file
// cannot hold (tab, DEL, an undefined byte), with lengths around the 255-byte limit; the list is
// read back from its file now and then, as at the next start.
TEST_F(PersonalWordsTest, RandomAddsAndReloadsMatchAModel) {
  const std::string alphabet = std::string("aZ0' \xE9\x8A\x80\xFF") + "\t\x7F\x81";
  for (const unsigned seed : {1u, 2u, 3u, 4u}) {
    const std::string path = Path("seed" + std::to_string(seed) + "/Ravo32/words.txt");
    std::mt19937 random(seed);
    TPersonalWords list(path);
    Strings stored;  // the model: what the file must give back, in order
    Strings known;   // what the list knows in this run
    std::set<std::string> seen;
    for (int step = 0; step < 300; ++step) {
      if (random() % 40 == 0) {
        list = TPersonalWords(path);
        known = stored;
        seen = std::set<std::string>(stored.begin(), stored.end());
      }
      const std::size_t lengths[] = {1, 2, 5, 254, 255, 256};
      const std::size_t length = random() % 2 ? random() % 6 + 1 : lengths[random() % 6];
      std::string word;
      // Mostly the plain letters, so that words repeat; the rest of the alphabet now and then.
      for (std::size_t i = 0; i < length; ++i)
        word += alphabet[random() % 4 ? random() % 2 : random() % alphabet.size()];
      const bool storable = length <= 255 && word.find_first_of("\t\x7F\x81") == std::string::npos;
      ASSERT_TRUE(list.Add(word));
      if (seen.insert(word).second) {
        known.push_back(word);
        if (storable) stored.push_back(word);
      }
      ASSERT_EQ(list.Words(), known) << seed << " " << step;
    }
    EXPECT_EQ(TPersonalWords(path).Words(), stored) << seed;
    EXPECT_GT(stored.size(), 20u) << seed;
  }
}

TEST_F(PersonalWordsTest, LinesThatAreNoWordsAreSkippedAndWrittenBackAsTheyWere) {
  const std::string path = Path("words.txt");
  const std::string original = "caf\xC3\xA9\r\n\xFF\xFE\n\xCE\x91\xCE\xBB\r\rdup\ndup\r\n" +
                               std::string(256, 'a') + "\nlast";
  std::ofstream(path, std::ios::binary) << original;
  TPersonalWords list(path);
  EXPECT_EQ(list.Words(), (Strings{"caf\xE9", "dup", "last"}));
  ASSERT_TRUE(list.Add("caf\xE9"));
  EXPECT_EQ(Contents(path), original) << "a known word writes nothing";
  ASSERT_TRUE(list.Add("na\xEFve"));
  EXPECT_EQ(Contents(path), "caf\xC3\xA9\r\n\xFF\xFE\r\n\xCE\x91\xCE\xBB\r\n\r\ndup\r\ndup\r\n" +
                                std::string(256, 'a') + "\r\nlast\r\nna\xC3\xAFve\r\n");
  EXPECT_EQ(TPersonalWords(path).Words(), (Strings{"caf\xE9", "dup", "last", "na\xEFve"}));
}

TEST_F(PersonalWordsTest, AFileThatCannotBeReadIsNeverWrittenOver) {
  const std::string path = Path("words.txt");
  std::filesystem::create_directory(path);
  TPersonalWords list(path);
  EXPECT_TRUE(list.Words().empty());
  EXPECT_FALSE(list.Add("word"));
  EXPECT_EQ(list.Words(), Strings{"word"}) << "kept for the run";
  EXPECT_TRUE(std::filesystem::is_directory(path));

  TPersonalWords runOnly("");
  EXPECT_TRUE(runOnly.Add("word"));
  EXPECT_EQ(runOnly.Words(), Strings{"word"});
}

}  // namespace
}  // namespace ravo::testing
