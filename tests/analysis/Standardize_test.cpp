// Standardization and term suggestion: the worked examples, the window, separators, line ends.
#include "analysis/Standardize.h"

#include <gtest/gtest.h>

#include "AnalysisFixture.h"
#include "analysis/ThresholdPrompts.h"

namespace ravo::testing {
namespace {

// The links cover one replacement, two for one term, phrases at and beyond the window, and a term
// starting with a digit.
class StandardizeTest : public AnalysisTest {
 protected:
  // USE gets weight 100, above the default threshold of 95; THE, LUMIX and LUMIA have no USE link
  // and must come out unchanged.
  void SetUp() override {
    AnalysisTest::SetUp();
    th_->SetWeight(kUSE, 100);
    Link(kUSE, "CAT", "FELINE");
    Link(kUSE, "CAR", "AUTOMOBILE");
    Link(kUSE, "CAR", "VEHICLE");
    Link(kUSE, "INFORMATION RETRIEVAL", "IR");
    Link(kUSE, "A B C D E F G", "SEVEN");
    Link(kUSE, "A B C D E F G H", "EIGHT");
    Link(kUSE, "4WD", "FOUR WHEEL DRIVE");
    th_->AddTerm("THE");
    Link(kUSE, "LUMI", "LIGHT");
    th_->AddTerm("LUMIX");
    th_->AddTerm("LUMIA");
  }
  std::string Standardize(const std::string& text, int threshold = 95) {
    return StandardizeText(*th_, text, threshold);
  }
};

// A plural "s" and a leading capital carry over to the replacement, but full capitals do not:
// "CAT" gives "Feline". CAR has two USE links, and both terms are written without a separator.
// Where no phrase starts, as at "x", the window moves on one word.
TEST_F(StandardizeTest, WorkedExamples) {
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {
      {"The cats sat.", "The felines sat."},
      {"Cats sat", "Felines sat"},
      {"car", "automobilevehicle"},
      {"  Cats", "  Felines"},
      {"", ""},
      {"...!", "...!"},
      {"Information retrieval, cats", "Ir, felines"},
      {"a b c d e f g h", "seven h"},  // eight words never fit the window of 7
      {"x a b c d e f g", "x seven"},
      {"4wd or 4 wd", "four wheel drive or 4 wd"},
      {"cat\r\ncar\tCAT\n", "feline\r\nautomobilevehicle\tFeline\n"},
      {"caf\xE9 cat\xE9"
       "cat",
       "caf\xE9 feline\xE9"
       "feline"},  // é separates words
      {"catalogue category", "catalogue category"},
      {"lumi\xE8s lumix", "light\xE8s lumix"},  // bytes above 127 sort above every letter
  };
  for (const auto& c : cases) EXPECT_EQ(Standardize(c.text), c.expected) << c.text;
}

// The threshold is inclusive: weight 95 standardizes at 95, weight 94 does not.
TEST_F(StandardizeTest, ThresholdAndPluralsSwitch) {
  th_->SetWeight(kUSE, 95);
  EXPECT_EQ(Standardize("cat"), "feline");
  th_->SetWeight(kUSE, 94);
  EXPECT_EQ(Standardize("cat"), "cat");
  // The whole threshold counts: 300 lets nothing standardize, and 256 is not 0.
  th_->SetWeight(kUSE, 100);
  EXPECT_EQ(Standardize("cat", 300), "cat");
  // Cut down to one byte, 256 would become 0 and let the weight of 100 pass.
  EXPECT_EQ(Standardize("cat", 256), "cat");
  // With plurals kept separate, "cats" no longer finds CAT, while the exact "cat" still does.
  th_->PluralsSeparately = 1;
  EXPECT_EQ(Standardize("cats cat"), "cats feline");
}

// Blanks are trimmed, values below 1 fall back to the default of 95, and large ones are not
// capped.
TEST_F(StandardizeTest, ThresholdPrompt) {
  const struct {
    const char* typed;
    int expected;
  } cases[] = {{"50", 50}, {" 7 ", 7}, {"0", 95}, {"-3", 95}, {"300", 300}, {"x", 95}, {"", 95}};
  for (const auto& c : cases) {
    // Clearing in each round leaves only the last case's message, for the empty input, to be
    // checked after the loop.
    prompter_.Calls.clear();
    prompter_.InputNext(c.typed);
    EXPECT_EQ(PromptThreshold(prompter_, kStandardizationThresholdCaption, 95), c.expected)
        << c.typed;
  }
  EXPECT_EQ(prompter_.Messages(), Strings({"message Error||'' is not a valid integer value|OK"}));
  // No input is queued here, which the prompter treats as a cancel.
  EXPECT_EQ(PromptThreshold(prompter_, kStandardizationThresholdCaption, 95), 95);  // cancelled
}

// The longest phrase is taken from each starting word: "information" gives the three-word term,
// not INFORMATION RETRIEVAL, and "retrieval" then counts on its own. TV and TELLY are tallied
// under the term they both lead to.
TEST_F(StandardizeTest, SuggestTermsTalliesLongestPhrases) {
  lists_.SuffixList = {"S"};
  lists_.StopList = {"the"};
  th_->AddTerm("INFORMATION RETRIEVAL SYSTEM");
  th_->AddTerm("RETRIEVAL");
  Link(kUSE, "TV", "TELEVISION");
  Link(kUSE, "TELLY", "TELEVISION");
  th_->AddTerm("THE CAT");
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {
      {"information retrieval systems", "INFORMATION RETRIEVAL SYSTEM\t1\r\nRETRIEVAL\t1\r\n"},
      {"tv and telly", "TELEVISION\t2\r\n"},
      {"the cat", "FELINE\t1\r\n"},  // THE is a stop word, so THE CAT is never tried
      {"", ""},
      {"... ,", ""},
  };
  for (const auto& c : cases) {
    prompter_.Calls.clear();
    EXPECT_EQ(SuggestTerms(*th_, c.text, 95, prompter_), c.expected) << c.text;
    // The progress window is shown and hidden even for empty text.
    EXPECT_EQ(prompter_.Calls.front(), "progress show 100");
    EXPECT_EQ(prompter_.Calls.back(), "progress hide");
  }
}

}  // namespace
}  // namespace ravo::testing
