// The display of a range in the current report format.
#include <functional>

#include "output/Display.h"
#include "output/OutputFixture.h"

namespace ravo::testing {
namespace {

// Checks what GenerateDisplay writes for a thesaurus: its bold headings, the linked terms under
// them, the tab stops and the progress calls. Each test opens a fixture thesaurus, links terms,
// sets the format fields, and compares the lines that Display returns. In those lines an asterisk
// pair marks a bold heading and a bar marks a tab. Format adds to the thesaurus's sets and
// replaces nothing, so a test can widen a format between two displays of the same thesaurus.
class DisplayTest : public OutputTest {
 protected:
  Strings Display(TThesaur& th, const TPrintOptions& options = {}) {
    TRichDocument document;
    // Text already in the document must disappear: none of the expected lists holds it, so
    // GenerateDisplay has to start from an empty document.
    document.Append("left over");
    GenerateDisplay(th, options, prompter_, document);
    return Lines(document);
  }
  static void Format(TThesaur& th, int levels, std::initializer_list<int> followed,
                     std::initializer_list<int> excluders = {}) {
    th.FormatName = "F";
    th.Levels = static_cast<uint8_t>(levels);
    for (const int linktype : followed) th.Followed.Add(linktype);
    for (const int linktype : excluders) th.Excluders.Add(linktype);
  }
};

TEST_F(DisplayTest, ShowsTheWorkedExample) {
  auto th = OpenFixture();
  Link(*th, {{"ANIMALS", 5, "CATS"}, {"ANIMALS", 5, "DOGS"}, {"ANIMALS", 6, "PETS"}});
  Format(*th, 1, {5, 6});
  EXPECT_EQ(Display(*th), (Strings{"*ANIMALS*", "|NT|CATS", "||DOGS", "|RT|PETS", "*CATS*",
                                   "*DOGS*", "*PETS*", "|RT|ANIMALS", ""}));

  // With linktype 4 followed as well, CATS shows its way back to ANIMALS. At depth d the mnemonic
  // stands after 2d-1 tabs and the target after 2d, so depth 2 gives three bars before BT and four
  // before a second target such as DOGS.
  th->Levels = 2;
  th->Followed.Add(4);
  EXPECT_EQ(Display(*th), (Strings{"*ANIMALS*",
                                   "|NT|CATS",
                                   "|||BT|ANIMALS",
                                   "||DOGS",
                                   "|||BT|ANIMALS",
                                   "|RT|PETS",
                                   "|||RT|ANIMALS",
                                   "*CATS*",
                                   "|BT|ANIMALS",
                                   "|||NT|CATS",
                                   "||||DOGS",
                                   "|||RT|PETS",
                                   "*DOGS*",
                                   "|BT|ANIMALS",
                                   "|||NT|CATS",
                                   "||||DOGS",
                                   "|||RT|PETS",
                                   "*PETS*",
                                   "|RT|ANIMALS",
                                   "|||NT|CATS",
                                   "||||DOGS",
                                   "|||RT|PETS",
                                   ""}));
}

TEST_F(DisplayTest, ShowsEachCaseOfTheTraversal) {
  const std::string kNotice(kNoFormatNotice);
  const struct {
    const char* Case;
    std::function<void(TThesaur&)> Make;
    Strings Lines;
  } kCases[] = {
      {"no format: the notice, then the bold headings of the range",
       [](TThesaur& th) {
         // 3D has a link too, yet no heading for it is expected: it falls outside the range of the
         // default options.
         Link(th, {{"ANIMALS", 5, "CATS"}, {"3D", 5, "ZOO"}});
       },
       {kNotice, "", "*ANIMALS*", "*CATS*", "*ZOO*", ""}},
      {"an excluded heading still shows under others, nested and not bold",
       [](TThesaur& th) {
         Link(th, {{"ANIMALS", 5, "CATS"}, {"CATS", 9, "Felines"}});
         Format(th, 2, {5, 9}, {9});
       },
       {"*ANIMALS*", "|NT|CATS", "|||SN|Felines", ""}},
      {"a keyword entry without its final 0 byte",
       [](TThesaur& th) {
         th.KeywordLinktype = 8;
         th.SetMnemonic(8, "KW");
         th.AddTerm("BIG CATS");
         Format(th, 1, {8});
       },
       {"*BIG CATS*", "*CATS*", "|KW|BIG CATS", ""}},
      {"the mnemonic once for a linktype, nothing for a linktype without one",
       [](TThesaur& th) {
         Link(th, {{"ANIMALS", 5, "CATS"}, {"ANIMALS", 5, "DOGS"}, {"ANIMALS", 7, "ZOO"}});
         // Excluding linktype 4 drops the headings CATS and DOGS, which carry the link back to
         // ANIMALS. ZOO, linked by 7, keeps its heading. Since 7 has no mnemonic, its targets
         // still stand after two tabs with nothing between them.
         Format(th, 1, {5, 7}, {4});
       },
       {"*ANIMALS*", "|NT|CATS", "||DOGS", "||ZOO", "*ZOO*", "||ANIMALS", ""}},
      {"substitution: the targets instead of the heading, the heading when it has none",
       [](TThesaur& th) {
         Link(th, {{"CAT", 9, "Felis"}, {"CAT", 9, "Tom"}, {"CAT", 5, "KITTEN"}});
         Format(th, 1, {5});
         // CAT has two targets of linktype 9, so two bold lines replace its heading and its other
         // links follow the second. KITTEN has none and keeps its own name.
         th.RtfSubst = 9;
       },
       {"*Felis*", "*Tom*", "|NT|KITTEN", "*KITTEN*", ""}},
      {"a cycle stops at the format's depth",
       [](TThesaur& th) {
         Link(th, {{"A", 5, "B"}});
         // Following both 4 and 5 lets A and B lead to each other without end, so only the three
         // levels stop the nesting.
         Format(th, 3, {4, 5});
       },
       {"*A*", "|NT|B", "|||BT|A", "|||||NT|B", "*B*", "|BT|A", "|||NT|B", "|||||BT|A", ""}},
      {"notes and erased targets are text, not expanded",
       [](TThesaur& th) {
         // The note spells the key of the linktype table.
         Link(th, {{"ANIMALS", 9, "Felines"}, {"ANIMALS", 9, std::string(1, '\0')}});
         th.AddTerm("GONE");
         th.PutLink(6, "ANIMALS", "GONE");
         th.DeleteTerm("GONE");
         // Two levels are asked for, so a target that could be expanded would bring deeper lines.
         // None are expected under GONE or the notes.
         Format(th, 2, {4, 5, 6, 9});
       },
       {"*ANIMALS*", "|RT|GONE", std::string("|SN|\0", 5), "||Felines", ""}},
      {"levels 0: headings only",
       [](TThesaur& th) {
         Link(th, {{"ANIMALS", 5, "CATS"}});
         Format(th, 0, {4, 5});
       },
       {"*ANIMALS*", "*CATS*", ""}},
  };
  for (const auto& c : kCases) {
    // The folder is emptied before each case so that no term or link of the case before it can
    // show up.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    auto th = OpenFixture();
    c.Make(*th);
    EXPECT_EQ(Display(*th), c.Lines) << c.Case;
  }
}

TEST_F(DisplayTest, TakesTheRangeAndReportsProgress) {
  auto th = OpenFixture();
  Link(*th, {{"ANIMALS", 5, "CATS"}, {"BIRDS", 5, "DOVES"}});
  Format(*th, 1, {5});
  TPrintOptions options;
  // The upper bound works as a prefix: CATS sorts after "C" but is still shown, while ANIMALS and
  // DOVES fall outside.
  options.From = "B";
  options.To = "C";
  // Drops the calls made while the thesaurus was built, because the whole list is compared below.
  prompter_.Calls.clear();
  EXPECT_EQ(Display(*th, options), (Strings{"*BIRDS*", "|NT|DOVES", "*CATS*", ""}));
  EXPECT_EQ(prompter_.Calls, (Strings{"progress show 27", "busy on", "progress 2", "progress 3",
                                      "busy off", "progress hide"}));
  TRichDocument document;
  GenerateDisplay(*th, options, prompter_, document);
  EXPECT_EQ(document.Text(), "BIRDS\r\n\tNT\tDOVES\r\nCATS\r\n");
  // Headings and link lines alike must carry the same eleven stops, 15 apart.
  document.ForEachParagraph([](const TParagraph& paragraph) {
    EXPECT_EQ(paragraph.TabStops,
              (std::vector<int>{0, 15, 30, 45, 60, 75, 90, 105, 120, 135, 150}));
  });
}

}  // namespace
}  // namespace ravo::testing
