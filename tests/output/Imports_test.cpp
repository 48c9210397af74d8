// ImportTaggedText and ImportTabbedText: terms and links through the model, unknown mnemonics.
#include <filesystem>

#include "ConversionFixture.h"
#include "output/TabbedImport.h"
#include "output/TaggedImport.h"
#include "output/TgmConversion.h"

namespace ravo::testing {
namespace {

// Tagged and Tabbed write their text to a file and import it into th_, so that a test then checks
// the terms, the questions and the recorded linktypes. Both asked_ and recorded_ keep growing
// through a test, since neither helper clears them.
class ImportTest : public ConversionTest {
 protected:
  void SetUp() override {
    ConversionTest::SetUp();
    th_ = Open("target");
    // NT (5) and BT (4) each other's reciprocal, SN (1) a note.
    th_->SetReciprocal(5, 4);
    th_->SetMnemonic(5, "NT");
    th_->SetMnemonic(4, "BT");
    th_->SetMnemonic(1, "SN");
    // Drops the calls made while setting up, so that checks on prompter_ see what the import under
    // test did.
    prompter_.Calls.clear();
  }

  // An asker answering from `answers` by mnemonic (0 when absent), recording each question.
  TLinktypeAsker Asker(std::map<std::string, int16_t> answers) {
    // The map is captured by value because the importer calls this function after Asker has
    // returned and its parameter is gone.
    return [this, answers](const std::string& mnemonic) {
      asked_.push_back(mnemonic);
      const auto it = answers.find(mnemonic);
      return it == answers.end() ? int16_t{0} : it->second;
    };
  }

  // The default column of 10 fits lines such as "NT        cats": two bytes of tag and eight
  // blanks before the text.
  bool Tagged(const std::string& text, bool doubleSpaced = true, int column = 10,
              std::map<std::string, int16_t> answers = {}) {
    TTaggedTextOptions options{Write("in.tgm", text), doubleSpaced, column};
    // The last argument is told the linktype when an unknown tag has been given one; the tabbed
    // import takes no such callback.
    return ImportTaggedText(*th_, options, prompter_, Asker(std::move(answers)),
                            [this](int16_t lt) { recorded_.push_back(lt); });
  }

  bool Tabbed(const std::string& text, std::map<std::string, int16_t> answers = {}) {
    return ImportTabbedText(*th_, Write("in.tab", text), prompter_, Asker(std::move(answers)));
  }

