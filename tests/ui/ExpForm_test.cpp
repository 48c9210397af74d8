// The explosion window: hidden until the first explosion, its rows, a new result, double-click.
#include "ui/analysis/TTheExpForm.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>

#include "UiTest.h"
#include "ui/QtPrompter.h"
#include "ui/TTheClipForm.h"
#include "ui/TTheProForm.h"
#include "ui/Travoform.h"

namespace ravo {
namespace {

class ExpForm : public TWindowTest {
 protected:
  // Linktype 3 is its own reciprocal with weight 60, so the one link can be followed from CAT to
  // PET FOOD and back, which the two explosions below depend on. The windows are registered in
  // windows_ before the thesaurus is opened.
  void SetUp() override {
    TWindowTest::SetUp();
    MakeSample([](TThesaur& thesaurus) {
      thesaurus.SetReciprocal(3, 3);
      thesaurus.SetWeight(3, 60);
      thesaurus.AddTerm("CAT");
      thesaurus.SetLink(3, "CAT", "PET FOOD");
    });
    windows_.ravoform = &main_;
    windows_.TheClipForm = &clip_;
    windows_.TheExpForm = &exp_;
    prompter_.SetProgressWindow(&progress_);
    main_.OpenThesaurus(SamplePath());
  }
  void Trigger(const char* name) {
    main_.findChild<QAction*>(QString::fromLatin1(name))->trigger();
  }
  // Reads each grid row as "weight term". A row that lacks either cell item gives an empty string,
  // which is how the blank last row appears in the expected lists.
  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    for (int row = 0; row < exp_.DrawGrid1->rowCount(); ++row) {
      const QTableWidgetItem* weight = exp_.DrawGrid1->item(row, 0);
      const QTableWidgetItem* term = exp_.DrawGrid1->item(row, 1);
      rows.push_back(weight && term ? (weight->text() + " " + term->text()).toStdString() : "");
    }
    return rows;
  }

  // The order of these members matters: main_ takes references to windows_ and prompter_, and
  // clip_ and exp_ take main_, so each is built after what it refers to and destroyed before it.
  TRavoWindows windows_;
  TTheProForm progress_;
  TQtPrompter prompter_;
  Travoform main_{windows_, prompter_, lists_};
  TTheClipForm clip_{main_};
  TTheExpForm exp_{main_};
};

TEST_F(ExpForm, HiddenGridFirstThenRankedRowsAndAnEmptyOne) {
  EXPECT_EQ(exp_.windowTitle(), "Ravo32 explosion");
  // Nothing has been exploded yet, so the window opens with its grid hidden, though the heading
  // and column width are already set.
  Trigger("Explosion1");
  EXPECT_TRUE(exp_.isVisible());
  EXPECT_FALSE(exp_.DrawGrid1->isVisible());
  EXPECT_EQ(exp_.DrawGrid1->horizontalHeaderItem(0)->text(), "Weight");
  EXPECT_EQ(exp_.DrawGrid1->columnWidth(1), 159);

  clip_.ClipTerm("CAT");
  Trigger("Explodeclipboard1");
  EXPECT_TRUE(exp_.DrawGrid1->isVisible());
  // The starting term ranks at 100, and PET FOOD gets 60, the weight of linktype 3.
  EXPECT_EQ(Rows(), (std::vector<std::string>{"100 CAT", "60 PET FOOD", ""}));

  // A new result (Enrich weighted stems on the clipboard) shows at once.
  QGuiApplication::clipboard()->setText(QStringLiteral("100\tpet"));
  // The stem "pet" finds PET FOOD at 100, and CAT then follows over the same link at 60, so the
  // ranking is the reverse of the first one.
  Trigger("Enrichweightedstems1");
  EXPECT_EQ(Rows(), (std::vector<std::string>{"100 PET FOOD", "60 CAT", ""}));

  // Emitting the signal by hand does not move the current cell as a real double-click would, so
  // the cell is set first.
  exp_.DrawGrid1->setCurrentCell(1, 1);
  emit exp_.DrawGrid1->cellDoubleClicked(1, 1);
  EXPECT_EQ(main_.HeadTerm, "CAT");
  exp_.DrawGrid1->setCurrentCell(2, 1);  // the empty row does nothing
  emit exp_.DrawGrid1->cellDoubleClicked(2, 1);
  EXPECT_EQ(main_.HeadTerm, "CAT");
}

}  // namespace
}  // namespace ravo
