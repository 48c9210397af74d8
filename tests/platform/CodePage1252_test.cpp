// Tests of the code page's upper casing.
#include <gtest/gtest.h>

#include "platform/CodePage1252.h"

namespace ravo {
namespace {

TEST(CodePage1252, UpperCaseFollowsTheCodePage) {
  EXPECT_EQ(UpperCase1252("abc xyz 09"), "ABC XYZ 09");
  EXPECT_EQ(UpperCase1252("\xE9\xE0\xFE\xF7\xFF\x9A\x9C\x9E\xDF\xB5"),
            "\xC9\xC0\xDE\xF7\x9F\x8A\x8C\x8E\xDF\xB5");  // division sign, sharp s, micro stay
  EXPECT_EQ(UpperCase1252("ALREADY"), "ALREADY");
}

}  // namespace
}  // namespace ravo
