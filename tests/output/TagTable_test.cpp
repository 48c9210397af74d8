// TTagTable and TTagMemo: lookup without regard to case, new tags numbered as met, and the memo
// giving what the table gives.
#include "output/TagTable.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace ravo::testing {
namespace {

TEST(TagTable, CaseIsIgnoredAndNewTagsAreNumberedAsMet) {
  TTagTable table({{"NT", {5, 4}}, {"BT", {4, 5}}, {"nt", {9, 0}}}, 7);
  EXPECT_EQ(table.Take("nt").First, 5);   // the first entry of the text
  EXPECT_EQ(table.Take("HN").First, 10);  // after the highest, 9
  EXPECT_EQ(table.Take("Hn").First, 10);
  EXPECT_EQ(table.Take("CN").First, 11);
  EXPECT_EQ(table.Linktypes().back().Text, "CN");
}

// Random texts of 1 to 12 bytes, in every case and with 0 bytes inside and at the end (so that
// "A" and "A\0" are told apart), through a memo and through a plain table: the same answers, the
// same table afterwards. The texts sit in a buffer with room after them, as lines do.
TEST(TagMemo, GivesWhatTheTableGives) {
  std::mt19937 random(11);
  const std::string letters("aAbBzZ\0 ", 8);
  TTagTable memoTable = InitialTgmTags();
  TTagTable plainTable = InitialTgmTags();
  TTagMemo memo;
  for (int round = 0; round < 20000; ++round) {
    std::string buffer(12 + 16, 'x');
    const size_t length = 1 + random() % (random() % 4 == 0 ? 12 : 3);
    for (size_t i = 0; i < length; ++i) buffer[i] = letters[random() % letters.size()];
    const std::string_view text(buffer.data(), length);
    const TNumPair expected = plainTable.Take(text);
    const TNumPair got = memo.Take(memoTable, text);
    ASSERT_EQ(got.First, expected.First) << round;
    ASSERT_EQ(got.Second, expected.Second) << round;
  }
  ASSERT_EQ(memoTable.Linktypes().size(), plainTable.Linktypes().size());
  for (size_t i = 0; i < plainTable.Linktypes().size(); ++i)
    EXPECT_EQ(memoTable.Linktypes()[i].Text, plainTable.Linktypes()[i].Text);
}

}  // namespace
}  // namespace ravo::testing
