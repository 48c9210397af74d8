// Tests of the linktype commands' logic: refusals, values, Keyword question, 16-bit pairs.
#include "ui/LinktypeDialogLogic.h"

#include <gtest/gtest.h>

#include "thesaurus/ThesaurusFixture.h"

namespace ravo {
namespace {

// Runs the linktype commands' logic against a real thesaurus file, with a recording prompter
// giving the user's answers. Each test starts with linktypes 1 and 2 as reciprocals of one another
// and 9 carrying only a mnemonic. A test calls a command, then compares the recorded messages and
// the values the thesaurus holds. Where storage matters, the thesaurus object is destroyed and the
// file opened again, so the values must come from disk.
class LinktypeCommandsTest : public testing::ThesaurusTest {
 protected:
  void SetUp() override {
    ThesaurusTest::SetUp();
    th_ = Open();
    th_->SetMnemonic(1, "BT");
    th_->SetMnemonic(2, "NT");
    th_->SetReciprocal(1, 2);
    th_->SetMnemonic(9, "SN");
    // The prompter must start empty, because the tests compare its whole message list.
    prompter_.Calls.clear();
  }
  std::unique_ptr<TThesaur> th_;
};

TEST_F(LinktypeCommandsTest, DefineLinktypeRefusesNoThesaurusAndLinktypeZero) {
  EXPECT_FALSE(MayDefineLinktype(nullptr, 3, prompter_));
  EXPECT_FALSE(MayDefineLinktype(th_.get(), 0, prompter_));
  EXPECT_TRUE(MayDefineLinktype(th_.get(), 3, prompter_));
  EXPECT_EQ(prompter_.Messages(),
            (testing::Strings{"message Error||You must open a thesaurus first.|OK",
                              "message Information||Zero always means \"no link\".|OK"}));
}

TEST_F(LinktypeCommandsTest, SettingsAreReadAndStoredForOneLinktype) {
  th_->SetWeight(1, 40);
  th_->SetArrowStyle(1, 5);
  const TLinktypeSettings bt = ReadLinktypeSettings(*th_, 1);
  EXPECT_EQ(bt.ArrowStyle, 5);
  EXPECT_EQ(bt.Reciprocal, 2);
  EXPECT_EQ(bt.Weight, 40);
  EXPECT_EQ(bt.Mnemonic, "BT");
  // Linktype 77 was never set up, so it reads as zeros and an empty mnemonic instead of failing.
  const TLinktypeSettings none = ReadLinktypeSettings(*th_, 77);
  EXPECT_EQ(none.Reciprocal, 0);
  EXPECT_EQ(none.Mnemonic, "");

  // A compound reciprocal is recorded only for a linktype without a reciprocal, so it is stored
  // before the reciprocal; a linktype that is a compound reciprocal never gets one.
  EXPECT_EQ(StoreLinktypeSettings(*th_, 3, {7, 5, 5, -300, "RT" + std::string(300, 'X')}),
            "Linktype 5 is used only for automatic reciprocation");
  EXPECT_EQ(StoreLinktypeSettings(*th_, 3, {7, 5, 6, -300, "RT" + std::string(300, 'X')}), "");
  const TLinktypeSettings rt = ReadLinktypeSettings(*th_, 3);
  EXPECT_EQ(rt.ArrowStyle, 7);
  EXPECT_EQ(rt.CompoundReciprocal, 5);
  EXPECT_EQ(rt.Reciprocal, 6);
  EXPECT_EQ(th_->Reciprocal(6), 3);
  // The refused first call tried to make 5 a reciprocal as well; as a compound reciprocal it stays
  // without one.
  EXPECT_EQ(th_->Reciprocal(5), 0);
  EXPECT_EQ(rt.Weight, -300);
  // The mnemonic passed in has 2 + 300 = 302 characters and is cut to 255: "RT" and 253 times X.
  EXPECT_EQ(rt.Mnemonic, "RT" + std::string(253, 'X'));

  // Reopened, the file holds the same.
  th_.reset();
  th_ = Open();
  EXPECT_EQ(ReadLinktypeSettings(*th_, 3).Mnemonic.size(), 255u);
  EXPECT_EQ(ReadLinktypeSettings(*th_, 3).CompoundReciprocal, 5);
}

TEST_F(LinktypeCommandsTest, KeywordLinktypeAsksFromOldToNewAndSavesOnlyOnOK) {
  th_->KeywordLinktype = 1;
  th_->SaveKeywordSettings();
  const std::string question =
      "message Confirmation||Change linktype to point from keywords to multiword terms from 1 "
      "(BT) to 9 (SN)?|OKCancel";

  // The answer has to be queued before the command, which asks while it runs.
  prompter_.AnswerNext(TMsgAnswer::Cancel);
  KeywordLinktypeCommand(*th_, 9, prompter_);
  EXPECT_EQ(th_->KeywordLinktype, 1);

  prompter_.AnswerNext(TMsgAnswer::OK);
  KeywordLinktypeCommand(*th_, 9, prompter_);
  // Both questions name 1 as the old linktype, since Cancel left it in place.
  EXPECT_EQ(prompter_.Messages(), (testing::Strings{question, question}));
  th_.reset();
  th_ = Open();
  EXPECT_EQ(th_->KeywordLinktype, 9);

  // Zero turns keyword links off; a linktype without a mnemonic shows empty brackets.
  prompter_.Calls.clear();
  KeywordLinktypeCommand(*th_, 0, prompter_);
  EXPECT_EQ(prompter_.Messages(),
            (testing::Strings{"message Confirmation||Change linktype to point from keywords to "
                              "multiword terms from 9 (SN) to 0 ()?|OKCancel"}));
  EXPECT_EQ(th_->KeywordLinktype, 0);
}

TEST_F(LinktypeCommandsTest, IncompatiblePairsAreStoredSmallerFirstAs16BitNumbers) {
  // The pair {3, 7} repeats {7, 3} once the smaller number is put first, so four calls leave three
  // pairs. In {65539, 2}, 65539 is 65536 + 3 and keeps only its low 16 bits, giving 3 and the
  // stored pair 2, 3.
  const struct { int first, second; } added[] = {{7, 3}, {3, 7}, {201, 200}, {65539, 2}};
  for (const auto& pair : added) AddIncompatiblePair(*th_, pair.first, pair.second);
  ASSERT_EQ(th_->Incompatibles.size(), 3u);
  const std::pair<int, int> expected[] = {{2, 3}, {3, 7}, {200, 201}};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(th_->Incompatibles[i].First, expected[i].first);
    EXPECT_EQ(th_->Incompatibles[i].Second, expected[i].second);
  }
  // A linktype may be incompatible with itself, but both numbers must be above zero, and a false
  // first argument refuses even a good pair.
  EXPECT_TRUE(MayAddIncompatible(true, 1, 1));
  EXPECT_FALSE(MayAddIncompatible(true, 0, 4));
  EXPECT_FALSE(MayAddIncompatible(true, 4, -1));
  EXPECT_FALSE(MayAddIncompatible(false, 4, 5));
}

}  // namespace
}  // namespace ravo
