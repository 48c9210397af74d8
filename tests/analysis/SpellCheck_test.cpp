// Spell checking of headings and notes on a scripted engine and dialog, and once on real en_US.
#include "analysis/SpellCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>

#include "AnalysisFixture.h"
#include "analysis/HunspellSpeller.h"

namespace ravo::testing {
namespace {

// Knows a fixed set of words; suggests from a table; the word "uncheckable" cannot be checked.
class ScriptedEngine : public TSpellEngine {
 public:
  // Both tables are taken by value and moved in, so a test can build a new engine from literals
  // and share nothing with an earlier one.
  ScriptedEngine(std::set<std::string> words, std::map<std::string, Strings> suggestions)
      : words_(std::move(words)), suggestions_(std::move(suggestions)) {}
  // The lookup is case-sensitive: with "dog" in the set, "DOG" is Misspelt. That lets a test tell
  // a word flagged for its capitals from one that is really unknown. Unsupported ends up as the
  // "Error in spell check:-2" message.
  TVerdict Check(const std::string& word) override {
    if (word == "uncheckable") return TVerdict::Unsupported;
    return words_.contains(word) ? TVerdict::Correct : TVerdict::Misspelt;
  }
  // A word without an entry gets an empty list, because operator[] inserts one.
  Strings Suggest(const std::string& word) override { return suggestions_[word]; }
  // The word lives in this engine's own set, so it is gone with the engine; only a personal list
  // can carry it to the next speller.
  void Add(const std::string& word) override { words_.insert(word); }

 private:
  std::set<std::string> words_;
  std::map<std::string, Strings> suggestions_;
};

// Answers from a table by word, Ignore otherwise; records what it was asked, also among the
// prompter's calls when given them.
class ScriptedDialog : public TMisspeltDialog {
 public:
  // Keyed by the word exactly as it stands in the text, capitals and cp1252 bytes included; "CATT"
  // and "catt" need separate entries.
  std::map<std::string, TMisspeltAnswer> Answers;
  // One "text|word" entry per question. The text is the one passed at that moment, so corrections
  // already made in the same note show up in later entries.
  Strings Asked;
  // Not owned. Pointing it at the prompter's list puts questions and progress calls into one
  // sequence, whose order can then be tested.
  Strings* Calls = nullptr;
  // The start and length count bytes within the text, so cutting them out must give the whole
  // flagged word.
  TMisspeltAnswer Ask(const std::string& text, std::size_t start, std::size_t length,
                      const Strings&) override {
    const std::string word = text.substr(start, length);
    Asked.push_back(text + "|" + word);
    if (Calls) Calls->push_back("dialog " + word);
    const auto found = Answers.find(word);
    return found == Answers.end() ? TMisspeltAnswer{} : found->second;
  }
};

class SpellCheckTest : public AnalysisTest {
 protected:
  // The base class opens the thesaurus first. The speller keeps using dialog_, which is why
  // answers set later in a test still take effect and why dialog_ is declared before speller_ and
  // so destroyed after it.
  void SetUp() override {
    AnalysisTest::SetUp();
    speller_ = std::make_unique<TSpeller>(
        std::make_unique<ScriptedEngine>(
            std::set<std::string>{"cat", "dog", "Cats", "purr", "The", "bad", "word"},
            std::map<std::string, Strings>{{"DOG", {"dog", "dig"}}, {"CATT", {"cat"}}}),
        dialog_);
  }
  using TKind = TMisspeltAnswer::TKind;

