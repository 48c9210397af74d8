// Tests of the structure transformations: Delete link 3, Make virtual node, Apply and the pass.
#include <stdexcept>

#include "ThesaurusFixture.h"
#include "thesaurus/StructureTransform.h"

namespace ravo::testing {
namespace {

// BT (1) and NT (2) are reciprocals, RT (3) is its own; 5, 6 and 7 have the reciprocals 15, 16
// and 17; 9 is a note linktype.
class TransformTest : public ThesaurusTest {
 protected:
  void SetUp() override {
    ThesaurusTest::SetUp();
    th_ = OpenWithLinktypes();
    for (const int16_t linktype : {5, 6, 7})
      th_->SetReciprocal(linktype, static_cast<int16_t>(linktype + 10));
  }

  // The whole file as it stands, pending writes included.
  Bytes FileBytes() {
    th_->Flush();
    return ReadFileBytes(th_->FileName());
  }

  void LinkEach(int16_t linktype, const Strings& from, const Strings& to) {
    for (const std::string& term : from)
      for (const std::string& target : to) th_->SetLink(linktype, term, target);
  }

  // The two worked examples: X with BT links to Y and Z and Y with one to Z; P and Q with links
  // of type 7 to M and N.
  void LinkExamples() {
    LinkEach(1, {"X"}, {"Y", "Z"});
    th_->SetLink(1, "Y", "Z");
    LinkEach(7, {"P", "Q"}, {"M", "N"});
  }

