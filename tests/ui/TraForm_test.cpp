// Tests of the structure-transformation window: its grid, adding, deleting, switching and Apply.
#include <gtest/gtest.h>

#include <unistd.h>
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>

#include <filesystem>
#include <string>
#include <vector>

#include "UiTest.h"
#include "thesaurus/Thesaurus.h"
#include "ui/DesignScale.h"
#include "ui/TTheProForm.h"
#include "ui/TTheTraForm.h"
#include "ui/Travoform.h"

namespace ravo {
namespace {

// The first number combines the kind of rule and its switch: twice the index in the combo box,
// plus 1 when on. Delete link 3 is thus 0 or 1, and Make virtual node 2 or 3. The other three
// numbers are the linktypes.
constexpr TTraRule kDeleteLink3On{1, 1, 2, 3};
constexpr TTraRule kDeleteLink3Off{0, 1, 2, 3};
constexpr TTraRule kVirtualNodeOn{3, 5, 6, 7};
constexpr TTraRule kVirtualNodeOff{2, 5, 6, 7};

// A main window on a thesaurus where P and Q both have links of linktype 7 to M and N (5, 6 and 7
// have the reciprocals 15, 16 and 17), and the window of its rules.
class TraFormTest : public TWindowTest {
 protected:
  void SetUp() override {
    TWindowTest::SetUp();
    MakeSample([](TThesaur& thesaurus) {
      for (int16_t linktype : {5, 6, 7}) {
        // Adding 10 promotes the value to int, hence the cast back to the 16-bit linktype.
        thesaurus.SetReciprocal(linktype, static_cast<int16_t>(linktype + 10));
      }
      for (const char* term : {"M", "N", "P", "Q"}) thesaurus.AddTerm(term);
      for (const char* from : {"P", "Q"}) {
        for (const char* to : {"M", "N"}) thesaurus.SetLink(7, from, to);
      }
    });
    prompter_.SetProgressWindow(&progress_);
    main_.OpenThesaurus(SamplePath());
  }

  // Assigning the list changes the open thesaurus in memory; the save is what brings it into the
  // file, where StoredRules looks.
  void StoreRules(const TTraRuleList& rules) {
    main_.Thesaurus()->TransformRules = rules;
    main_.Thesaurus()->SaveTransformRules();
  }
  // The rules as the file holds them: the main window opens it afresh.
  TTraRuleList StoredRules() {
    // Reopening discards what was held in memory, so a rule changed but never saved shows up as a
    // difference. The list is returned as a copy, independent of later reopenings.
    main_.OpenThesaurus(SamplePath());
    return main_.Thesaurus()->TransformRules;
  }