  ScriptedDialog dialog_;
  std::unique_ptr<TSpeller> speller_;
};

// Four headings exist: ANIMAL, CATT, DOG and MOUSE, the first and last made by linking to them.
// The typed "Cat" becomes the heading CAT, and the reciprocals at ANIMAL and MOUSE must follow it.
// CAT, created during the run, does not raise the count of 4.
TEST_F(SpellCheckTest, CorrectedHeadingTakesTheLinksAndTheHeadTerm) {
  Link(kBT, "CATT", "ANIMAL");
  Link(kRT, "CATT", "MOUSE");
  th_->SetLink(kSN, "CATT", "Says meow");
  th_->AddTerm("DOG");  // flagged only for its capitals: accepted without the dialog
  dialog_.Answers["CATT"] = {TKind::Change, "Cat"};
  // Passed by reference: when the window's current term is the one corrected, the name has to
  // change with it, or it would point to a deleted term.
  std::string headTerm = "CATT";
  CheckHeadings(*th_, *speller_, prompter_, headTerm);
  EXPECT_EQ(Links(*th_, "CAT"), Strings({"1:ANIMAL", "3:MOUSE", "9:Says meow"}));
  EXPECT_EQ(Links(*th_, "ANIMAL"), Strings({"2:CAT"}));
  EXPECT_EQ(Links(*th_, "MOUSE"), Strings({"3:CAT"}));
  EXPECT_EQ(Links(*th_, "CATT"), Strings({"<deleted>"}));
  EXPECT_EQ(headTerm, "CAT");
  EXPECT_EQ(dialog_.Asked, Strings({"ANIMAL|ANIMAL", "CATT|CATT", "MOUSE|MOUSE"}));
  EXPECT_EQ(prompter_.Messages(),
            Strings({"message Information||Spell check complete.\r Headings checked: 4.\r "
                     "Headings replaced: 1.|OK"}));
}

// An empty replacement and one with a plus sign are both refused, and CATT keeps its link as if
// the word had been ignored.
TEST_F(SpellCheckTest, CorrectionThatCannotBeATermIsRefusedAndKept) {
  Link(kRT, "CATT", "MOUSE");
  for (const char* replacement : {"", "C+T"}) {
    // Without this, front() in the second round would still find the message of the first.
    prompter_.Calls.clear();
    dialog_.Answers["CATT"] = {TKind::Change, replacement};
    std::string headTerm;
    CheckHeadings(*th_, *speller_, prompter_, headTerm);
    EXPECT_EQ(Links(*th_, "CATT"), Strings({"3:MOUSE"}));
    EXPECT_EQ(prompter_.Messages().front(),
              std::string("message Error||The corrected heading cannot be a term: ") + replacement +
                  "|OK");
  }
}

// The run covers A's two notes, then B's, where Cancel ends it. The cancelled note is left out of
// the closing count, which gives 2 checked, and C's identical "dogg" is never asked about.
TEST_F(SpellCheckTest, NotesKeepCaseAndLinktypeAndCancelStopsAfterTheTerm) {
  th_->SetLink(kSN, "A TERM", "The catt purrs");
  th_->SetLink(10, "A TERM", "Cats purr");
  th_->SetLink(kSN, "B TERM", "dogg");
  th_->SetLink(kSN, "C TERM", "dogg");
  // Links of the keyword linktype are not spell checked, so "keywordd" must neither be asked about
  // nor raise the total above 4.
  th_->KeywordLinktype = 11;
  th_->SetLink(11, "D TERM", "keywordd");
  dialog_.Answers["catt"] = {TKind::Change, "cat"};
  dialog_.Answers["purrs"] = {TKind::Change, "purr"};
  dialog_.Answers["dogg"] = {TKind::Cancel, ""};
  CheckNotes(*th_, *speller_, prompter_);
  // The keyword link is no note: four notes are counted, and the third was being checked.
  EXPECT_EQ(prompter_.Calls.front(), "progress show 4");
  EXPECT_EQ(std::count(prompter_.Calls.begin(), prompter_.Calls.end(), "progress text note 3 of 4"),
            1);
  EXPECT_EQ(Links(*th_, "A TERM"), Strings({"9:The cat purr", "10:Cats purr"}));
  EXPECT_EQ(Links(*th_, "C TERM"), Strings({"9:dogg"}));
  // The second question already shows "The cat purrs": each correction is applied to the text
  // before the next word is offered, so later positions must allow for the changed length.
  EXPECT_EQ(dialog_.Asked, Strings({"The catt purrs|catt", "The cat purrs|purrs", "dogg|dogg"}));
  EXPECT_EQ(prompter_.Messages(),
            Strings({"message Information||Spell check complete.\r Notes checked: 2.\r "
                     "Notes replaced: 1.|OK"}));
}

// A's note stops at the uncheckable word and is not counted; the run goes on to B. Changing B's
// only word to nothing would empty the note, so it is refused: 1 checked, 0 replaced.
TEST_F(SpellCheckTest, ErrorCodeSkipsOneTextAndEmptyNoteIsRefused) {
  th_->SetLink(kSN, "A TERM", "bad uncheckable word");
  th_->SetLink(kSN, "B TERM", "dogg");
  dialog_.Answers["dogg"] = {TKind::Change, ""};
  CheckNotes(*th_, *speller_, prompter_);
  EXPECT_EQ(Links(*th_, "B TERM"), Strings({"9:dogg"}));
  EXPECT_EQ(prompter_.Messages(),
            Strings({"message Error||Error in spell check:-2|OK",
                     "message Error||A empty term or note cannot be used|OK",
                     "message Information||Spell check complete.\r Notes checked: 1.\r "
                     "Notes replaced: 0.|OK"}));
}

// One question answers both words of A's note and the one in B's.
TEST_F(SpellCheckTest, IgnoreAllHoldsForTheRunAndMissingDictionaryWarns) {
  th_->SetLink(kSN, "A TERM", "zzz zzz");
  th_->SetLink(kSN, "B TERM", "zzz");
  dialog_.Answers["zzz"] = {TKind::IgnoreAll, ""};
  CheckNotes(*th_, *speller_, prompter_);
  EXPECT_EQ(dialog_.Asked, Strings({"zzz zzz|zzz"}));
  CheckNotes(*th_, *speller_, prompter_);
  // The same speller asks again in the second run, so Ignore All is forgotten between runs.
  EXPECT_EQ(dialog_.Asked.size(), 2u);

  prompter_.Calls.clear();
  // A speller without an engine is valid to pass; the check then gives only the warning.
  TSpeller missing(nullptr, dialog_);
  std::string headTerm;
  CheckHeadings(*th_, missing, prompter_, headTerm);
  EXPECT_EQ(prompter_.Messages(),
            Strings({std::string("message Warning||") + kSpellerNotInitialized + "|OK"}));
  EXPECT_EQ(LoadHunspellEngine(Path("nothing")), nullptr);
}

// The headings run from H10001 to H12001. Their equal width makes sorted order the numeric order,
// so H11234, the only unknown word, is the 1234th.
TEST_F(SpellCheckTest, ProgressCountsTheHeadingsAndIsExactWhileTheDialogAsks) {
  std::set<std::string> words;
  for (int i = 1; i <= 2001; ++i) {
    const std::string heading = "H" + std::to_string(10000 + i);
    th_->AddTerm(heading);
    if (i != 1234) words.insert(heading);
  }
  TSpeller speller(std::make_unique<ScriptedEngine>(words, std::map<std::string, Strings>{}),
                   dialog_);
  dialog_.Calls = &prompter_.Calls;
  std::string headTerm;
  CheckHeadings(*th_, speller, prompter_, headTerm);

  const Strings& calls = prompter_.Calls;
  EXPECT_EQ(calls.front(), "progress show 2001");
  const auto asked = std::find(calls.begin(), calls.end(), "dialog H11234");
  // Must be fatal, since the two entries before this position are read next and would mean nothing
  // if no question was found.
  ASSERT_NE(asked, calls.end());
  EXPECT_EQ(*(asked - 2), "progress 1234");
  EXPECT_EQ(*(asked - 1), "progress text heading 1,234 of 2,001");
  // In steps of a thousandth, and the window is gone before the closing message.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "progress text heading 2,001 of 2,001"), 1);
  const auto texts = std::count_if(calls.begin(), calls.end(), [](const std::string& call) {
    return call.starts_with("progress text");
  });
  // With 2001 headings and steps of a thousandth, about every second heading gives a text, some
  // 1,000 in all. The bounds leave room for the first, the last and the extra exact one before the
  // dialog.
  EXPECT_GT(texts, 900);
  EXPECT_LT(texts, 1010);
  EXPECT_EQ(calls[calls.size() - 2], "progress hide");
  EXPECT_TRUE(calls.back().starts_with("message Information||Spell check complete."));
}

TEST_F(SpellCheckTest, AddedWordsAreKeptInThePersonalListAndAcceptedNextRun) {
  th_->SetLink(kSN, "A TERM", "zzz yyy");
  th_->SetLink(kSN, "B TERM", "zzz");
  const std::string list = Path("data/Ravo32/words.txt");
  // Each call makes an engine that knows no words at all, so a word accepted by a later speller
  // can only have come from the personal list.
  const auto makeSpeller = [&](const std::string& path) {
    return std::make_unique<TSpeller>(
        std::make_unique<ScriptedEngine>(std::set<std::string>{}, std::map<std::string, Strings>{}),
        dialog_, TPersonalWords(path));
  };
  dialog_.Answers["zzz"] = {TKind::AddToDictionary, ""};
  CheckNotes(*th_, *makeSpeller(list), prompter_);
  // B's "zzz" is not asked about, as the word added in A's note holds at once.
  EXPECT_EQ(dialog_.Asked, Strings({"zzz yyy|zzz", "zzz yyy|yyy"}));
  EXPECT_EQ(TPersonalWords(list).Words(), Strings{"zzz"});

  // A new speller on the same list (as at the next start) knows the word.
  dialog_.Asked.clear();
  CheckNotes(*th_, *makeSpeller(list), prompter_);
  EXPECT_EQ(dialog_.Asked, Strings({"zzz yyy|yyy"}));

  // A list that cannot be written: said once, and the word still holds for the run.
  std::ofstream(Path("plain-file")) << "x";
  dialog_.Asked.clear();
  prompter_.Calls.clear();
  CheckNotes(*th_, *makeSpeller(Path("plain-file/words.txt")), prompter_);
  EXPECT_EQ(dialog_.Asked, Strings({"zzz yyy|zzz", "zzz yyy|yyy"}));
  EXPECT_EQ(prompter_.Messages(),
            Strings({"message Warning||The personal word list " + Path("plain-file/words.txt") +
                         " could not be written; the word is accepted until the program ends.|OK",
                     "message Information||Spell check complete.\r Notes checked: 2.\r "
                     "Notes replaced: 0.|OK"}));
}

// Headings go first: ZEBRRA becomes ZEBRA and takes its note along. ZEBRA sorts before ZEBRA
// CROSSING, which is why the accented note is asked about first. "Caf\xE9" has no answer and is
// ignored, and "Don't" passes as one word.
TEST_F(SpellCheckTest, RealEnglishDictionary) {
  const std::optional<std::string> base = FindDictionary("/usr/share/hunspell/en_US");
  if (!base) GTEST_SKIP() << "en_US Hunspell dictionary not installed";
  TSpeller english(LoadHunspellEngine(*base), dialog_);
  th_->AddTerm("ZEBRRA");
  th_->AddTerm("ZEBRA CROSSING");
  th_->SetLink(kSN, "ZEBRA CROSSING", "Don't cross the stret");
  th_->SetLink(kSN, "ZEBRRA", "Caf\xE9 na\xEFve");
  dialog_.Answers["ZEBRRA"] = {TKind::Change, "zebra"};
  dialog_.Answers["stret"] = {TKind::Change, "street"};
  dialog_.Answers["na\xEFve"] = {TKind::Change, "naive"};
  std::string headTerm;
  CheckHeadings(*th_, english, prompter_, headTerm);
  CheckNotes(*th_, english, prompter_);
  EXPECT_EQ(Links(*th_, "ZEBRA"), Strings({"9:Caf\xE9 naive"}));
  EXPECT_EQ(Links(*th_, "ZEBRA CROSSING"), Strings({"9:Don't cross the street"}));
  // The dictionary has no accented forms: the accented words reach the dialog whole.
  EXPECT_EQ(dialog_.Asked, Strings({"ZEBRRA|ZEBRRA", "Caf\xE9 na\xEFve|Caf\xE9",
                                    "Caf\xE9 na\xEFve|na\xEFve", "Don't cross the stret|stret"}));
}

}  // namespace
}  // namespace ravo::testing
