// Tests of the term clipboard's list: case-insensitive order and presence, pasting lines, copying.
#include "ui/ClipListLogic.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ravo {
namespace {

using Strings = std::vector<std::string>;

// Reduces a comparison result to -1, 0 or 1, because only its sign is compared. For 7 this gives 1
// - 0 = 1, for -3 it gives 0 - 1 = -1.
int Sign(int value) {
  return (value > 0) - (value < 0);
}

TEST(CompareIgnoringCase, OrdersByCapitalsThenLength) {
  const struct {
    std::string a, b;
    int sign;
  } cases[] = {
      {"alpha", "ALPHA", 0}, {"Alpha", "beta", -1}, {"ZEBRA", "apple", 1},
      {"AB", "ab c", -1},    {"", "a", -1},         {"\xE9tude", "\xC9TUDE", 0},
      {"\x9A", "\x8A", 0},   {"\xFF", "\x9F", 0},   {"\xF7", "\xD7", 1},
      {"Z", "\xE0", -1},  // accented letters come after the ASCII ones
  };
  // Each pair is compared both ways round, so the order must be consistent. The bytes FF and 9F
  // are one letter in Windows-1252 and compare equal, while F7 and D7 are the division and
  // multiplication signs, not a case pair, and stay apart.
  for (const auto& c : cases) {
    EXPECT_EQ(Sign(CompareIgnoringCase(c.a, c.b)), c.sign) << c.a << " / " << c.b;
    EXPECT_EQ(Sign(CompareIgnoringCase(c.b, c.a)), -c.sign) << c.b << " / " << c.a;
  }
}

TEST(TClipList, AddKeepsItemsSortedIgnoringCaseWithEqualsInArrivalOrder) {
  TClipList list;
  EXPECT_EQ(list.Add("beta"), 0u);
  EXPECT_EQ(list.Add("ALPHA"), 0u);
  EXPECT_EQ(list.Add("Gamma"), 2u);
  // Add returns the index of the new item. The list is ALPHA, beta, Gamma here, and alpha goes
  // behind its equal, at 1.
  EXPECT_EQ(list.Add("alpha"), 1u);
  EXPECT_EQ(list.Items(), (Strings{"ALPHA", "alpha", "beta", "Gamma"}));
}

TEST(TClipList, AddUnlessPresentRefusesEmptyTextAndAnyCaseOfAListedItem) {
  TClipList list;
  EXPECT_EQ(list.AddUnlessPresent("Heat"), 0u);
  // Index 0 is a valid result, so a refusal is reported as nullopt.
  EXPECT_EQ(list.AddUnlessPresent("HEAT"), std::nullopt);
  EXPECT_EQ(list.AddUnlessPresent(""), std::nullopt);
  EXPECT_EQ(list.AddUnlessPresent("COLD"), 0u);
  EXPECT_TRUE(list.ContainsIgnoringCase("heat"));
  // Presence means the whole item; a beginning such as HEA does not count.
  EXPECT_FALSE(list.ContainsIgnoringCase("HEA"));
  EXPECT_EQ(list.Items(), (Strings{"COLD", "Heat"}));

  list.Delete(0);
  EXPECT_EQ(list.Items(), (Strings{"Heat"}));
}

TEST(TClipList, ReplaceWithLinesSplitsAtEveryLineEndAndStopsAtAZeroByte) {
  const struct {
    std::string text;
    Strings items;
  } cases[] = {
      {"ALPHA\r\n\r\nbeta", {"", "ALPHA", "beta"}},
      {"c\nb\ra", {"a", "b", "c"}},
      {"A\r\n", {"A"}},
      {"\r\n", {""}},
      {"\n\r", {"", ""}},
      {"", {}},
      {std::string("B\0A", 3), {"B"}},
      {"x\r\n\r\n", {"", "x"}},
  };
  // CR LF counts as one line end but LF CR as two, so "\n\r" gives two empty items. A final line
  // end adds no item, and the results are sorted, not kept in text order. The zero-byte case
  // passes its length, since the literal would otherwise stop at B.
  for (const auto& c : cases) {
    TClipList list;
    // The earlier item shows that the lines replace the list and are not added to it.
    list.Add("OLD");
    list.ReplaceWithLines(c.text);
    EXPECT_EQ(list.Items(), c.items) << testing::PrintToString(c.text);
  }
}

TEST(TClipList, AllTextEndsEveryItemWithCrLf) {
  TClipList list;
  EXPECT_EQ(list.AllText(), "");
  list.ReplaceWithLines("b\n\na");
  // The sorted items are the empty one, a and b, each followed by CR LF.
  EXPECT_EQ(list.AllText(), "\r\na\r\nb\r\n");
}

}  // namespace
}  // namespace ravo