  // Each row's columns 1 to 4, comma-separated; a row without texts is empty.
  QStringList Rows() const {
    QStringList rows;
    for (int row = 0; row < grid().rowCount(); ++row) {
      QStringList cells;
      for (int column = 1; column < 5; ++column) {
        // A cell without an item is skipped instead of adding an empty text, so the blank row
        // yields "" and not ",,,".
        if (const QTableWidgetItem* item = grid().item(row, column)) cells.append(item->text());
      }
      rows.append(cells.join(QLatin1Char(',')));
    }
    return rows;
  }
  void AddRule(int transformation, int l1, int l2, int l3) {
    tra_.TraTypeComboBox->setCurrentIndex(transformation);
    tra_.Linktype1SpinEdit->setValue(l1);
    tra_.LInktype2SpinEdit->setValue(l2);
    tra_.Linktype3SpinEdit->setValue(l3);
    // A click on a disabled button does nothing, so this is checked first. The assertion leaves
    // only this helper; the calling test goes on.
    ASSERT_TRUE(tra_.AddButton->isEnabled());
    tra_.AddButton->click();
  }
  // A left-button press and release in `row` at `x` pixels from the grid's left edge.
  void Click(int row, int x) {
    QWidget* viewport = grid().viewport();
    // The vertical position is the middle of the row, so rounding in the scaled row height cannot
    // move the click into a neighbour.
    const QPointF at(x, grid().rowViewportPosition(row) + grid().rowHeight(row) / 2);
    // Mouse events go to the viewport, which is where an item view receives them; Key sends to the
    // grid itself. On release the set of held buttons is already empty, as with a real mouse.
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent event(type, at, viewport->mapToGlobal(at), Qt::LeftButton,
                        type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                        Qt::NoModifier);
      QApplication::sendEvent(viewport, &event);
    }
  }
  void Key(Qt::Key key, const QString& text, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(&grid(), &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(&grid(), &release);
  }
  // What column 0 of `row` shows on the screen.
  QImage Picture(int row) const {
    // Grabs the cell as painted, highlight included, which lets the tests compare pictures without
    // knowing how they are drawn.
    return grid().viewport()->grab(grid().visualRect(grid().model()->index(row, 0))).toImage();
  }
  QTableWidget& grid() const { return *tra_.DrawGrid1; }

  TRavoWindows windows_;
  TQtPrompter prompter_;
  TTheProForm progress_;
  Travoform main_{windows_, prompter_, lists_};
  TTheTraForm tra_{main_};
};

TEST_F(TraFormTest, TheWindowStartsWithItsControlsAndOneBlankRow) {
  EXPECT_EQ(tra_.objectName(), QStringLiteral("TheTraForm"));
  EXPECT_EQ(tra_.windowTitle(), QStringLiteral("Ravo32 - Structure transformation"));
  EXPECT_EQ(tra_.size(), Scaled(tra_, QSize(360, 243)));
  ASSERT_EQ(tra_.TraTypeComboBox->count(), 2);
  EXPECT_EQ(tra_.TraTypeComboBox->itemText(0), QStringLiteral("Delete link 3"));
  EXPECT_EQ(tra_.TraTypeComboBox->itemText(1), QStringLiteral("Make virtual node"));
  EXPECT_EQ(tra_.TraTypeComboBox->currentIndex(), 0);
  for (const QSpinBox* spin :
       {tra_.Linktype1SpinEdit, tra_.LInktype2SpinEdit, tra_.Linktype3SpinEdit}) {
    EXPECT_EQ(spin->minimum(), 0);
    EXPECT_EQ(spin->maximum(), 32767);
    EXPECT_EQ(spin->value(), 0);
  }
  EXPECT_FALSE(tra_.AddButton->isEnabled());
  EXPECT_TRUE(tra_.CloseButton->isDefault());
  ASSERT_EQ(grid().columnCount(), 5);
  // The transformation's column may be wider, so that its longest name shows whole.
  const int widths[] = {23, 71, 51, 47, 51};
  for (int column = 0; column < 5; ++column) {
    if (column == 1) {
      EXPECT_GE(grid().columnWidth(column), Scaled(grid(), widths[column]));
    } else {
      EXPECT_EQ(grid().columnWidth(column), Scaled(grid(), widths[column]));
    }
  }
  EXPECT_FALSE(grid().horizontalHeader()->isVisible());
  EXPECT_FALSE(grid().verticalHeader()->isVisible());
  EXPECT_EQ(grid().selectionBehavior(), QAbstractItemView::SelectRows);
  EXPECT_EQ(grid().editTriggers(), QAbstractItemView::NoEditTriggers);

  tra_.show();
  // With no rules stored the grid still has one row, whose cells are without texts.
  EXPECT_EQ(Rows(), QStringList{QString()});
  EXPECT_EQ(grid().rowHeight(0), Scaled(grid(), 16));
  EXPECT_EQ(grid().currentRow(), 0);
  EXPECT_TRUE(tra_.DeleteButton->isEnabled());
  EXPECT_TRUE(tra_.ApplyButton->isEnabled());
  EXPECT_FALSE(tra_.AddButton->isEnabled());
}

TEST_F(TraFormTest, AddNeedsThreeLinktypesAndStoresEachRuleAtOnce) {
  tra_.show();
  tra_.Linktype1SpinEdit->setValue(1);
  tra_.LInktype2SpinEdit->setValue(2);
  EXPECT_FALSE(tra_.AddButton->isEnabled());
  tra_.Linktype3SpinEdit->setValue(3);
  EXPECT_TRUE(tra_.AddButton->isEnabled());
  // Setting one linktype back to 0 disables the button again: 0 counts as not filled in, whichever
  // field was changed last.
  tra_.LInktype2SpinEdit->setValue(0);
  EXPECT_FALSE(tra_.AddButton->isEnabled());

  AddRule(0, 1, 2, 3);
  // 300 does not fit in one byte and 32767 is the top of the spin boxes' range, so a linktype
  // stored too narrowly would come back changed.
  AddRule(1, 5, 300, 32767);
  EXPECT_EQ(Rows(), (QStringList{QStringLiteral("Delete link 3,1,2,3"),
                                 QStringLiteral("Make virtual node,5,300,32767")}));
  // The first numbers 1 and 3 show that a new rule starts switched on.
  EXPECT_EQ(StoredRules(), (TTraRuleList{{1, 1, 2, 3}, {3, 5, 300, 32767}}));
}

TEST_F(TraFormTest, DeleteRemovesTheRuleOfTheCurrentRow) {
  // The middle rule is the one deleted, and the last has linktypes of its own, so removing a wrong
  // row would show in both the grid and the file.
  StoreRules({kDeleteLink3On, kVirtualNodeOff, {3, 8, 9, 10}});
  tra_.show();
  grid().setCurrentCell(1, 0);
  tra_.DeleteButton->click();
  EXPECT_EQ(Rows(), (QStringList{QStringLiteral("Delete link 3,1,2,3"),
                                 QStringLiteral("Make virtual node,8,9,10")}));
  EXPECT_EQ(StoredRules(), (TTraRuleList{kDeleteLink3On, {3, 8, 9, 10}}));

  grid().setCurrentCell(0, 0);
  // Two clicks without choosing a row in between: after the first, the remaining rule has moved up
  // to row 0 and is current, so the second removes it.
  tra_.DeleteButton->click();
  tra_.DeleteButton->click();
  EXPECT_EQ(Rows(), QStringList{QString()});
  tra_.DeleteButton->click();  // the blank row has no rule to remove
  EXPECT_EQ(StoredRules(), TTraRuleList{});
}

TEST_F(TraFormTest, APressInColumnZeroSwitchesTheRuleOfTheRowAndSavesAtOnce) {
  StoreRules({kDeleteLink3On, kVirtualNodeOn});
  tra_.show();
  Click(1, 5);
  EXPECT_EQ(grid().currentRow(), 1);
  // StoredRules reopens the thesaurus while the rules window stays open, so the clicks that follow
  // must act on the newly opened one.
  EXPECT_EQ(StoredRules(), (TTraRuleList{kDeleteLink3On, kVirtualNodeOff}));

  const int columnOne = Scaled(grid(), 23);  // where column 0 of 23 design pixels ends
  // Column 0 covers pixels 0 to columnOne - 1, so this click and the one at columnOne - 1 test
  // both sides of the border.
  Click(0, columnOne);  // the first pixel of column 1 only moves the current row
  EXPECT_EQ(grid().currentRow(), 0);
  Click(0, 100);
  EXPECT_EQ(StoredRules(), (TTraRuleList{kDeleteLink3On, kVirtualNodeOff}));
  Click(0, columnOne - 1);
  Click(1, 0);
  // Row 0 was switched off by the click on the column's last pixel, and row 1, switched off
  // earlier, is on again through the click on its first.
  EXPECT_EQ(StoredRules(), (TTraRuleList{kDeleteLink3Off, kVirtualNodeOn}));
}

TEST_F(TraFormTest, ACharacterKeySwitchesTheCurrentRuleAndOtherKeysDoNot) {
  StoreRules({kDeleteLink3On, kVirtualNodeOn});
  tra_.show();
  // An item view normally uses typed letters to search, and M would lead to "Make virtual node" in
  // row 1. Here it switches rule 0 off and the current row stays.
  Key(Qt::Key_M, QStringLiteral("m"));
  EXPECT_EQ(grid().currentRow(), 0);  // a letter does not search the rows
  Key(Qt::Key_Down, QString());
  EXPECT_EQ(grid().currentRow(), 1);
  // Ctrl+C does deliver a text, the control character 3, so a test for non-empty text alone would
  // switch the rule.
  Key(Qt::Key_C, QStringLiteral("\x03"), Qt::ControlModifier);
  EXPECT_EQ(main_.Thesaurus()->TransformRules, (TTraRuleList{kDeleteLink3Off, kVirtualNodeOn}));
  // The space counts as a character and switches the current rule, now that of row 1.
  Key(Qt::Key_Space, QStringLiteral(" "));
  EXPECT_EQ(StoredRules(), (TTraRuleList{kDeleteLink3Off, kVirtualNodeOff}));
}

TEST_F(TraFormTest, ColumnZeroShowsTheTickedPictureExactlyForSwitchedOnRules) {
  // Rows 0 and 2 hold different kinds of rule, both on, so equal pictures mean that only the
  // switch decides what is shown.
  StoreRules({kDeleteLink3On, kVirtualNodeOff, kVirtualNodeOn});
  tra_.show();
  const QImage on = Picture(0);  // the current row: the picture covers its highlight
  const QImage off = Picture(1);
  EXPECT_NE(off, on);
  EXPECT_EQ(Picture(2), on);

  // Row 1 is now current, and its pictures must equal those taken from the other rows or before it
  // was current.
  grid().setCurrentCell(1, 0);
  Key(Qt::Key_X, QStringLiteral("x"));
  EXPECT_EQ(Picture(1), on);
  Key(Qt::Key_X, QStringLiteral("x"));
  EXPECT_EQ(Picture(1), off);
}

TEST_F(TraFormTest, ApplyRunsTheSwitchedOnRulesAndRefreshesTheMainWindow) {
  // Run, the switched-off rule would link P to the node with linktype 8 instead.
  StoreRules({{2, 8, 6, 7}, kVirtualNodeOn});
  // P is made the heading before the run, so that RefList afterwards tells whether the main window
  // reread its references.
  ASSERT_TRUE(main_.ShowHeading("P"));
  main_.FillTermsList();
  tra_.show();
  tra_.ApplyButton->click();
  ASSERT_FALSE(main_.TermsPage.empty());
  // The node is named after its targets, each preceded by a colon. The colon, 0x3A, sorts before
  // A, 0x41, which puts the node at the front of the page.
  EXPECT_EQ(main_.TermsPage.front(), ":M:N");
  // P had two links of linktype 7, to M and N; in their place it has one of linktype 5, the rule's
  // first, to the node.
  ASSERT_EQ(main_.RefList.size(), 1u);
  EXPECT_EQ(main_.RefList[0].Text, ":M:N");
  EXPECT_EQ(main_.RefList[0].Pair.First, 5);
  EXPECT_FALSE(progress_.isVisible());

  main_.CloseThesaurus();
  tra_.Apply();  // nothing to transform
}

TEST_F(TraFormTest, OnAReadOnlyThesaurusTheWindowShowsTheRulesAndChangesNothing) {
  StoreRules({kVirtualNodeOn});
  main_.CloseThesaurus();
  if (!OpenReadOnly(main_, SamplePath())) GTEST_SKIP() << "cannot open a file read-only here";
  tra_.show();
  EXPECT_EQ(Rows(), QStringList{QStringLiteral("Make virtual node,5,6,7")});
  // Three linktypes other than 0 would enable Add on a writable thesaurus, so its staying disabled
  // is due to the read-only state.
  for (QSpinBox* spin : {tra_.Linktype1SpinEdit, tra_.LInktype2SpinEdit, tra_.Linktype3SpinEdit}) {
    spin->setValue(1);
  }
  EXPECT_FALSE(tra_.AddButton->isEnabled());
  EXPECT_FALSE(tra_.DeleteButton->isEnabled());
  EXPECT_FALSE(tra_.ApplyButton->isEnabled());

  Click(0, 5);
  Key(Qt::Key_X, QStringLiteral("x"));
  EXPECT_EQ(main_.Thesaurus()->TransformRules, TTraRuleList{kVirtualNodeOn});
  // Called directly, since the disabled button would not pass on a click. Had the rule run, it
  // would have made the node :M:N sought below.
  tra_.Apply();
  EXPECT_FALSE(main_.Thesaurus()->FindKey(":M:N"));
}

}  // namespace
}  // namespace ravo
