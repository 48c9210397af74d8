// The consistency report window: findings listed, double-click, Fix after asking, read-only.
#include "ui/TTheChkForm.h"

#include <gtest/gtest.h>

#include <QAction>

#include "UiTest.h"
#include "ui/QtPrompter.h"
#include "ui/TTheProForm.h"
#include "ui/Travoform.h"

namespace ravo {
namespace {

// Sets up a main window and its report window on a sample with exactly one fault, so the tests can
// follow that finding from the grid through the question to the fix.
class ChkForm : public TWindowTest {
 protected:
  void SetUp() override {
    TWindowTest::SetUp();
    MakeSample([](TThesaur& thesaurus) {
      thesaurus.SetReciprocal(1, 2);
      thesaurus.SetMnemonic(1, "BT");
      thesaurus.SetMnemonic(2, "NT");
      thesaurus.AddTerm("ANIMALS");
      // PutLink writes this one direction only, whereas SetLink below also writes the reciprocal.
      // ANIMALS therefore lacks an NT to CATS but has one to DOGS, which makes one finding.
      thesaurus.PutLink(1, "CATS", "ANIMALS");  // no NT back
      thesaurus.SetLink(1, "DOGS", "ANIMALS");
    });
    windows_.ravoform = &main_;
    windows_.TheChkForm = &chk_;
    prompter_.SetProgressWindow(&progress_);
  }
  // Joins the three columns of a row with "|", so that a whole report can be compared as a list of
  // strings.
  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    for (int row = 0; row < chk_.FindingsGrid->rowCount(); ++row)
      rows.push_back((chk_.FindingsGrid->item(row, 0)->text() + "|" +
                      chk_.FindingsGrid->item(row, 1)->text() + "|" +
                      chk_.FindingsGrid->item(row, 2)->text())
                         .toStdString());
    return rows;
  }

  TRavoWindows windows_;
  // Declared before prompter_ and so destroyed after it; the prompter's pointer to this window
  // needs no clearing in a TearDown.
  TTheProForm progress_;
  TQtPrompter prompter_;
  Travoform main_{windows_, prompter_, lists_};
  TTheChkForm chk_{main_};
};

TEST_F(ChkForm, ListsShowsTermsAndFixesAfterAsking) {
  main_.OpenThesaurus(SamplePath());
  // The menu item both shows the window and runs the check, since the rows are there without a
  // call to Check().
  main_.findChild<QAction*>(QStringLiteral("Checkconsistency1"))->trigger();
  EXPECT_TRUE(chk_.isVisible());
  EXPECT_EQ(Rows(),
            (std::vector<std::string>{
                "missing-reciprocal|CATS|CATS has BT ANIMALS, but ANIMALS holds no NT back"}));
  EXPECT_EQ(chk_.CountLabel->text(), "1 findings, 1 fixable");
  EXPECT_TRUE(chk_.FixButton->isEnabled());

  chk_.FindingsGrid->setCurrentCell(0, 1);
  // The signal is emitted directly, so no mouse events are needed. The heading then becomes CATS,
  // the term in column 1 of that row.
  emit chk_.FindingsGrid->cellDoubleClicked(0, 1);
  EXPECT_EQ(main_.HeadTerm, "CATS");

  // Each click on Fix asks first, so an answer is queued before each click. After No the finding
  // is still listed.
  TQtPrompter::SetNextAnswer(QMessageBox::No);
  chk_.FixButton->click();
  EXPECT_EQ(Rows().size(), 1u);
  TQtPrompter::SetNextAnswer(QMessageBox::Yes);
  chk_.FixButton->click();
  // After Yes the grid, the label and the button all reflect the repaired thesaurus without
  // another check from the menu.
  EXPECT_EQ(Rows(), std::vector<std::string>{});
  EXPECT_EQ(chk_.CountLabel->text(), "No faults found");
  EXPECT_FALSE(chk_.FixButton->isEnabled());
  EXPECT_EQ(TQtPrompter::ShownMessages().back().Text.toStdString(),
            "Add the missing reciprocals and remove the dangling references (1 findings)?");
}

TEST_F(ChkForm, ReadOnlyThesaurusIsCheckedButNotFixed) {
  ASSERT_TRUE(OpenReadOnly(main_, SamplePath()));
  // Check() is called directly here. The fault is still found and listed, but the button stays
  // disabled because the fix would have to write.
  chk_.Check();
  EXPECT_EQ(Rows().size(), 1u);
  EXPECT_FALSE(chk_.FixButton->isEnabled());
}

}  // namespace
}  // namespace ravo
