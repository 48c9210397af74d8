// Tests of the browsing computations: page size, scroll mapping both ways, term display, keys.
#include "ui/TermsBrowsing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ravo {
namespace {

using namespace std::string_literals;

// The cases fit 14 pixels a row, rounded down: 196 / 14 gives 14 rows, 195 gives 13, and 13 pixels
// hold none. A negative height counts as no rows.
TEST(TermsBrowsing, PageSizeCountsWholeRowsWithTheirSeparatingPixel) {
  const struct {
    int height;
    int rows;
  } cases[] = {{198, 14}, {197, 14}, {196, 14}, {195, 13}, {14, 1}, {13, 0}, {0, 0}, {-5, 0}};
  for (const auto& c : cases) EXPECT_EQ(TermsPageSize(c.height), c.rows) << c.height;
}

// The cases fit 64 steps for each letter from A, plus the second byte counted from the space,
// scaled from 26 * 64 = 1664 to 100 and rounded down. For "MA" that is 12 * 64 + 33 = 801, and 801
// * 100 / 1664 gives 48.
TEST(TermsBrowsing, ScrollPositionOfATermFollowsItsFirstTwoLetters) {
  const struct {
    std::string term;
    int position;
  } cases[] = {
      {"A", 0},   {"B", 3},      {"M", 46},   {"MA", 48}, {"Z", 96},
      {"ZZ", 99}, {"", 0},       {"1984", 0}, {":", 0},   {"\xC9TAT", 99},  // past Z: clamped
      {"A ", 0},  {"Z\xFF", 99},
  };
  for (const auto& c : cases) EXPECT_EQ(ScrollPosOfTerm(c.term), c.position) << c.term;
  // Another range scales the same 1664 steps.
  EXPECT_EQ(ScrollPosOfTerm("N", 0, 1664), 13 * 64);
}

// The same scale backwards: position 4 is 4 * 1664 / 100 = 66 steps, that is one letter of 64 and
// 2 more, so B followed by the byte 2 above the space, a quotation mark.
TEST(TermsBrowsing, ThumbPositionGivesTheTwoByteKeyItStandsFor) {
  const struct {
    int position;
    std::string key;
  } cases[] = {{0, "A "}, {1, "A0"}, {50, "N "}, {99, "ZO"}, {100, "[ "}, {4, "B\""}};
  for (const auto& c : cases) EXPECT_EQ(KeyOfThumbPosition(c.position), c.key) << c.position;
  // Going there and back lands on the same position for the letters' own keys.
  for (int p = 0; p < 100; ++p) {
    const int back = ScrollPosOfTerm(KeyOfThumbPosition(p));
    // Both directions round down, so one position can be lost: 1 gives "A0", 16 steps, and 16 *
    // 100 / 1664 is 0 again.
    EXPECT_TRUE(back == p || back == p - 1) << p << " came back as " << back;
  }
}

// The list item keeps the zero byte and gets a 1 after it, whereas the shown text has the 1 in
// place of the zero. The s suffix keeps embedded zeros in the literals.
TEST(TermsBrowsing, AFinalZeroByteIsShownAsAByteOne) {
  const struct {
    std::string term;
    std::string item;
    std::string shown;
  } cases[] = {
      {"WORD", "WORD", "WORD"},
      {"WORD\0"s, "WORD\0\x01"s, "WORD\x01"},
      {"", "", ""},
      {"\0"s, "\0\x01"s, "\x01"},
      {"A\0B"s, "A\0B"s, "A\0B"s},  // only a last byte counts
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ListItemText(c.term), c.item);
    EXPECT_EQ(ShownText(c.term), c.shown);
  }
}

TEST(TermsBrowsing, SelectionIsTheFirstTermNotLessThanTheKeyAndNeverPastTheLast) {
  // The page must be in ascending order. BANANAS falls after BANANA and so selects CHERRY, while
  // ZZZ, beyond all terms, stays on the last index, 2.
  const std::vector<std::string> page = {"APPLE", "BANANA", "CHERRY"};
  const struct {
    std::string key;
    int index;
  } cases[] = {{" ", 0}, {"APPLE", 0}, {"B", 1}, {"BANANA", 1}, {"BANANAS", 2}, {"ZZZ", 2}};
  for (const auto& c : cases) EXPECT_EQ(FirstIndexNotLess(page, c.key), c.index) << c.key;
  // An empty page has no row to select, which -1 tells the caller.
  EXPECT_EQ(FirstIndexNotLess({}, "A"), -1);
  EXPECT_EQ(FirstIndexNotLess({"\xC9TAT"}, "Z"), 0);  // bytes compare unsigned
}

TEST(TermsBrowsing, SeekKeyIsUpperCaseCutAt240AndNeverBelowASpace) {
  EXPECT_EQ(SeekKey(""), " ");
  EXPECT_EQ(SeekKey("\x01"), " ");
  EXPECT_EQ(SeekKey(" "), " ");
  EXPECT_EQ(SeekKey("ca"), "CA");
  EXPECT_EQ(SeekKey("caf\xE9"), "CAF\xC9");
  EXPECT_EQ(SeekKey(std::string(300, 'q')), std::string(240, 'Q'));
}

// A heading ending in a zero byte matches an edit that ends in byte 1, since that is how ShownText
// displays it; the same edit does not match plain WORD.
TEST(TermsBrowsing, GridStaysVisibleOnlyWhileTheEditShowsTheHeading) {
  const struct {
    std::string edit;
    std::string head;
    bool visible;
  } cases[] = {
      {"CATS", "CATS", true},
      {"CAT", "CATS", false},
      {"", "", true},
      {"X", "", false},
      {"WORD\x01", "WORD\0"s, true},
      {"WORD\0"s, "WORD\0"s, true},
      {"WORD\x01", "WORD", false},
      {"WORD", "WORD\0"s, false},
  };
  for (const auto& c : cases) EXPECT_EQ(GridVisibleFor(c.edit, c.head), c.visible) << c.edit;
}

// List order decides: B gives bt with linktype 1, although BROADER follows with 9. Case is
// ignored, the empty mnemonic matches no letter here, and 0 means that none was found.
TEST(TermsBrowsing, ALetterPicksTheFirstLinktypeWhoseMnemonicBeginsWithIt) {
  const TStringPairList linktypes = {
      {"", {7, 0}}, {"bt", {1, 2}}, {"NT", {2, 1}}, {"BROADER", {9, 0}}, {"N0", {0, 0}}};
  const struct {
    char letter;
    int linktype;
  } cases[] = {{'B', 1}, {'b', 1}, {'N', 2}, {'R', 0}, {'Z', 0}};
  for (const auto& c : cases) EXPECT_EQ(LinktypeOfLetter(linktypes, c.letter), c.linktype);
}

// 255 is the greatest length that a single length byte can hold; longer text is cut, shorter text
// is unchanged.
TEST(TermsBrowsing, ShortStringsKeep255Bytes) {
  EXPECT_EQ(ShortString(std::string(300, 'x')).size(), 255u);
  EXPECT_EQ(ShortString("abc"), "abc");
}

}  // namespace
}  // namespace ravo
