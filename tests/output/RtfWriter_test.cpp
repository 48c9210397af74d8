// The RTF writer on what a display is made of: runs of tabs, breaks, and documents many times
// the size of its buffer.
#include <random>

#include "output/DocumentWriters.h"
#include "output/OutputFixture.h"
#include "output/RtfReader.h"

namespace ravo::testing {
namespace {

constexpr std::string_view kHeader =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}\r\n"
    "\\viewkind4\\uc1\\f0\\fs16 \\pard ";

TEST(RtfWriter, ATabBeforeABackslashEndsWithoutItsSpace) {
  const struct {
    std::string_view text, rtf;
  } cases[] = {
      {"\t\t\tBT\tX\r\n", "\\tab\\tab\\tab BT\\tab X\\par\r\n"},
      {"A\t\r\n\t", "A\\tab\\par\r\n\\tab "},
      {"\t\\\t{\t\xE9\t}", "\\tab\\\\\\tab\\{\\tab\\'e9\\tab\\}"},
      {"\t \t-\t1", "\\tab  \\tab -\\tab 1"},
  };
  for (const auto& c : cases) {
    TRichDocument document;
    document.Append(c.text);
    EXPECT_EQ(RtfText(document), std::string(kHeader) + std::string(c.rtf) + "\r\n}\r\n") << c.text;
    EXPECT_EQ(ReadRtf(RtfText(document)), document) << c.text;
  }
}

// A document of lines of tabs, letters, escapes and bytes from 0x80, far more than the writer
// holds at once, so that every kind of byte meets a full buffer; `styled` adds changes of style
// and of tab stops.
TRichDocument LargeDocument(uint64_t seed, bool styled) {
  std::mt19937_64 random(seed);
  TRichDocument document;
  document.SetTabStops({0, 15, 30});
  while (document.Text().size() < 1500000) {
    const uint64_t kind = random() % 20;
    if (kind == 0 && styled) {
      document.SetStyle(static_cast<TRunStyle>(random() % 3));
    } else if (kind == 1 && styled) {
      document.SetTabStops({static_cast<int>(random() % 4 * 15)});
    } else {
      std::string line(random() % 5, '\t');
      for (uint64_t n = random() % 12; n > 0; --n) {
        const uint64_t pick = random() % 16;
        line += pick == 0   ? static_cast<char>(0x80 + random() % 128)
                : pick == 1 ? "\\{}"[random() % 3]
                : pick < 4  ? '\t'
                            : static_cast<char>('A' + random() % 26);
      }
      document.Append(line + (random() % 4 == 0 ? "" : "\r\n"));
    }
  }
  return document;
}

TEST(RtfWriter, LargeDocumentsComeBackWhole) {
  for (uint64_t seed = 1; seed <= 4; ++seed) {
    const bool styled = seed % 2 == 1;
    const TRichDocument document = LargeDocument(seed, styled);
    std::string pieces;
    size_t count = 0;
    WriteRtf(document, [&](std::string_view bytes) {
      pieces.append(bytes);
      ++count;
    });
    EXPECT_GT(count, 4u) << seed;
    EXPECT_EQ(pieces, RtfText(document)) << seed;
    EXPECT_TRUE(ReadRtf(pieces) == document) << seed;
    // In normal text, where the buffer was handed on makes no difference: no tab keeps its
    // space before a backslash.
    if (!styled) {
      EXPECT_EQ(pieces.find("\\tab \\"), std::string::npos) << seed;
    }
  }
}

}  // namespace
}  // namespace ravo::testing
