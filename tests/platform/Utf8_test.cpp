// Tests of the UTF-8 decoder's refusals and of the encoder at each sequence length's bounds.
#include "platform/Utf8.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace ravo {
namespace {

TEST(Utf8, EveryLengthRoundTripsAtItsBounds) {
  for (const char32_t character :
       {0x00, 0x7F, 0x80, 0x7FF, 0x800, 0xD7FF, 0xE000, 0xFFFF, 0x10000, 0x10FFFF}) {
    std::string text;
    AppendUtf8(text, character);
    EXPECT_EQ(DecodeUtf8(text), std::u32string(1, character))
        << std::hex << static_cast<unsigned>(character);
  }
  EXPECT_EQ(DecodeUtf8("Aé€😀"), std::u32string(U"Aé€😀"));
  EXPECT_EQ(DecodeUtf8(""), std::u32string());
}

TEST(Utf8, MalformedTextIsRefused) {
  for (const char* bytes : {
           "\x80",              // a continuation byte alone
           "\xC9t\xC9",         // cp1252 bytes
           "\xC3",              // cut short
           "\xE2\x82",          // cut short
           "\xC0\x80",          // overlong zero
           "\xE0\x80\xAF",      // overlong "/"
           "\xED\xA0\x80",      // a surrogate
           "\xF4\x90\x80\x80",  // past U+10FFFF
           "\xF8\x88\x80\x80\x80",
           "\xC3\x28",  // a lead byte without its continuation
       }) {
    EXPECT_EQ(DecodeUtf8(bytes), std::nullopt) << bytes;
  }
}

}  // namespace
}  // namespace ravo
