// Label compaction: each pass alone and all three together, word limits and separators.
#include "graphics/CompactLabel.h"

#include <gtest/gtest.h>

#include "graphics/GraphOptions.h"

namespace ravo::testing {
namespace {

struct TCompactCase {
  uint8_t flags;
  std::string text;
  std::string expected;
};

TEST(CompactLabelTest, Table) {
  constexpr uint8_t kOmit = kCompactOmit, kInitials = kCompactInitials;
  constexpr uint8_t kSpeed = kCompactSpeedwriting, kAll = kOmit | kInitials | kSpeed;
  const std::string letters25 = "ABCDEFGHIJKLMNOPQRSTUVWXY";
  const TCompactCase cases[] = {
      {0, "The Retrieval of Information", "The Retrieval of Information"},
      // The first THE takes the space after it, the second the space before it.
      {kOmit, "THE CAT AND THE HAT", "CAT AND HAT"},
      {kOmit, "IS", ""},
      {kOmit, "THE, CAT", " CAT"},
      {kOmit, "it was Them", ""},
      {kOmit, "ANT THEME", "ANT THEME"},
      {kInitials, "New York Times", "N Y T"},
      {kInitials, "NEW YORK", "NEW YORK"},
      // Output that begins with a space sorts before four spaces until a letter follows it.
      {kInitials, " New York", " New Y"},
      // é (0xE9 in code page 1252) is no ASCII letter: it ends the word "Caf".
      {kInitials, "Caf\xE9", "C\xE9"},
      {kInitials, "Ox Ahead", "Ox A"},
      {kSpeed, "INFORMATION", "INFRMTN"},
      {kSpeed, "SUCCESS", "SCS"},
      {kSpeed, "TABLE", "TABLE"},
      {kSpeed, "Lloyds", "Llyds"},
      // Letters are compared in upper case, so "BBb" is written once.
      {kSpeed, "ABBbey", "Aby"},
      {kSpeed, "Caf\xE9", "Caf\xE9"},
      {kSpeed, "ACCKQUIRE", "AKQR"},
      {kAll, "The Retrieval of Information", "R of I"},
      {kOmit, letters25, letters25.substr(0, 20)},
      {kSpeed, letters25 + " X", "ABCDFGHJKLMNPQRST X"},
  };
  for (const TCompactCase& c : cases) {
    EXPECT_EQ(CompactLabel(c.text, c.flags), c.expected)
        << "flags " << int{c.flags} << " on \"" << c.text << "\"";
  }
}

}  // namespace
}  // namespace ravo::testing
