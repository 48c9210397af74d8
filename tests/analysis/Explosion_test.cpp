// The explosion: spreading, back-flow, inhibition, ranking, limits, deadline and the seedings.
#include "analysis/Explosion.h"

#include <gtest/gtest.h>

#include "AnalysisFixture.h"

namespace ravo::testing {
namespace {

class ExplosionTest : public AnalysisTest {
 protected:
  // The ranked rows as "weight term".
  Strings Rows() const {
    Strings rows;
    for (std::size_t i = 0; i < explosion_.RankedCount(); ++i)
      rows.push_back(std::to_string(explosion_.Ranked(i).Pair.First) + " " +
                     explosion_.Ranked(i).Term);
    return rows;
  }
  void Explode(const std::string& seed) {
    explosion_.ExplodeHeading(seed);
    explosion_.SpreadActivation(*th_);
  }

  TTestClock clock_;
  TExplosion explosion_{prompter_, clock_};
};

TEST_F(ExplosionTest, SeedWithoutLinksStandsAlone) {
  th_->AddTerm("LONE");
  Explode("LONE");
  EXPECT_EQ(Rows(), Strings({"100 LONE"}));
  Explode("NOT A TERM");
  EXPECT_EQ(Rows(), Strings({"100 NOT A TERM"}));
}

TEST_F(ExplosionTest, ActivationNeverFlowsBackAlongItsLink) {
  th_->SetWeight(kBT, 50);
  th_->SetWeight(kNT, 50);
  Link(kBT, "A", "B");
  Explode("A");
  EXPECT_EQ(Rows(), Strings({"100 A", "50 B"}));
  ASSERT_EQ(explosion_.LinkList().size(), 1u);
  EXPECT_EQ(explosion_.LinkList()[0].Source, 0);
  EXPECT_EQ(explosion_.LinkList()[0].Target, 1);
  EXPECT_EQ(explosion_.LinkList()[0].Linktype, kBT);
}

TEST_F(ExplosionTest, TwoSourcesCombineAndNegativeWeightsInhibit) {
  th_->SetWeight(kRT, 50);
  Link(kRT, "A", "B");
  Link(kRT, "A", "C");
  Link(kRT, "B", "D");
  Link(kRT, "C", "D");
  Explode("A");
  // D: 25 from B, then 25 + 75 * 25 / 100 = 43 from C.
  EXPECT_EQ(Rows(), Strings({"100 A", "50 B", "50 C", "43 D"}));

  th_->SetWeight(kUSE, -50);
  th_->SetWeight(kNT, 60);
  Link(kNT, "X", "Y");
  Link(kUSE, "X", "Z");  // Z enters at 0 * 50 / 100 and is dropped
  Link(kUSE, "Y", "Q");  // Q is new: 0
  Explode("X");
  EXPECT_EQ(Rows(), Strings({"100 X", "60 Y"}));
  // A weight of 60 reached by -50 becomes 60 * 50 / 100.
  explosion_.ExplodeHeading("P");
  explosion_.AddActivation("Y", 60, -1, 0);
  explosion_.AddActivation("Y", -50, -1, 0);
  EXPECT_EQ(explosion_.ActivationList()[1].Pair.First, 30);
}

TEST_F(ExplosionTest, RanksByWeightThenTermAndKeepsNodeNumbers) {
  th_->SetWeight(kNT, 40);
  th_->SetWeight(kRT, 10);
  Link(kNT, "HUB", "ZED");
  Link(kNT, "HUB", "ALPHA");
  Link(kRT, "HUB", "LOW");
  Explode("HUB");
  EXPECT_EQ(Rows(), Strings({"100 HUB", "40 ALPHA", "40 ZED"}));
  // NT links come before RT ones, so LOW was node 3; ALPHA and ZED keep their numbers.
  ASSERT_EQ(explosion_.ActivationList().size(), 3u);
  EXPECT_EQ(explosion_.ActivationList()[1].Term, "ALPHA");
  EXPECT_EQ(explosion_.ActivationList()[1].Pair.Second, 1);
  EXPECT_EQ(explosion_.ActivationList()[2].Term, "ZED");
  EXPECT_EQ(explosion_.ActivationList()[2].Pair.Second, 2);
}

TEST_F(ExplosionTest, PropagationThresholdsOfTheSeedings) {
  th_->SetWeight(kNT, 18);
  Link(kNT, "ROOT", "MID");
  th_->SetWeight(kRT, 100);
  Link(kRT, "MID", "LEAF");
  // MID gets 18 and, at the propagation threshold of 18, passes 18 on to LEAF.
  explosion_.ExplodeClipboard(*th_, {"root"});
  EXPECT_EQ(explosion_.PropagationThreshold, 18);
  EXPECT_EQ(explosion_.LinkList().size(), 2u);
  EXPECT_EQ(Rows(), Strings({"100 ROOT"}));
  ASSERT_TRUE(explosion_.ExplodeHeadingForGraphic(*th_, "ROOT", std::nullopt));
  EXPECT_EQ(explosion_.PropagationThreshold, 12);
  EXPECT_EQ(explosion_.ActivationLimit, 1000);
  EXPECT_FALSE(explosion_.ExplodeHeadingForGraphic(*th_, "", std::nullopt));
  EXPECT_EQ(prompter_.Messages().back(), "message Warning||No heading term to start from|OK");
}

TEST_F(ExplosionTest, ExpansionUnderWayOvershootsTheLimit) {
  Link(kNT, "TOP", "ONE");
  Link(kNT, "TOP", "TWO");
  Link(kNT, "TOP", "THREE");
  th_->SetWeight(kNT, 100);
  th_->SetWeight(kBT, 100);
  explosion_.ActivationLimit = 2;
  Explode("TOP");
  EXPECT_EQ(explosion_.ActivationList().size(), 4u);
  // ONE is not expanded: its link back to TOP made no record.
  EXPECT_EQ(explosion_.LinkList().size(), 3u);
  ASSERT_TRUE(explosion_.ExplodeHeadingForGraphic(*th_, "TOP", 1));
  EXPECT_EQ(explosion_.ActivationList().size(), 1u);
  EXPECT_EQ(explosion_.ActivationLimit, 2);
}

TEST_F(ExplosionTest, DeadlineEndsThePassAndTheResultIsRanked) {
  th_->SetWeight(kNT, 100);
  th_->SetWeight(kBT, 100);
  Link(kNT, "A", "B");
  Link(kNT, "B", "C");
  // The deadline is read once, then each step reads the clock: the third step is past it.
  clock_.SetStep(kPassBudget / 2 + std::chrono::milliseconds(1));
  Explode("A");
  EXPECT_EQ(Rows(), Strings({"100 A", "100 B"}));
  EXPECT_EQ(prompter_.Calls, Strings({"busy on", "busy off"}));
}

TEST_F(ExplosionTest, ClipboardStemsShareTheWeight) {
  th_->AddTerm("RED GREEN BLUE");
  th_->AddTerm("GREENHOUSE");
  th_->AddTerm("BLUE");
  explosion_.ExplosionThreshold = 33;
  explosion_.ExplodeClipboard(*th_, {"Blue red", "green", "RED"});
  // Stems BLUE, GREEN, RED: 33 each; the term with all three scores 99 through each of them.
  // GREENHOUSE begins with a stem but holds none of them as a word: it scores 0 and stays out.
  EXPECT_EQ(Rows(), Strings({"99 RED GREEN BLUE", "33 BLUE"}));
  explosion_.ExplodeClipboard(*th_, {});
  EXPECT_TRUE(explosion_.Created());
  EXPECT_EQ(explosion_.RankedCount(), 0u);
}

TEST_F(ExplosionTest, ScoreAboveHundredBeepsAndDeletedTermsAreNotSeeded) {
  th_->AddTerm("CAT CAT FOOD");
  th_->AddTerm("CATS");
  th_->DeleteTerm("CATS");
  explosion_.SeedFromStems(*th_, {{"CAT", {80, 0}}, {"FOOD", {80, 1}}});
  ASSERT_EQ(explosion_.ActivationList().size(), 1u);
  EXPECT_EQ(explosion_.ActivationList()[0].Pair.First, 100);
  EXPECT_EQ(prompter_.Calls, Strings({"beep"}));
}

}  // namespace
}  // namespace ravo::testing
