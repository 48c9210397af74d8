// Tests of the editing commands' logic without a window: the link refusals, the text rules, copying
// references and the reference/note dialog's steps before its link.
#include "ui/EditLogic.h"

#include "thesaurus/ThesaurusFixture.h"

namespace ravo::testing {
namespace {

// BT (1) and NT (2) are reciprocals, RT (3) is its own, SN (9) is a note linktype, 4 is the
// compound reciprocal of 1, and 1 and 3 are incompatible.
class EditLogicTest : public ThesaurusTest {
 protected:
  // Links set here are the starting state the tests compare against: CATS holds 1:ANIMALS and
  // 9:Small felines, and through the reciprocal pair ANIMALS holds 2:CATS without being given it.
  void SetUp() override {
    ThesaurusTest::SetUp();
    th_ = OpenWithLinktypes();
    th_->SetCompoundReciprocal(1, 4);
    th_->AddIncompatible(1, 3);
    th_->SetLink(1, "CATS", "ANIMALS");
    th_->SetLink(9, "CATS", "Small felines");
    // Drops whatever the set-up itself recorded, so that a test can compare the whole of Calls
    // with what its own command said.
    prompter_.Calls.clear();
  }
  std::unique_ptr<TThesaur> th_;
};

TEST_F(EditLogicTest, LinkTermsRefusesWithItsMessagesAndChangesNothing) {
  // The linktype 3 row is refused although its target is PETS and not ANIMALS: CATS already holds
  // a linktype 1 link, and SetUp made 1 and 3 incompatible. The row before it relies on SetUp
  // making 4 the compound reciprocal of 1.
  const struct {
    int16_t linktype;
    std::string from;
    std::string to;
    std::string message;
  } cases[] = {
      {1, "", "ANIMALS", "A empty term or note cannot be used"},
      {1, "CATS", "", "A empty term or note cannot be used"},
      {1, "CATS", "CATS", "A term cannot be linked to itself"},
      {4, "CATS", "PETS", "Linktype 4 is used only for automatic reciprocation"},
      {3, "CATS", "PETS", "Linktype 3 is incompatible with linktype 1"},
      {1, "LIONS+TIGERS", "CATS", "A compound term cannot be linked from"},
  };
  // The rows share one thesaurus, so the links are checked after each of them; a refusal that
  // still wrote something fails at its own row.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message + " for " + c.from + " -> " + c.to);
    prompter_.Calls.clear();
    EXPECT_FALSE(LinkTermsChecked(*th_, prompter_, c.linktype, c.from, c.to));
    EXPECT_EQ(prompter_.Calls, Strings{"message Error||" + c.message + "|OK"});
    EXPECT_EQ(Links(*th_, "CATS"), (Strings{"1:ANIMALS", "9:Small felines"}));
    EXPECT_EQ(Links(*th_, "PETS"), Strings{"<none>"});
  }
}

TEST_F(EditLogicTest, LinkTermsSetsReplacesAndRemovesSilently) {
  // DOGS does not exist yet. Linking to it creates it and gives it the reciprocal, 1:ANIMALS.
  EXPECT_TRUE(LinkTermsChecked(*th_, prompter_, 2, "ANIMALS", "DOGS"));
  EXPECT_EQ(Links(*th_, "DOGS"), Strings{"1:ANIMALS"});
  EXPECT_TRUE(LinkTermsChecked(*th_, prompter_, 0, "CATS", "ANIMALS"));  // 0 removes the link
  EXPECT_EQ(Links(*th_, "CATS"), Strings{"9:Small felines"});
  // The removal took 2:CATS away from ANIMALS as well, leaving the link to DOGS from the first
  // step.
  EXPECT_EQ(Links(*th_, "ANIMALS"), Strings{"2:DOGS"});
  EXPECT_EQ(prompter_.Calls, Strings{});
}

TEST(EditTextRules, UsableEntriesKeysAndWindowsText) {
  // The text is compared as a string with one space. Two spaces are greater because they are
  // longer, and "\x1F" followed by A is not, because its first byte is below 0x20. "\x80" must
  // count as an unsigned byte, since a signed one would be negative. The NUL entry needs its
  // explicit length, and "\x1F" is split from "A" because A would be read as another hex digit.
  const std::pair<std::string, bool> greater[] = {
      {"", false},
      {" ", false},
      {std::string("\0", 1), false},
      {"\x1F"
       "A",
       false},
      {"  ", true},
      {"A", true},
      {"\x80", true},
      {" A", true},
  };
  for (const auto& [text, expected] : greater) EXPECT_EQ(GreaterThanSpace(text), expected) << text;

  // C9 and C6 both become a single E, and the lower-case "on" stays as it is.
  EXPECT_EQ(NormalisedTerm("CAF\xC9 \xC6on"), "CAFE Eon");  // folded, not upper-cased
  // A term is cut at 255 characters.
  EXPECT_EQ(NormalisedTerm(std::string(300, 'X')), std::string(255, 'X'));
  EXPECT_EQ(WindowsText(std::string("CAT\0", 4)), "CAT");
  EXPECT_EQ(WindowsText("DOG"), "DOG");
  EXPECT_EQ(DeleteTermQuestion("CATS"), "Delete \"CATS\" and all its links?");
}

TEST_F(EditLogicTest, AddTypedTermNormalisesAndKeepsAnExistingTerm) {
  EXPECT_EQ(AddTypedTerm(*th_, "CR\xC8ME"), "CREME");
  // The empty list shows that the term was added under its folded name and has no links yet.
  EXPECT_EQ(Links(*th_, "CREME"), Strings{});
  EXPECT_EQ(AddTypedTerm(*th_, "CATS"), "CATS");
  EXPECT_EQ(Links(*th_, "CATS"), (Strings{"1:ANIMALS", "9:Small felines"}));
}

TEST_F(EditLogicTest, CopyReferencesDuplicatesOrRenames) {
  // With false the source stays, so ANIMALS ends up with a reciprocal to both headings.
  EXPECT_EQ(CopyReferencesTo(*th_, "CATS", "FELINES", false), "FELINES");
  EXPECT_EQ(Links(*th_, "FELINES"), (Strings{"1:ANIMALS", "9:Small felines"}));
  EXPECT_EQ(Links(*th_, "ANIMALS"), (Strings{"2:CATS", "2:FELINES"}));

  // With true the source is deleted after its links are taken over. In ANIMALS 2:KITTENS replaces
  // 2:CATS, while the earlier copy FELINES is left alone.
  EXPECT_EQ(CopyReferencesTo(*th_, "CATS", "K\xCETTENS", true), "KITTENS");
  EXPECT_EQ(Links(*th_, "CATS"), Strings{"<deleted>"});
  EXPECT_EQ(Links(*th_, "KITTENS"), (Strings{"1:ANIMALS", "9:Small felines"}));
  EXPECT_EQ(Links(*th_, "ANIMALS"), (Strings{"2:FELINES", "2:KITTENS"}));
}

TEST_F(EditLogicTest, RenamingAHeadingToItselfChangesNothing) {
  // A rename ends with its source deleted, as in the test above, so a target equal to the source
  // must be left out of that step or the heading would be lost.
  EXPECT_EQ(CopyReferencesTo(*th_, "CATS", "CATS", true), "CATS");
  EXPECT_EQ(Links(*th_, "CATS"), (Strings{"1:ANIMALS", "9:Small felines"}));
  EXPECT_EQ(Links(*th_, "ANIMALS"), Strings{"2:CATS"});
}

TEST_F(EditLogicTest, ReferenceNoteStepsRefuseABlankHeadingElseAddItAndDropTheOldEntry) {
  for (const std::string blank : {"", " ", "\x01"}) {
    prompter_.Calls.clear();
    // The leading true asks for the old entry to be replaced. The heading is checked first, so
    // ANIMALS is still linked after the refusal.
    EXPECT_EQ(PrepareReferenceNote(*th_, prompter_, {true, "CATS", "ANIMALS", blank}),
              std::nullopt);
    EXPECT_EQ(prompter_.Calls, Strings{"message Error||Invalid heading|OK"});
    EXPECT_EQ(Links(*th_, "CATS"), (Strings{"1:ANIMALS", "9:Small felines"}));
  }

  prompter_.Calls.clear();
  EXPECT_EQ(PrepareReferenceNote(*th_, prompter_, {false, "CATS", "ANIMALS", "P\xC9TS"}), "PETS");
  EXPECT_EQ(Links(*th_, "PETS"), Strings{});
  EXPECT_EQ(Links(*th_, "CATS"), (Strings{"1:ANIMALS", "9:Small felines"}));  // adding keeps it

  // The old entry is named by its text alone, here a note and not a term. It is gone once the call
  // returns, while the new link is still to be made by the caller.
  EXPECT_EQ(PrepareReferenceNote(*th_, prompter_, {true, "CATS", "Small felines", "CATS"}), "CATS");
  EXPECT_EQ(Links(*th_, "CATS"), Strings{"1:ANIMALS"});
  EXPECT_EQ(prompter_.Calls, Strings{});
}

}  // namespace
}  // namespace ravo::testing
