// Tests of the code page's upper casing and of finding and naming a character it cannot hold.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/CodePage1252.h"

namespace ravo {
namespace {

TEST(CodePage1252, UpperCaseFollowsTheCodePage) {
  EXPECT_EQ(UpperCase1252("abc xyz 09"), "ABC XYZ 09");
  EXPECT_EQ(UpperCase1252("\xE9\xE0\xFE\xF7\xFF\x9A\x9C\x9E\xDF\xB5"),
            "\xC9\xC0\xDE\xF7\x9F\x8A\x8C\x8E\xDF\xB5");  // division sign, sharp s, micro stay
  EXPECT_EQ(UpperCase1252("ALREADY"), "ALREADY");
}

TEST(CodePage1252, TheFirstCharacterItCannotHoldIsFoundAndNamed) {
  const struct {
    std::u32string text;
    std::optional<char32_t> refused;
    std::string shown;  // as the message shows it, with its number
  } cases[] = {
      {U"ΑΘΗΝΑ", U'Α', "Α (U+0391)"},
      {U"ÉΣΠ", U'Σ', "Σ (U+03A3)"},  // the first, after an accent that passes
      {U"TEA 中文", U'中', "中 (U+4E2D)"},
      {U"TEA😀", U'😀', "😀 (U+1F600)"},
      {U"\U0010FFFF", U'\U0010FFFF', "\U0010FFFF (U+10FFFF)"},  // six digits at the most
      {U"Ω", U'Ω', "Ω (U+03A9)"},
      // the code page's own characters, the undefined bytes' C1 controls and "?" itself
      {U"CAFÉ", std::nullopt, ""},
      {U"Œuvre – “naïve” ™ € ½ ÿ Ÿ š ‰", std::nullopt, ""},
      {U"\u0081\u008D\u008F\u0090\u009D", std::nullopt, ""},
      {std::u32string(U"\0\x1F\x7F?", 4), std::nullopt, ""},
      {U"", std::nullopt, ""},
      // the other C1 controls have no byte, and a surrogate is no character: shown as U+FFFD
      {U"A\u0080", U'\u0080', "\uFFFD (U+0080)"},
      {U"\u009F", U'\u009F', "\uFFFD (U+009F)"},
      {std::u32string(1, char32_t{0xD800}), char32_t{0xD800}, "\uFFFD (U+D800)"},
      {U"\uFFFD", U'\uFFFD', "\uFFFD (U+FFFD)"},
  };
  for (const auto& c : cases) {
    const std::optional<char32_t> refused = FirstUnstorable(c.text);
    EXPECT_EQ(refused, c.refused) << c.shown;
    if (refused) {
      EXPECT_EQ(UnstorableMessage(*refused),
                "The text holds a character that a thesaurus cannot store: " + c.shown);
    }
  }
}

}  // namespace
}  // namespace ravo
