// Tests of the linktype dialog, Keyword linktype and the incompatible linktypes window.
#include <gtest/gtest.h>

#include <unistd.h>
#include <QTimer>

#include <filesystem>
#include <functional>

#include "UiTest.h"
#include "platform/RecordingPrompter.h"
#include "support/TestFiles.h"
#include "thesaurus/Thesaurus.h"
#include "ui/DesignScale.h"
#include "ui/TTheIncForm.h"
#include "ui/TTheLtpForm.h"
#include "ui/Travoform.h"

namespace ravo {
namespace {

// A main window on a thesaurus with BT (1) and NT (2) reciprocal, RT (3) its own reciprocal, and
// the note linktype SN (9).
class TLinktypeFormsTest : public TWindowTest {
 protected:
  // The sample is filled through the callback first and then opened by its path, so the main
  // window reads these values from the file.
  void SetUp() override {
    TWindowTest::SetUp();
    MakeSample([](TThesaur& thesaurus) {
      const std::pair<int16_t, const char*> mnemonics[] = {
          {1, "BT"}, {2, "NT"}, {3, "RT"}, {9, "SN"}};
      for (const auto& [linktype, mnemonic] : mnemonics) thesaurus.SetMnemonic(linktype, mnemonic);
      thesaurus.SetReciprocal(1, 2);
      thesaurus.SetReciprocal(3, 3);
      thesaurus.SetWeight(1, 40);
      thesaurus.SetArrowStyle(1, 5);
      thesaurus.AddTerm("HEAT");
    });
    main_.OpenThesaurus(SamplePath());
  }

  // Runs Define linktype, acting on the dialog with `act` once it is up.
  void Define(const std::function<void()>& act) {
    // Stays false if the dialog never runs its event loop, which the check after the call turns
    // into a failure.
    bool shown = false;
    // DefineLinktype blocks while the dialog is up, so the timer is started beforehand and fires
    // inside the dialog's own event loop.
    QTimer::singleShot(0, &ltp_, [&] {
      shown = ltp_.isVisible();
      act();
      // Closes a dialog that `act` left open; without this the blocking call would never return
      // and the test would hang.
      if (ltp_.isVisible()) ltp_.reject();
    });
    ltp_.DefineLinktype();
    EXPECT_TRUE(shown);
  }
  void ExpectMessage(QMessageBox::Icon icon, const QString& text,
                     QMessageBox::StandardButtons buttons) {
    // Leaves this helper before back() is called on an empty list, which would be undefined
    // behaviour.
    ASSERT_FALSE(TQtPrompter::ShownMessages().empty());
    const auto& shown = TQtPrompter::ShownMessages().back();
    EXPECT_EQ(shown.Icon, icon);
    EXPECT_EQ(shown.Text, text);
    EXPECT_EQ(shown.Buttons, buttons);
  }
  static QStringList Rows(const QTableWidget& grid) {
    QStringList rows;
    for (int row = 0; row < grid.rowCount(); ++row) {
      const QTableWidgetItem* first = grid.item(row, 0);
      const QTableWidgetItem* second = grid.item(row, 1);
      // A row without items gives an empty string, so a blank row still counts as an entry and
      // differs from a grid without rows.
      rows.append(first && second ? first->text() + QLatin1Char(',') + second->text() : QString());
    }
    return rows;
  }

