// Clipboard references and the enrichment of weighted stems.
#include "analysis/ClipboardReferences.h"

#include <gtest/gtest.h>

#include "AnalysisFixture.h"

namespace ravo::testing {
namespace {

class ClipboardReferencesTest : public AnalysisTest {
 protected:
  TTestClock clock_;
  TExplosion explosion_{prompter_, clock_};
};

TEST_F(ClipboardReferencesTest, ReferencesReadAsTheLinkedTermsEntry) {
  Link(kBT, "DOGS", "ANIMALS");
  th_->SetLink(kSN, "DOGS", "Barking pets");  // a note: no reciprocal, no line
  Link(kRT, "DOGS", "WOLVES");
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {
      {"dogs", "ANIMALS\tNT\tDOGS\r\nWOLVES\tRT\tDOGS\r\n"},
      {"dogs  \r\nnothing\r\n", ""},  // trailing spaces do not match
      {"animals\nDOGS", "DOGS\tBT\tANIMALS\r\nANIMALS\tNT\tDOGS\r\nWOLVES\tRT\tDOGS\r\n"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ClipboardReferences(*th_, c.text), c.expected) << c.text;
}

TEST_F(ClipboardReferencesTest, EnrichAddsTheStemsOfTermsReached) {
  th_->SetWeight(kRT, 60);
  Link(kRT, "CAT", "PET FOOD");
  // CAT keeps 100; PET FOOD is reached at 60 and shares it among its 2 words.
  EXPECT_EQ(EnrichWeightedStems(explosion_, *th_, "100\tcat"),
            "100\tCAT\r\n30\tFOOD\r\n30\tPET\r\n");
  EXPECT_EQ(EnrichWeightedStems(explosion_, *th_, "x\tcat\r\nno tab\r\n70000\tfood\r\n"),
            "100\tCAT\r\n32767\tFOOD\r\n30\tPET\r\n");
  EXPECT_EQ(EnrichWeightedStems(explosion_, *th_, ""), "");
  // The explosion window shows the enrichment's explosion afterwards.
  EXPECT_EQ(explosion_.RankedCount(), 0u);
}

TEST_F(ClipboardReferencesTest, EnrichSpreadsWithThePropagationThresholdLeftBefore) {
  th_->SetWeight(kRT, 20);
  Link(kRT, "CAT", "DOG");
  th_->SetWeight(kNT, 100);
  Link(kNT, "DOG", "PUPPY");
  explosion_.ExplosionThreshold = 10;
  // 25 after start-up: DOG (20) is not expanded.
  EXPECT_EQ(EnrichWeightedStems(explosion_, *th_, "100\tcat"), "100\tCAT\r\n20\tDOG\r\n");
  explosion_.ExplodeClipboard(*th_, {"x"});
  EXPECT_EQ(explosion_.PropagationThreshold, 6);
  EXPECT_EQ(EnrichWeightedStems(explosion_, *th_, "100\tcat"),
            "100\tCAT\r\n20\tDOG\r\n20\tPUPPY\r\n");
}

}  // namespace
}  // namespace ravo::testing