  std::unique_ptr<TThesaur> th_;
};

TEST_F(TransformTest, DeleteLink3RemovesTheLinkThatATwoStepPathImplies) {
  LinkExamples();
  const Bytes before = FileBytes();

  DeleteLink3(*th_, prompter_, 1, 2, 1);  // X's link to Z has type 1, not 2
  EXPECT_TRUE(FileBytes() == before);

  DeleteLink3(*th_, prompter_, 1, 1, 1);
  EXPECT_EQ(Links(*th_, "X"), Strings{"1:Y"});
  EXPECT_EQ(Links(*th_, "Y"), (Strings{"1:Z", "2:X"}));
  EXPECT_EQ(Links(*th_, "Z"), Strings{"2:Y"});  // the reciprocal went too
}

TEST_F(TransformTest, DeleteLink3OnATriangleOfItsOwnReciprocalKeepsAPath) {
  LinkEach(3, {"X"}, {"Y", "Z"});
  th_->SetLink(3, "Y", "Z");
  DeleteLink3(*th_, prompter_, 3, 3, 3);
  // X-Z goes because of X-Y-Z; X-Y stays, since the path X-Z-Y it would rest on is gone.
  EXPECT_EQ(Links(*th_, "X"), Strings{"3:Y"});
  EXPECT_EQ(Links(*th_, "Y"), (Strings{"3:X", "3:Z"}));
  EXPECT_EQ(Links(*th_, "Z"), Strings{"3:Y"});
}

TEST_F(TransformTest, DeleteLink3StepsThroughALinkItHasJustRemoved) {
  // X's references are read once: X-Z, removed because of X-Y-Z, still leads on to W.
  LinkEach(1, {"X"}, {"Y", "Z", "W"});
  th_->SetLink(1, "Y", "Z");
  th_->SetLink(1, "Z", "W");
  DeleteLink3(*th_, prompter_, 1, 1, 1);
  EXPECT_EQ(Links(*th_, "X"), Strings{"1:Y"});
  EXPECT_EQ(Links(*th_, "Z"), (Strings{"1:W", "2:Y"}));
}

TEST_F(TransformTest, MakeVirtualNodeReplacesTheSharedLinksByOneLinkToTheNode) {
  LinkEach(7, {"P", "Q"}, {"M", "N"});
  MakeVirtualNode(*th_, prompter_, 5, 6, 7);
  EXPECT_EQ(Links(*th_, ":M:N"), (Strings{"6:M", "6:N", "15:P", "15:Q"}));
  EXPECT_EQ(Links(*th_, "P"), Strings{"5::M:N"});
  EXPECT_EQ(Links(*th_, "Q"), Strings{"5::M:N"});
  EXPECT_EQ(Links(*th_, "M"), Strings{"16::M:N"});
  EXPECT_EQ(Links(*th_, "N"), Strings{"16::M:N"});
}

TEST_F(TransformTest, ATermCoveringTwoGroupsIsLinkedToBoth) {
  LinkEach(7, {"P"}, {"A", "B", "C", "D"});
  LinkEach(7, {"Q"}, {"A", "B"});
  LinkEach(7, {"R"}, {"C", "D"});
  th_->SetLink(3, "P", "OTHER");  // links of other types stay
  MakeVirtualNode(*th_, prompter_, 5, 6, 7);
  EXPECT_EQ(Links(*th_, "P"), (Strings{"3:OTHER", "5::A:B", "5::C:D"}));
  EXPECT_EQ(Links(*th_, "Q"), Strings{"5::A:B"});
  EXPECT_EQ(Links(*th_, "R"), Strings{"5::C:D"});
  EXPECT_EQ(Links(*th_, ":C:D"), (Strings{"6:C", "6:D", "15:P", "15:R"}));
}

TEST_F(TransformTest, OnlySetsOfTwoOrMoreSharedReferencesMakeNodes) {
  LinkEach(7, {"P"}, {"M", "N"});
  LinkEach(7, {"Q"}, {"M", "O"});  // shares only M with P
  th_->SetLink(7, "R", "M");       // a single reference is never collected
  th_->SetLink(7, "S", "N");
  const Bytes before = FileBytes();
  MakeVirtualNode(*th_, prompter_, 5, 6, 7);
  EXPECT_TRUE(FileBytes() == before);
}

TEST_F(TransformTest, SharedSetsAreFoundIgnoringLetterCase) {
  th_->SetLink(9, "P", "red");  // notes: free text in any case, no reciprocal
  th_->SetLink(9, "P", "Bl\xE9");
  th_->SetLink(9, "Q", "RED");
  th_->SetLink(9, "Q", "BL\xC9");
  MakeVirtualNode(*th_, prompter_, 5, 9, 9);
  // The node is named after the first term's spelling; each term loses its own spelling.
  EXPECT_EQ(Links(*th_, ":Bl\xE9:red"), (Strings{"9:Bl\xE9", "9:red", "15:P", "15:Q"}));
  EXPECT_EQ(Links(*th_, "P"), Strings{"5::Bl\xE9:red"});
  EXPECT_EQ(Links(*th_, "Q"), Strings{"5::Bl\xE9:red"});
}

TEST_F(TransformTest, NamesThatCannotBeTermsMakeNoNodes) {
  // A compound member makes a compound name, which cannot be linked from; members of 200 bytes
  // make a name longer than a key. Either node would leave the terms linked to nothing.
  LinkEach(7, {"P", "Q"}, {"C", "A+B"});
  LinkEach(7, {"R", "S"}, {std::string(200, 'A'), std::string(200, 'B')});
  const Bytes before = FileBytes();
  MakeVirtualNode(*th_, prompter_, 5, 6, 7);
  EXPECT_TRUE(FileBytes() == before);
}

TEST_F(TransformTest, ATermThatRefusesTheNodeKeepsItsDirectLinks) {
  th_->AddIncompatible(5, 9);
  th_->SetLink(9, "P", "A note");
  LinkEach(7, {"P", "Q"}, {"M", "N"});
  MakeVirtualNode(*th_, prompter_, 5, 6, 7);
  EXPECT_EQ(Links(*th_, "P"), (Strings{"7:M", "7:N", "9:A note"}));
  EXPECT_EQ(Links(*th_, "Q"), Strings{"5::M:N"});
  EXPECT_EQ(Links(*th_, ":M:N"), (Strings{"6:M", "6:N", "15:Q"}));
}

TEST_F(TransformTest, AMemberThatRefusesTheNodeKeepsTheTermsLinkedToIt) {
  th_->AddIncompatible(16, 9);
  th_->SetLink(9, "M", "A note");  // M refuses the reciprocal of the node's link
  LinkEach(7, {"P", "Q"}, {"M", "N"});
  MakeVirtualNode(*th_, prompter_, 5, 6, 7);
  EXPECT_EQ(Links(*th_, "P"), (Strings{"7:M", "7:N"}));
  EXPECT_EQ(Links(*th_, "Q"), (Strings{"7:M", "7:N"}));
  EXPECT_EQ(Links(*th_, ":M:N"), Strings{"6:N"});
}

TEST_F(TransformTest, ApplyingARuleAgainAddsTheNewTermToTheExistingNode) {
  // With one linktype for the node's links and the collected ones, the node itself is collected
  // the second time; it keeps its members instead of being linked to itself.
  LinkEach(6, {"P", "Q"}, {"M", "N"});
  MakeVirtualNode(*th_, prompter_, 5, 6, 6);
  LinkEach(6, {"R"}, {"M", "N"});
  MakeVirtualNode(*th_, prompter_, 5, 6, 6);
  EXPECT_EQ(Links(*th_, ":M:N"), (Strings{"6:M", "6:N", "15:P", "15:Q", "15:R"}));
  EXPECT_EQ(Links(*th_, "R"), Strings{"5::M:N"});
  EXPECT_EQ(Links(*th_, "M"), Strings{"16::M:N"});
}

TEST_F(TransformTest, ApplyRunsTheSwitchedOnRulesInOrderAndSkipsTheOthers) {
  LinkExamples();
  th_->TransformRules = {{0, 1, 1, 1}, {2, 5, 6, 7}, {5, 5, 6, 7}, {-1, 1, 1, 1}};
  const Bytes before = FileBytes();
  prompter_.Calls.clear();
  ApplyTransformRules(*th_, prompter_);
  EXPECT_TRUE(FileBytes() == before);
  EXPECT_TRUE(prompter_.Calls.empty());

  // Both switched-on rules run; the switched-off one between them does not.
  th_->TransformRules = {{3, 5, 6, 7}, {0, 1, 1, 1}, {1, 1, 1, 1}};
  ApplyTransformRules(*th_, prompter_);
  EXPECT_EQ(Links(*th_, "P"), Strings{"5::M:N"});
  EXPECT_EQ(Links(*th_, "X"), Strings{"1:Y"});
}

TEST_F(TransformTest, RulesWithLinktypesOutsideOneTo255ChangeNothing) {
  LinkExamples();
  th_->SetLink(1, "X", "W");  // no link between Y and W: a third link type 0 would match it
  const Bytes before = FileBytes();
  const struct {
    int16_t Kind, L1, L2, L3;
  } kRules[] = {
      {1, 257, 1, 1}, {1, 1, 1, 257}, {1, 1, 1, 0},   {1, 1, -1, 1},
      {3, 300, 6, 7}, {3, 5, 300, 7}, {3, 5, 6, 263}, {3, 0, 6, 7},
  };
  for (const auto& rule : kRules) {
    th_->TransformRules = {{rule.Kind, rule.L1, rule.L2, rule.L3}};
    ApplyTransformRules(*th_, prompter_);
    EXPECT_TRUE(FileBytes() == before)
        << rule.Kind << ": " << rule.L1 << " " << rule.L2 << " " << rule.L3;
  }
}

TEST_F(TransformTest, ThePassShowsTheFirstLetterOfEachLiveTerm) {
  for (const char* term : {":NODE", "APPLE", "AXE", "BEE", "CAT", "ZOO", "\xC9T\xC9"})
    th_->AddTerm(term);
  th_->DeleteTerm("CAT");
  prompter_.Calls.clear();
  DeleteLink3(*th_, prompter_, 1, 1, 1);
  EXPECT_EQ(prompter_.Calls, (Strings{"progress show 27", "busy on", "progress 1", "progress 2",
                                      "progress 26", "progress 27", "busy off", "progress hide"}));
}

// Fails while the pass is under way.
class TFailingPrompter : public TRecordingPrompter {
 public:
  void SetProgress(int position) override {
    TRecordingPrompter::SetProgress(position);
    throw std::runtime_error("failed");
  }
};

TEST_F(TransformTest, AFailingPassStillRestoresTheCursorAndHidesTheProgress) {
  th_->AddTerm("APPLE");
  TFailingPrompter failing;
  EXPECT_THROW(MakeVirtualNode(*th_, failing, 5, 6, 7), std::runtime_error);
  EXPECT_EQ(failing.Calls,
            (Strings{"progress show 27", "busy on", "progress 1", "busy off", "progress hide"}));
}

TEST(TransformationNames, AreTheWindowsItemsAndNewRulesAreSwitchedOn) {
  EXPECT_EQ(TransformationName(0), "Delete link 3");
  EXPECT_EQ(TransformationName(1), "Make virtual node");
  EXPECT_EQ(TransformationName(2), "");
  EXPECT_EQ(NewRuleKind(TTransformation::DeleteLink3), 1);
  EXPECT_EQ(NewRuleKind(TTransformation::MakeVirtualNode), 3);
}

}  // namespace
}  // namespace ravo::testing
