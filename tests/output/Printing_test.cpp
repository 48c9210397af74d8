// Printing onto a surface with fixed metrics: bytes as wide as the points (one more in bold),
// lines twice the points high.
#include "output/Printing.h"
#include "output/OutputFixture.h"
#include "output/RecordingSurface.h"

namespace ravo::testing {
namespace {

constexpr const char* kHeader = " F 22.12.2026 10:00:00";

class PrintingTest : public OutputTest {
 protected:
  Strings Print(TThesaur& th, int width, int height, const TPrintOptions& options = {}) {
    TRecordingSurface surface(width, height);
    PrintThesaurus(th, options, prompter_, surface, "22.12.2026", "10:00:00");
    return surface.Calls;
  }
  static void Format(TThesaur& th, int levels, std::initializer_list<int> followed) {
    th.FormatName = "F";
    th.Levels = static_cast<uint8_t>(levels);
    for (const int linktype : followed) th.Followed.Add(linktype);
  }
  static TPrintOptions Margins(int left, int top, int right, int bottom) {
    TPrintOptions options;
    options.LeftMargin = left;
    options.TopMargin = top;
    options.RightMargin = right;
    options.BottomMargin = bottom;
    return options;
  }
};

TEST_F(PrintingTest, LaysOutTheWorkedExampleWithinTheMargins) {
  auto th = OpenFixture();
  Link(*th, {{"ANIMALS", 5, "CATS"}, {"ANIMALS", 5, "DOGS"}, {"ANIMALS", 6, "PETS"}});
  Format(*th, 1, {5, 6});
  prompter_.Calls.clear();
  // Margins 15, 8, 10, 8 of a 1000 x 1000 page: left 151, top 81, right 900, bottom 920. The
  // reference rows are 11 point (w 11): mnemonics at 12w - 5w + 151, targets at 14w + 151.
  EXPECT_EQ(Print(*th, 1000, 1000),
            (Strings{"begin", std::string("151 81 10 Thesaurus") + kHeader, "151 121 12b ANIMALS",
                     "228 145 11i NT", "305 145 11 CATS", "305 167 11 DOGS", "228 189 11i RT",
                     "305 189 11 PETS", "151 211 12b CATS", "151 235 12b DOGS", "151 259 12b PETS",
                     "228 283 11i RT", "305 283 11 ANIMALS", "end"}));
  EXPECT_EQ(prompter_.Calls.front(), "progress show 27");
}

TEST_F(PrintingTest, ComputesTheMarginsAndPrintsNothingWithoutRoom) {
  const struct {
    TPrintOptions Options;
    TPrintMargins Margins;
  } kCases[] = {{Margins(0, 0, 0, 0), {1, 1, 1000, 800}},
                {TPrintOptions(), {151, 65, 900, 736}},
                {Margins(50, 8, 50, 8), {501, 65, 500, 736}},
                {Margins(10, 50, 10, 50), {101, 401, 900, 400}}};
  for (const auto& c : kCases) {
    const TPrintMargins margins = PrintMargins(c.Options, 1000, 800);
    EXPECT_EQ((std::vector<int>{margins.Left, margins.Top, margins.Right, margins.Bottom}),
              (std::vector<int>{c.Margins.Left, c.Margins.Top, c.Margins.Right, c.Margins.Bottom}));
  }
  auto th = OpenFixture();
  th->AddTerm("ANIMALS");
  EXPECT_EQ(Print(*th, 1000, 800, Margins(0, 0, 0, 0))[1], "1 1 10 Thesaurus  22.12.2026 10:00:00");
  EXPECT_EQ(Print(*th, 1000, 800, Margins(50, 8, 50, 8)), (Strings{"begin", "end"}));
  EXPECT_EQ(Print(*th, 1000, 800, Margins(10, 50, 10, 50)), (Strings{"begin", "end"}));
}

TEST_F(PrintingTest, StartsANewPageBeforeAHeadingOrANoteThatWouldCrossTheBottom) {
  // Margins 0 of a 1000 x 200 page: the header at 1, entries from 41, the bottom at 200.
  const std::string header = std::string("1 1 10 Thesaurus") + kHeader;
  auto th = OpenFixture();
  for (const char* term : {"T1", "T2", "T3", "T4", "T5", "T6", "T7", "T8"}) th->AddTerm(term);
  Format(*th, 1, {9});
  EXPECT_EQ(Print(*th, 1000, 200, Margins(0, 0, 0, 0)),
            (Strings{"begin", header, "1 41 12b T1", "1 65 12b T2", "1 89 12b T3", "1 113 12b T4",
                     "1 137 12b T5", "1 161 12b T6", "page", header, "1 41 12b T7", "1 65 12b T8",
                     "end"}));

  // A note of four lines (76 bytes of 11 points a line from 14w + 1 = 155) below T5.
  const std::string note =
      std::string(75, 'N') + " " + std::string(75, 'O') + " " + std::string(75, 'P') + " QQ";
  th->SetLink(9, "T5", note);
  const Strings calls = Print(*th, 1000, 200, Margins(0, 0, 0, 0));
  EXPECT_EQ(Strings(calls.begin() + 6, calls.end()),
            (Strings{"1 137 12b T5", "78 161 11i SN", "page", header,
                     "155 41 11 " + std::string(75, 'N'), "155 63 11 " + std::string(75, 'O'),
                     "155 85 11 " + std::string(75, 'P'), "155 107 11 QQ", "1 129 12b T6",
                     "1 153 12b T7", "page", header, "1 41 12b T8", "end"}));
}

TEST_F(PrintingTest, AnEntryTallerThanThePageLeavesNoPageWithOnlyItsHeader) {
  // Margins 0 of a 1000 x 80 page: below the header there is room for one heading line of 24.
  auto th = OpenFixture();
  th->AddTerm(std::string(150, 'W'));  // two lines of 76 bold bytes
  th->AddTerm("X");
  const std::string header = std::string("1 1 10 Thesaurus") + "  22.12.2026 10:00:00";
  EXPECT_EQ(Print(*th, 1000, 80, Margins(0, 0, 0, 0)),
            (Strings{"begin", header, "1 41 12b " + std::string(76, 'W'),
                     "1 65 12b " + std::string(74, 'W'), "page", header, "1 41 12b X", "end"}));
}

TEST_F(PrintingTest, ALongMnemonicPushesTheTargetOntoTheNextLine) {
  auto th = OpenFixture();
  th->SetMnemonic(5, "NARROWER");
  Link(*th, {{"ANIMALS", 5, "CATS"}, {"ANIMALS", 6, "PETS"}});
  Format(*th, 1, {5, 6});
  const Strings calls = Print(*th, 1000, 1000);
  // NARROWER ends at 228 + 88, past the target column 283; RT ends at 250, before it.
  EXPECT_EQ(
      Strings(calls.begin() + 3, calls.begin() + 7),
      (Strings{"228 145 11i NARROWER", "305 167 11 CATS", "228 189 11i RT", "305 189 11 PETS"}));
}

TEST_F(PrintingTest, ShrinksTheFontWithTheLevel) {
  auto th = OpenFixture();
  for (int i = 1; i <= 9; ++i)
    Link(*th, {{"A" + std::to_string(i), 5, "A" + std::to_string(i + 1)}});
  Format(*th, 8, {5});
  const Strings calls = Print(*th, 5000, 5000);
  // The font and text of a drawing, without its position.
  const auto drawn = [&calls](size_t i) {
    return calls[i].substr(calls[i].find(' ', calls[i].find(' ') + 1) + 1);
  };
  Strings fonts;  // of the entry of A1: headings and the mnemonics of reference rows
  for (size_t i = 2; i < 19; ++i) fonts.push_back(drawn(i));
  EXPECT_EQ(fonts,
            (Strings{"12b A1", "11i NT", "11 A2", "10i NT", "10 A3", "9i NT", "9 A4", "8i NT",
                     "8 A5", "7i NT", "7 A6", "6i NT", "6 A7", "6i NT", "6 A8", "6i NT", "6 A9"}));
  EXPECT_EQ(drawn(19), "12b A10");
}

TEST_F(PrintingTest, JoinsSubstitutesAndBreaksAWordWiderThanTheLine) {
  auto th = OpenFixture();
  Link(*th, {{"CAT", 9, "Felis"}, {"CAT", 9, "Tom"}});
  Format(*th, 1, {});
  th->RtfSubst = 9;
  th->AddTerm(std::string(241, 'W'));
  // The text width is 749, 57 bold bytes of 13: the word is broken at the right margin.
  EXPECT_EQ(Print(*th, 1000, 1000),
            (Strings{"begin", std::string("151 81 10 Thesaurus") + kHeader, "151 121 12b FelisTom",
                     "151 145 12b " + std::string(57, 'W'), "151 169 12b " + std::string(57, 'W'),
                     "151 193 12b " + std::string(57, 'W'), "151 217 12b " + std::string(57, 'W'),
                     "151 241 12b " + std::string(13, 'W'), "end"}));
}

TEST_F(PrintingTest, WrapsAtSpacesAndLineBreaks) {
  TRecordingSurface surface(1000, 1000);
  surface.SetFont({10, false, false});
  const struct {
    const char* Text;
    int Width;
    Strings Lines;
  } kCases[] = {
      {"AB CD EF", 50, {"AB CD", "EF"}},  // just fits
      {"AB CD EF", 49, {"AB", "CD", "EF"}},
      {"AB   CD", 20, {"AB", "CD"}},
      {"  AB", 40, {"  AB"}},
      {"ABCDEFG", 30, {"ABC", "DEF", "G"}},
      {"A\r\nB\nC\rD", 100, {"A", "B", "C", "D"}},
      {"", 100, {""}},
      {"AB", 0, {"A", "B"}},
  };
  for (const auto& c : kCases) {
    Strings lines;
    for (const std::string_view line : surface.WrapLines(100, 100 + c.Width, c.Text))
      lines.emplace_back(line);
    EXPECT_EQ(lines, c.Lines) << c.Text << " in " << c.Width;
  }
  EXPECT_EQ(surface.WrappedHeight(0, 49, "AB CD EF"), 60);
}

}  // namespace
}  // namespace ravo::testing