  std::unique_ptr<TThesaur> th_;
  Strings asked_;
  std::vector<int16_t> recorded_;
};

TEST_F(ImportTest, TabbedAnimalsExample) {
  // A mnemonic stands behind an odd number of tabs and its term one tab further. DOGS has an empty
  // mnemonic column and so takes NT from the line above; three tabs then make PETS a reference of
  // DOGS, not of ANIMALS. The reciprocals add the links back, such as 5:DOGS under PETS.
  ASSERT_TRUE(Tabbed(Lines({"ANIMALS", "\tNT\tCATS", "\t\tDOGS", "\t\t\tBT\tPETS"})));
  EXPECT_EQ(AllTerms(*th_), (std::map<std::string, Strings>{{"ANIMALS", {"5:CATS", "5:DOGS"}},
                                                            {"CATS", {"4:ANIMALS"}},
                                                            {"DOGS", {"4:ANIMALS", "4:PETS"}},
                                                            {"PETS", {"5:DOGS"}}}));
  EXPECT_EQ(asked_, Strings{});
}

TEST_F(ImportTest, TabbedNotesUnknownMnemonicsAndDeepLevels) {
  std::string deep = "ANIMALS\r\n";
  // Builds a chain in which each term is a reference of the one above: level 1 has one tab before
  // NT, level 2 three and level 10 nineteen.
  for (int level = 1; level <= 10; ++level)
    deep += std::string(static_cast<size_t>(2 * level - 1), '\t') + "NT\tL" +
            std::to_string(level) + "\r\n";
  // The second ANIMALS heading, at the start of deep, adds to the same term. The empty line and
  // the line of bare tabs add nothing.
  ASSERT_TRUE(Tabbed(Lines({"ANIMALS", "\tSN\t  Caf\xE9 n\xF6te  ", "\tZZ\tzebras", "\tZZ\tyaks",
                            "\tQQ\tquail", "", "\t\t", "\tNT\tlong " + std::string(250, 'x')}) +
                         deep,
                     {{"QQ", 5}}));
  EXPECT_EQ(asked_, (Strings{"ZZ", "ZZ", "QQ"}));  // asked on every line
  // The note keeps its case, its accents and its outer blanks, while the reference "quail" becomes
  // an upper-case key. QUAIL is linked because QQ was answered with 5, the linktype of NT.
  EXPECT_EQ(Links(*th_, "ANIMALS"), (Strings{"1:  Caf\xE9 n\xF6te  ", "5:L1", "5:QUAIL"}));
  // An answer of 0 skips the link; the text is a note then, and no term.
  EXPECT_EQ(Links(*th_, "ZEBRAS"), Strings{"<none>"});
  EXPECT_EQ(Links(*th_, "L9"), (Strings{"4:L8"}));
  // The eleven terms counted below are ANIMALS, QUAIL and L1 to L9, so L10 is missing as a term
  // too and not just as a link.
  EXPECT_EQ(Links(*th_, "L10"), Strings{"<none>"});  // level 10 adds nothing
  // 5 + 250 bytes: no key, and no link to it.
  EXPECT_EQ(AllTerms(*th_).size(), 11u);
}

TEST_F(ImportTest, TaggedDefaultLayoutAndContinuations) {
  // A line with blanks up to column 10 starts another reference under the last tag, so "things" is
  // a second BT. Text starting before that column continues the reference above, with its leading
  // blanks kept. In double spacing two empty lines leave the entry open, so "cats" still belongs
  // to ANIMALS, and three end it, which makes "dogs" a heading.
  ASSERT_TRUE(Tagged(Lines({"animals", "BT        living beings   ", "          things",
                            "        xs continued", "SN        Caf\xE9 note", "", "",
                            "NT        cats", "", "", "", "dogs", "BT        animals"})));
  // The tagged import turns the accented letter of the note into a plain E but leaves the case of
  // the rest, unlike the tabbed import, which keeps the byte.
  EXPECT_EQ(AllTerms(*th_),
            (std::map<std::string, Strings>{{"ANIMALS",
                                             {"1:CafE note", "4:LIVING BEINGS",
                                              "4:THINGS         XS CONTINUED", "5:CATS", "5:DOGS"}},
                                            {"CATS", {"4:ANIMALS"}},
                                            {"DOGS", {"4:ANIMALS"}},
                                            {"LIVING BEINGS", {"5:ANIMALS"}},
                                            {"THINGS         XS CONTINUED", {"5:ANIMALS"}}}));
}

TEST_F(ImportTest, TaggedSpacingAndColumn) {
  struct Case {
    bool doubleSpaced;
    int column;
    std::string text;
    std::map<std::string, Strings> terms;
  };
  // B is referred to from both entries and gets a link back from each: 4:A from "A NT b" and 5:C
  // from "C BT b".
  const std::map<std::string, Strings> two = {
      {"A", {"5:B"}}, {"B", {"4:A", "5:C"}}, {"C", {"4:B"}}};
  for (const Case& c : {
           // In single spacing one empty line ends an entry. With double spacing the same text
           // runs on: in the last case "C" joins the reference above it to give "B C", and "BT  b"
           // then belongs to A.
           Case{false, 10, Lines({"A", "NT        b", "", "C", "BT        b"}), two},
           Case{true, 10, Lines({"A", "NT        b", "", "", "", "C", "BT        b"}), two},
           Case{false, 4, Lines({"A", "NT  b", "", "C", "BT  b"}), two},
           Case{true,
                4,
                Lines({"A", "NT  b", "", "C", "BT  b"}),
                // A short line within an entry continues the reference above it.
                {{"A", {"4:B", "5:B C"}}, {"B", {"5:A"}}, {"B C", {"4:A"}}}},
       }) {
    SCOPED_TRACE(c.text);
    // Column and spacing differ between the cases, so each one imports into a thesaurus of its own
    // name and finds no terms of another.
    th_ = Open("t" + std::to_string(c.column) + (c.doubleSpaced ? "d" : "s") +
               std::to_string(c.terms.size()));
    // The settings made in SetUp belong to the thesaurus just replaced, so this one needs them
    // again before the import.
    th_->SetReciprocal(5, 4);
    th_->SetMnemonic(5, "NT");
    th_->SetMnemonic(4, "BT");
    ASSERT_TRUE(Tagged(c.text, c.doubleSpaced, c.column));
    EXPECT_EQ(AllTerms(*th_), c.terms);
  }
}

TEST_F(ImportTest, TaggedUnknownTagIsAskedOnceAndRecorded) {
  ASSERT_TRUE(Tagged(Lines({"A", "HN        one", "HN        two", "XX        skipped",
                            "XX        again", "", "", "", "B", "HN        three"}),
                     true, 10, {{"HN", 7}}));
  // The answer 7 is stored as the mnemonic of linktype 7, so the later HN lines, even under B, are
  // resolved without a question. An answer of 0 stores nothing, and XX is asked again.
  EXPECT_EQ(asked_, (Strings{"HN", "XX", "XX"}));
  EXPECT_EQ(recorded_, (std::vector<int16_t>{7}));
  EXPECT_EQ(th_->LinktypeOfMnemonic("HN"), 7);
  // Linktype 7 has no reciprocal here, so the texts stay lower-case notes.
  EXPECT_EQ(Links(*th_, "A"), (Strings{"7:one", "7:two"}));
  EXPECT_EQ(Links(*th_, "B"), (Strings{"7:three"}));
}

TEST_F(ImportTest, TaggedOverLongHeadingGetsNoKeyAndNoLinks) {
  // The reference is dropped with its heading: CATS does not become a term either, as there is
  // nothing to link it to.
  ASSERT_TRUE(Tagged(Lines({std::string(250, 'H'), "NT        cats"})));
  EXPECT_EQ(AllTerms(*th_), (std::map<std::string, Strings>{}));
}

TEST_F(ImportTest, UnknownMnemonicAnswers) {
  // The whole answer, apart from outer blanks, must be a number from 0 to 255. Anything else
  // counts as 0, which skips the link: "3x" is not read as 3, and 256 does not wrap around.
  for (const auto& [answer, linktype] : std::vector<std::pair<std::string, int16_t>>{{"7", 7},
                                                                                     {" 12 ", 12},
                                                                                     {"255", 255},
                                                                                     {"0", 0},
                                                                                     {"256", 0},
                                                                                     {"-3", 0},
                                                                                     {"x", 0},
                                                                                     {"", 0},
                                                                                     {"3x", 0}})
    EXPECT_EQ(LinktypeFromAnswer(answer), linktype) << answer;
  prompter_.InputNext("9");
  EXPECT_EQ(AskUnknownMnemonic(prompter_, "ZZ"), 9);
  EXPECT_EQ(prompter_.Calls.back(), "input Unknown mnemonic|Linktype for \"ZZ\"|0");
}

TEST_F(ImportTest, FilesThatCannotBeOpened) {
  TTaggedTextOptions options{Path("missing.tgm"), true, 10};
  // Both imports return false and show one message. No recorder is passed, as the tagged import
  // ends before it reads a tag.
  EXPECT_FALSE(ImportTaggedText(*th_, options, prompter_, Asker({}), nullptr));
  EXPECT_FALSE(ImportTabbedText(*th_, Path("missing.tab"), prompter_, Asker({})));
  EXPECT_EQ(prompter_.Messages(),
            (Strings{"message Error||Could not open file " + Path("missing.tgm") + "|OK",
                     "message Error||Could not open file " + Path("missing.tab") + "|OK"}));
}

TEST_F(ImportTest, RealTaggedAndTabbedFilesGiveTheSameThesaurus) {
  const std::filesystem::path data = SharedData();
  if (data.empty()) GTEST_SKIP() << "no shared data";
  // The map holds eight mnemonics, but those up to 6 are set on the thesaurus below; HN and CN are
  // left unknown and reach the import through ask.
  const std::map<std::string, int16_t> six = {{"SN", 1}, {"USE", 2}, {"UF", 3}, {"BT", 4},
                                              {"NT", 5}, {"RT", 6},  {"HN", 7}, {"CN", 8}};
  std::map<std::string, Strings> terms[2];
  for (int i = 0; i < 2; ++i) {
    th_ = Open(i == 0 ? "tagged" : "tabbed");
    th_->SetReciprocal(2, 3);
    th_->SetReciprocal(4, 5);
    th_->SetReciprocal(6, 6);
    for (const auto& [mnemonic, lt] : six)
      if (lt <= 6) th_->SetMnemonic(lt, mnemonic);
    TLinktypeAsker ask = [&six](const std::string& m) {
      const auto it = six.find(m);
      return it == six.end() ? int16_t{0} : it->second;
    };
    if (i == 0)
      ASSERT_TRUE(ImportTaggedText(*th_, {(data / "thesauri" / "stw-full.tgm").string(), true, 10},
                                   prompter_, ask, nullptr));
    else
      ASSERT_TRUE(
          ImportTabbedText(*th_, (data / "thesauri" / "stw-full.tab").string(), prompter_, ask));
    // The terms are copied out because the next round replaces th_.
    terms[i] = AllTerms(*th_);
  }
  // The fixed count keeps two equally empty or cut-off imports from passing as the same.
  EXPECT_EQ(terms[0].size(), 13446u);
  EXPECT_EQ(terms[0].size(), terms[1].size());
  EXPECT_TRUE(terms[0] == terms[1]);
}

}  // namespace
}  // namespace ravo::testing