  // The order of these members matters: C++ constructs them from top to bottom and destroys them
  // in reverse. The main window is built from the windows list and the prompter, and the two forms
  // are built from the main window, so they come last and go first.
  TRavoWindows windows_;
  TQtPrompter prompter_;
  Travoform main_{windows_, prompter_, lists_};
  TTheLtpForm ltp_{main_};
  TTheIncForm inc_{main_};
};

TEST_F(TLinktypeFormsTest, DefineLinktypeRefusesLinktypeZeroAndNoThesaurusWithoutTheDialog) {
  TQtPrompter::SetNextAnswer(QMessageBox::Ok);
  // The test has set no current linktype, so the command finds 0 and refuses.
  ltp_.DefineLinktype();
  ExpectMessage(QMessageBox::Information, QStringLiteral("Zero always means \"no link\"."),
                QMessageBox::Ok);

  main_.CloseThesaurus();
  TQtPrompter::SetNextAnswer(QMessageBox::Ok);
  // Still no linktype has been chosen, yet the missing thesaurus is what gets reported: that check
  // comes before the one for zero.
  ltp_.DefineLinktype();
  ExpectMessage(QMessageBox::Critical, QStringLiteral("You must open a thesaurus first."),
                QMessageBox::Ok);
  EXPECT_EQ(TQtPrompter::ShownMessages().size(), 2u);
  EXPECT_FALSE(ltp_.isVisible());
}

TEST_F(TLinktypeFormsTest, TheDialogShowsTheCurrentLinktypeAndOKStoresItsValues) {
  EXPECT_EQ(ltp_.windowTitle(), QStringLiteral("Editing linktype"));
  EXPECT_EQ(ltp_.size(), Scaled(ltp_, QSize(305, 242)));
  main_.SetCurrentLinktype(1);
  Define([&] {
    EXPECT_TRUE(ltp_.isModal());
    EXPECT_EQ(ltp_.CodeLabel->text(), QStringLiteral("#1"));
    EXPECT_EQ(ltp_.MnemEdit->text(), QStringLiteral("BT"));
    EXPECT_EQ(ltp_.RecipSpinEdit->value(), 2);
    EXPECT_EQ(ltp_.RecipMnemLabel->text(), QStringLiteral("NT"));
    EXPECT_EQ(ltp_.CRecipSpinEdit->value(), 0);
    // Zero stands for no linktype, so the label beside it is empty.
    EXPECT_EQ(ltp_.CRecipMnemLabel->text(), QString());
    EXPECT_EQ(ltp_.WeightSpinEdit->value(), 40);
    EXPECT_EQ(ltp_.ArrowStyleListBox->currentRow(), 5);
    EXPECT_TRUE(ltp_.OKButton->isEnabled());
    EXPECT_TRUE(ltp_.OKButton->isDefault());

    // The mnemonic label follows the spin box at once, before anything is stored.
    ltp_.RecipSpinEdit->setValue(3);
    EXPECT_EQ(ltp_.RecipMnemLabel->text(), QStringLiteral("RT"));
    ltp_.CRecipSpinEdit->setValue(9);
    EXPECT_EQ(ltp_.CRecipMnemLabel->text(), QStringLiteral("SN"));
    ltp_.WeightSpinEdit->setValue(-7);
    ltp_.ArrowStyleListBox->setCurrentRow(7);
    ltp_.MnemEdit->setText(QStringLiteral("BROADER \u00C9"));
    ltp_.OKButton->click();
    EXPECT_FALSE(ltp_.isVisible());
  });
  TThesaur& th = *main_.Thesaurus();
  // Reciprocals are kept in both directions. Linktype 1 moves from 2 to 3, so 3 gives up being its
  // own reciprocal and points to 1, while the former partner 2 falls back to 0.
  EXPECT_EQ(th.Reciprocal(1), 3);
  EXPECT_EQ(th.Reciprocal(3), 1);
  EXPECT_EQ(th.Reciprocal(2), 0);
  EXPECT_EQ(th.CompoundReciprocal(1), 9);
  EXPECT_EQ(th.Weight(1), -7);
  EXPECT_EQ(th.ArrowStyle(1), 7);
  // The thesaurus holds one byte per character: U+00C9 from the edit is stored as the Windows-1252
  // byte C9.
  EXPECT_EQ(th.GetMnemonic(1), "BROADER \xC9");
  // The main window shows the current linktype's mnemonic too and must be refreshed after OK.
  EXPECT_EQ(main_.LinktypeMnemEdit->text(), QStringLiteral("BROADER \u00C9"));
}

TEST_F(TLinktypeFormsTest, AReciprocalThatLinksUseIsRefusedAndTheDialogStaysOpen) {
  // Linktype 3 is its own reciprocal, so this one call makes a link from HEAT to LIGHT and one
  // back, the 2 links the message counts.
  main_.Thesaurus()->SetLink(3, "HEAT", "LIGHT");
  main_.SetCurrentLinktype(3);
  Define([&] {
    ltp_.RecipSpinEdit->setValue(5);
    ltp_.WeightSpinEdit->setValue(8);
    // Queued before the click, because the message box opens while the click is being handled.
    TQtPrompter::SetNextAnswer(QMessageBox::Ok);
    ltp_.OKButton->click();
    ExpectMessage(QMessageBox::Critical,
                  QStringLiteral("Linktype 3 is used by 2 links; remove them before changing its "
                                 "reciprocal"),
                  QMessageBox::Ok);
    EXPECT_TRUE(ltp_.isVisible());
    // The refused 5 is replaced by the stored reciprocal, so the open dialog shows what the
    // thesaurus really holds.
    EXPECT_EQ(ltp_.RecipSpinEdit->value(), 3);
  });
  EXPECT_EQ(main_.Thesaurus()->Reciprocal(3), 3);
  // The refusal must leave the would-be partner untouched as well.
  EXPECT_EQ(main_.Thesaurus()->Reciprocal(5), 0);
  EXPECT_EQ(main_.Thesaurus()->Weight(3), 8);  // the other values are stored
}

TEST_F(TLinktypeFormsTest, CancelStoresNothingAndTheNextShowReadsTheThesaurusAgain) {
  main_.SetCurrentLinktype(9);
  Define([&] {
    EXPECT_EQ(ltp_.CodeLabel->text(), QStringLiteral("#9"));
    EXPECT_EQ(ltp_.RecipSpinEdit->value(), 0);
    EXPECT_EQ(ltp_.ArrowStyleListBox->currentRow(), 0);
    ltp_.MnemEdit->setText(QStringLiteral("CHANGED"));
    ltp_.WeightSpinEdit->setValue(12);
    ltp_.CancelButton->click();
  });
  // Edits live only in the dialog's controls until OK, so Cancel has nothing to undo in the
  // thesaurus.
  EXPECT_EQ(main_.Thesaurus()->GetMnemonic(9), "SN");
  EXPECT_EQ(main_.Thesaurus()->Weight(9), 0);
  // The same dialog object is shown again. Its controls still held CHANGED and 12, so they must be
  // loaded anew from the thesaurus.
  Define([&] {
    EXPECT_EQ(ltp_.MnemEdit->text(), QStringLiteral("SN"));
    EXPECT_EQ(ltp_.WeightSpinEdit->value(), 0);
  });
}

TEST_F(TLinktypeFormsTest, ArrowStylesAreEightItemsInSixteenPixelArial) {
  // The row number is the stored arrow style: style 5 selects row 5, and choosing row 7 stores 7.
  // Reordering these items would therefore change how existing thesauri read. Style 0 is the blank
  // row.
  const QString items[] = {
      QString(),
      QStringLiteral("<\u2022  \u2022  \u2022"),
      QStringLiteral("\u2013 \u2013 \u2013>"),
      QStringLiteral("<\u2013 \u2013 \u2013"),
      QStringLiteral("<\u2013\u2013\u2013\u2013"),
      QStringLiteral("\u2013\u2013\u2013\u2013>"),
      QStringLiteral("<\u2013\u2013\u2013>"),
      QStringLiteral("\u2022  \u2022  \u2022>"),
  };
  const QListWidget& list = *ltp_.ArrowStyleListBox;
  // Stops here on a wrong count, since item() returns null for a row that does not exist.
  ASSERT_EQ(list.count(), 8);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(list.item(i)->text(), items[i]) << i;
    // At least the scaled design height, and a whole line of the list's font.
    EXPECT_EQ(list.item(i)->sizeHint().height(),
              std::max(Scaled(ltp_, 18), QFontMetrics(list.font()).height()));
  }
  EXPECT_EQ(list.font().family(), QStringLiteral("Arial"));
  EXPECT_EQ(list.font().pixelSize(), Scaled(ltp_, 16));
  EXPECT_EQ(ltp_.CRecipSpinEdit->maximum(), 255);
  EXPECT_EQ(ltp_.RecipSpinEdit->minimum(), 0);
}

TEST_F(TLinktypeFormsTest, KeywordLinktypeAsksAndSavesTheCurrentLinktype) {
  // Set only in memory here, without saving; the command takes the old linktype from the open
  // thesaurus.
  main_.Thesaurus()->KeywordLinktype = 9;
  main_.SetCurrentLinktype(3);
  TQtPrompter::SetNextAnswer(QMessageBox::Ok);
  ltp_.KeywordLinktype();
  ExpectMessage(QMessageBox::Question,
                QStringLiteral("Change linktype to point from keywords to multiword terms from 9 "
                               "(SN) to 3 (RT)?"),
                QMessageBox::Ok | QMessageBox::Cancel);
  // The path is copied out first, because opening a thesaurus replaces the one that FileName() is
  // asked of.
  const std::string path = main_.Thesaurus()->FileName();
  main_.OpenThesaurus(path);
  // After reopening, 3 can only come from the file, so the command itself must have saved it.
  EXPECT_EQ(main_.Thesaurus()->KeywordLinktype, 3);
}

TEST_F(TLinktypeFormsTest, IncompatiblePairsAreAddedSortedAndDeletedByTheCurrentRow) {
  EXPECT_EQ(inc_.windowTitle(), QStringLiteral("Ravo32 incompatible linktypes"));
  EXPECT_EQ(inc_.size(), Scaled(inc_, QSize(267, 244)));
  // Add starts disabled, even before the window has been shown and has looked at the thesaurus.
  EXPECT_FALSE(inc_.AddButton->isEnabled());
  inc_.show();
  EXPECT_EQ(Rows(*inc_.DrawGrid1), QStringList{QString()});  // one blank row remains
  EXPECT_FALSE(inc_.AddButton->isEnabled());                 // both spin boxes at 0
  EXPECT_TRUE(inc_.DeleteButton->isEnabled());

  // Both numbers passed in must be above zero, or Add stays disabled and the click does nothing.
  auto add = [&](int a, int b) {
    inc_.Linktype1SpinEdit->setValue(a);
    inc_.LInktype2SpinEdit->setValue(b);
    EXPECT_TRUE(inc_.AddButton->isEnabled());
    inc_.AddButton->click();
  };
  add(7, 3);
  // The same pair as the line before in the other order, so it adds no row.
  add(3, 7);
  add(201, 200);
  // Added last but listed first: the rows are sorted by number, not by time of entry.
  add(1, 2);
  EXPECT_EQ(Rows(*inc_.DrawGrid1),
            (QStringList{QStringLiteral("1,2"), QStringLiteral("3,7"), QStringLiteral("200,201")}));
  // One zero is enough to disable Add, even with a valid number still in the other box.
  inc_.LInktype2SpinEdit->setValue(0);
  EXPECT_FALSE(inc_.AddButton->isEnabled());

  // Rows count from 0, so row 1 is the pair 3,7, and Delete removes exactly that one.
  inc_.DrawGrid1->setCurrentCell(1, 0);
  inc_.DeleteButton->click();
  EXPECT_EQ(Rows(*inc_.DrawGrid1), (QStringList{QStringLiteral("1,2"), QStringLiteral("200,201")}));
  // Hidden before the thesaurus is reopened, so that the later show() has to fill the grid again.
  inc_.hide();

  // Stored at once: the file holds the pairs, and the window shows them afresh.
  const std::string path = main_.Thesaurus()->FileName();
  main_.OpenThesaurus(path);
  ASSERT_EQ(main_.Thesaurus()->Incompatibles.size(), 2u);
  EXPECT_EQ(main_.Thesaurus()->Incompatibles[1].First, 200);
  inc_.show();
  EXPECT_EQ(Rows(*inc_.DrawGrid1), (QStringList{QStringLiteral("1,2"), QStringLiteral("200,201")}));
}

TEST_F(TLinktypeFormsTest, OnAReadOnlyThesaurusTheWindowsOnlyShowAndKeywordLinktypeOnlyTells) {
  main_.Thesaurus()->KeywordLinktype = 9;
  // The settings are saved and the thesaurus closed before it is opened read-only, because nothing
  // can be written to it afterwards.
  main_.Thesaurus()->SaveKeywordSettings();
  main_.Thesaurus()->AddIncompatible(3, 7);
  const std::string path = main_.Thesaurus()->FileName();
  main_.CloseThesaurus();
  // Whether a file can be opened read-only depends on the environment, so the test is skipped
  // there instead of failing.
  if (!OpenReadOnly(main_, path)) GTEST_SKIP() << "cannot open a file read-only here";

  main_.SetCurrentLinktype(1);
  Define([&] {
    EXPECT_EQ(ltp_.MnemEdit->text(), QStringLiteral("BT"));
    EXPECT_FALSE(ltp_.OKButton->isEnabled());
  });

  inc_.show();
  EXPECT_EQ(Rows(*inc_.DrawGrid1), QStringList{QStringLiteral("3,7")});
  // On a writable thesaurus 1 and 2 would enable Add, so only the read-only state can be keeping
  // it disabled.
  inc_.Linktype1SpinEdit->setValue(1);
  inc_.LInktype2SpinEdit->setValue(2);
  EXPECT_FALSE(inc_.AddButton->isEnabled());
  EXPECT_FALSE(inc_.DeleteButton->isEnabled());
  // Moving to another cell must not bring Delete back.
  inc_.DrawGrid1->setCurrentCell(0, 1);
  EXPECT_FALSE(inc_.DeleteButton->isEnabled());
  inc_.hide();

  TQtPrompter::SetNextAnswer(QMessageBox::Ok);
  ltp_.KeywordLinktype();
  // The current linktype is 1, but instead of offering to change 9 to 1 the command just reports
  // the stored value, with OK as the only button.
  ExpectMessage(QMessageBox::Information,
                QStringLiteral("Linktype to point from keywords to multiword terms: 9"),
                QMessageBox::Ok);
  EXPECT_EQ(main_.Thesaurus()->KeywordLinktype, 9);
}

}  // namespace
}  // namespace ravo
