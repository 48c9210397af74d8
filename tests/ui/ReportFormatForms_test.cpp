// Tests of the print options window and the report formats window on a real thesaurus.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

#include "UiTest.h"
#include "output/PrintOptions.h"
#include "support/TestFiles.h"
#include "ui/Travoform.h"
#include "ui/output/TTheOptForm.h"
#include "ui/output/TTheRepForm.h"

namespace ravo {
namespace {

// Drives the print options and report formats windows on a sample thesaurus and checks both what
// the controls show and what reaches the thesaurus or the print options. The fixture stores two
// formats, enters both windows in the registry of the main window and opens the file, and each
// test starts from that state. A modal window blocks its caller, so its actions are put in a zero
// timer before it is opened and must end by closing it. Edits change the open thesaurus at once,
// while stored formats change only through Save and Delete.
std::vector<int32_t> Members(const TSortedIntList& set) {
  return {set.Items().begin(), set.Items().begin() + set.Count()};
}

QStringList Items(const QListWidget& list) {
  QStringList items;
  for (int i = 0; i < list.count(); ++i) items.append(list.item(i)->text());
  return items;
}

QStringList Items(const QComboBox& combo) {
  QStringList items;
  for (int i = 0; i < combo.count(); ++i) items.append(combo.itemText(i));
  return items;
}

// The text of the label whose buddy is `control`.
QString LabelOf(const QWidget& window, const QWidget* control) {
  // Matching by buddy also checks that the label's shortcut leads to the right control. A control
  // without a label gives "(none)", which fails the comparison readably.
  for (const QLabel* label : window.findChildren<QLabel*>())
    if (label->buddy() == control) return label->text();
  return QStringLiteral("(none)");
}

// A thesaurus with BT (4), NT (5) and RT (6), and the stored formats BRIEF (levels 2, followed
// NT, excluder BT) and FULL; the main window with both windows in the registry.
class TReportFormatFormsTest : public TWindowTest {
 protected:
  void SetUp() override {
    TWindowTest::SetUp();
    MakeSample([](TThesaur& th) {
      for (const auto& [linktype, mnemonic] :
           {std::pair<int16_t, const char*>{4, "BT"}, {5, "NT"}, {6, "RT"}})
        th.SetMnemonic(linktype, mnemonic);
      th.AddTerm("ANIMALS");
      // SaveReportFormat stores the thesaurus's current fields under the current name, so the
      // fields are filled first.
      th.FormatName = "BRIEF";
      th.Levels = 2;
      th.Followed.Add(5);
      th.Excluders.Add(4);
      th.SaveReportFormat();
      // The empty name is no stored format; loading it clears the sets BRIEF left, which would
      // otherwise be stored in FULL too.
      th.LoadReportFormat("");
      th.FormatName = "FULL";
      th.SaveReportFormat();
    });
    // The main window reaches both windows through this registry, so the pointers are set before
    // any test triggers a menu item or the Modify button.
    windows_.TheOptForm = &opt_;
    windows_.TheRepForm = &rep_;
    main_.OpenThesaurus(SamplePath());
  }
  void TearDown() override {
    opt_.hide();
    rep_.hide();
    TWindowTest::TearDown();
  }
  // Needs an open thesaurus. Tests that close and reopen the file call it again instead of keeping
  // the reference.
  TThesaur& Th() { return *main_.Thesaurus(); }

  // Shows the report formats window modally, as the main window does, acting on it once it is up.
  void RunReportFormats(const std::function<void()>& act) {
    bool shown = false;
    // Queued before exec, which returns only when the window closes; the timer then fires inside
    // the window's own event loop. Capturing locals by reference works because this function is
    // still waiting in exec at that moment.
    QTimer::singleShot(0, &rep_, [&] {
      shown = rep_.isVisible() && rep_.isModal();
      act();
      // Ends exec. Without this click the test would hang.
      rep_.CloseButton->click();
    });
    rep_.exec();
    // Fails if the timer ran while the window was hidden or not modal.
    EXPECT_TRUE(shown);
  }

  // The order of these members matters: main_ is built from windows_ and prompter_, and both forms
  // from main_. Destruction runs in reverse, so the forms go before the main window they were
  // given.
  TRavoWindows windows_;
  TQtPrompter prompter_;
  Travoform main_{windows_, prompter_, lists_};
  TTheOptForm opt_{main_};
  TTheRepForm rep_{main_};
};

TEST_F(TReportFormatFormsTest, PrintOptionsShowTheirDefaultsLimitsAndLabels) {
  EXPECT_EQ(opt_.windowTitle(), QStringLiteral("Ravo options"));
  // Opening a thesaurus gave the page header its base name.
  EXPECT_EQ(main_.PrintOptions().Name, Path("sample"));
  opt_.show();
  // Each row gives an edit, its text before any input and its label. The ampersand marks the
  // shortcut letter, so a changed shortcut fails here as well.
  const struct {
    QLineEdit* edit;
    QString text, label;
  } edits[] = {
      {opt_.NameEdit, QString::fromStdString(Path("sample")), QStringLiteral("&Name:")},
      {opt_.PriFrom, QStringLiteral("A"), QStringLiteral("&From:")},
      {opt_.PriTo, QStringLiteral("Z"), QStringLiteral("&To:")},
      {opt_.PriPathname, QStringLiteral("out.htm"), QStringLiteral("&Pathname:")},
      {opt_.TargetListEdit, QString(), QStringLiteral("Use target list:")},
      {opt_.TargetList2Edit, QString(), QStringLiteral("Create target list:")},
  };
  for (const auto& e : edits) {
    EXPECT_EQ(e.edit->text(), e.text) << e.edit->objectName().toStdString();
    EXPECT_EQ(LabelOf(opt_, e.edit), e.label);
  }
  const struct {
    QSpinBox* spin;
    int value, maximum;
    QString label;
  } spins[] = {
      {opt_.SpinEdit1, 0, 7, QStringLiteral("&Split on")},
      {opt_.LeftMarginEdit, 15, 99, QStringLiteral("Left:")},
      {opt_.TopMarginEdit, 8, 99, QStringLiteral("Top:")},
      {opt_.RightMarginEdit, 10, 99, QStringLiteral("Right:")},
      {opt_.BottomMarginEdit, 8, 99, QStringLiteral("Bottom:")},
  };
  for (const auto& s : spins) {
    EXPECT_EQ(s.spin->value(), s.value) << s.spin->objectName().toStdString();
    EXPECT_EQ(s.spin->minimum(), 0);
    EXPECT_EQ(s.spin->maximum(), s.maximum);
    EXPECT_EQ(LabelOf(opt_, s.spin), s.label);
  }
  EXPECT_EQ(LabelOf(opt_, opt_.PriReportName), QStringLiteral("&Report format:"));
  EXPECT_EQ(opt_.RepModifyButton->text(), QStringLiteral("&Modify"));
  EXPECT_TRUE(opt_.OKButton->isDefault());
  EXPECT_TRUE(opt_.PriReportName->isEditable());
  // No report format is current yet: the stored ones are offered, none chosen.
  EXPECT_EQ(Items(*opt_.PriReportName), (QStringList{"BRIEF", "FULL"}));
  // Index -1 means no row is chosen, although the list is filled.
  EXPECT_EQ(opt_.PriReportName->currentIndex(), -1);
}

TEST_F(TReportFormatFormsTest, PrintOptionsControlsEditTheOptionsOfTheRun) {
  opt_.show();
  opt_.PriFrom->clear();
  // One range end is typed and the other set by setText, both in small letters. Both must arrive
  // as capitals, so the conversion may not depend on key events alone.
  QTest::keyClicks(opt_.PriFrom, "ba");
  opt_.PriTo->setText(QStringLiteral("ce"));
  opt_.NameEdit->setText(QStringLiteral("Caf\u00E9 list"));
  opt_.LeftMarginEdit->setValue(120);  // beyond the limit: 99
  opt_.SpinEdit1->setValue(3);
  opt_.PriPathname->setText(QStringLiteral("/tmp/\u00E9t\u00E9.htm"));
  const TPrintOptions& options = main_.PrintOptions();
  EXPECT_EQ(options.From, "BA");
  EXPECT_EQ(options.To, "CE");
  // The name is kept in cp1252, where U+00E9 is the one byte E9; the path below holds the same
  // letter as the two UTF-8 bytes C3 A9.
  EXPECT_EQ(options.Name, "Caf\xE9 list");
  EXPECT_EQ(options.LeftMargin, 99);
  EXPECT_EQ(options.Split, 3);
  EXPECT_EQ(options.Pathname, "/tmp/\xC3\xA9t\xC3\xA9.htm");  // a file-system name
  opt_.hide();

  // The window keeps its values; opening a thesaurus replaces only the name.
  main_.OpenThesaurus(SamplePath());
  opt_.show();
  EXPECT_EQ(opt_.PriFrom->text(), QStringLiteral("BA"));
  EXPECT_EQ(opt_.PriPathname->text(), QStringLiteral("/tmp/\u00E9t\u00E9.htm"));
  EXPECT_EQ(opt_.NameEdit->text(), QString::fromStdString(Path("sample")));
}

TEST_F(TReportFormatFormsTest, OKMakesTheNamedFormatCurrentAndClosingByTheFrameDoesNot) {
  opt_.show();
  opt_.PriReportName->setCurrentIndex(0);  // BRIEF
  // BRIEF is chosen in the box, but closing by the frame must drop that choice, so the current
  // format name stays empty.
  opt_.close();
  EXPECT_EQ(Th().FormatName, "");

  opt_.show();
  opt_.PriReportName->setCurrentIndex(0);
  opt_.OKButton->click();
  EXPECT_FALSE(opt_.isVisible());
  EXPECT_EQ(Th().FormatName, "BRIEF");
  EXPECT_EQ(Members(Th().Followed), (std::vector<int32_t>{5}));

  // A typed name that is not stored empties the sets and keeps the name and levels.
  opt_.show();
  EXPECT_EQ(opt_.PriReportName->currentText(), QStringLiteral("BRIEF"));
  // Sets a code other than 0, so that the sum of 0 below also proves that this field was reset,
  // along with both sets.
  Th().RtfSubst = 6;
  opt_.PriReportName->setEditText(QStringLiteral("TYPED"));
  opt_.OKButton->click();
  EXPECT_EQ(Th().FormatName, "BRIEF");
  EXPECT_EQ(Th().Levels, 2);
  EXPECT_EQ(Th().Followed.Count() + Th().Excluders.Count() + Th().RtfSubst, 0);
}

TEST_F(TReportFormatFormsTest, ModifyOpensTheReportFormatsAndChoosesWhatIsCurrentAfterwards) {
  opt_.show();
  bool ran = false;
  // Queued before the click on Modify, because that click returns only after the report formats
  // window has closed.
  QTimer::singleShot(0, &rep_, [&] {
    ran = rep_.isVisible();
    rep_.ReportsListBox->setCurrentRow(1);  // FULL
    rep_.RetrieveButton->click();
    // Renaming after Retrieve makes Save store the contents of FULL under a new name, leaving FULL
    // itself in the list.
    rep_.NameEdit->setText(QStringLiteral("NEW"));
    rep_.SaveButton->click();
    rep_.CloseButton->click();
  });
  opt_.RepModifyButton->click();
  EXPECT_TRUE(ran);
  // The box was filled before NEW existed, so it must be refilled when the inner window closes,
  // and the format that is current by then becomes its text.
  EXPECT_EQ(Items(*opt_.PriReportName), (QStringList{"BRIEF", "FULL", "NEW"}));
  EXPECT_EQ(opt_.PriReportName->currentText(), QStringLiteral("NEW"));
}

TEST_F(TReportFormatFormsTest, ReportFormatsShowTheCurrentFormatWithTheLimitsOfEachControl) {
  // Made current before the window opens, since the window takes its values from the open
  // thesaurus when shown.
  Th().LoadReportFormat("BRIEF");
  RunReportFormats([&] {
    EXPECT_EQ(rep_.windowTitle(), QStringLiteral("Ravo32 report formats"));
    EXPECT_EQ(rep_.NameEdit->text(), QStringLiteral("BRIEF"));
    EXPECT_EQ(rep_.NameEdit->maxLength(), 240);
    EXPECT_EQ(LabelOf(rep_, rep_.NameEdit), QStringLiteral("&Name:"));
    EXPECT_EQ(LabelOf(rep_, rep_.LevelSpinEdit), QStringLiteral("&Levels:"));
    EXPECT_EQ(LabelOf(rep_, rep_.ExcludersListBox), QStringLiteral("&Excluder linktypes:"));
    EXPECT_EQ(LabelOf(rep_, rep_.FollowedListBox), QStringLiteral("&Followed linktypes:"));
    EXPECT_EQ(LabelOf(rep_, rep_.RTFSubstCodeSpinEdit), QStringLiteral("for RTF:"));
    EXPECT_EQ(LabelOf(rep_, rep_.HTMLSubstCodeSpinEdit), QStringLiteral("for HTML:"));
    EXPECT_EQ(rep_.LevelSpinEdit->value(), 2);
    // A row is the linktype number, a tab and the mnemonic.
    EXPECT_EQ(Items(*rep_.ExcludersListBox), (QStringList{"4\tBT"}));
    EXPECT_EQ(Items(*rep_.FollowedListBox), (QStringList{"5\tNT"}));
    EXPECT_EQ(Items(*rep_.ReportsListBox), (QStringList{"BRIEF", "FULL"}));
    const struct {
      QSpinBox* spin;
      int minimum, maximum;
    } limits[] = {{rep_.LevelSpinEdit, 0, 100},
                  {rep_.ExcluderSpinEdit, 1, 255},
                  {rep_.FollowedSpinEdit, 1, 255},
                  {rep_.RTFSubstCodeSpinEdit, 0, 255},
                  {rep_.HTMLSubstCodeSpinEdit, 0, 255}};
    for (const auto& l : limits) {
      EXPECT_EQ(l.spin->minimum(), l.minimum) << l.spin->objectName().toStdString();
      EXPECT_EQ(l.spin->maximum(), l.maximum) << l.spin->objectName().toStdString();
    }
    EXPECT_EQ(rep_.ExcluderSpinEdit->value(), 1);
    // No row is selected in any list yet: Retrieve and the two linktype deletes wait for a
    // selection, while Save and Delete are already on.
    EXPECT_TRUE(rep_.SaveButton->isEnabled());
    EXPECT_TRUE(rep_.DeleteButton->isEnabled());
    EXPECT_FALSE(rep_.RetrieveButton->isEnabled());
    EXPECT_FALSE(rep_.DeleteExcluderButton->isEnabled());
    EXPECT_FALSE(rep_.DeleteFollowedButton->isEnabled());

    // Typed letters become capitals; an emptied name disables Save.
    rep_.NameEdit->clear();
    EXPECT_FALSE(rep_.SaveButton->isEnabled());
    QTest::keyClicks(rep_.NameEdit, "mine");
    // The name reaches the thesaurus with the typing, before any click on Save.
    EXPECT_EQ(Th().FormatName, "MINE");
    EXPECT_TRUE(rep_.SaveButton->isEnabled());
    rep_.LevelSpinEdit->setValue(7);
    rep_.RTFSubstCodeSpinEdit->setValue(6);
    // Beyond the maximum, so the spin box holds it at 255, the value checked after closing.
    rep_.HTMLSubstCodeSpinEdit->setValue(300);
  });
  // Nothing was saved in between: the controls write straight to the open thesaurus, and Close
  // does not take the edits back.
  EXPECT_EQ(Th().Levels, 7);
  EXPECT_EQ(Th().RtfSubst, 6);
  EXPECT_EQ(Th().HtmlSubst, 255);
}

TEST_F(TReportFormatFormsTest, LinktypeSetsAddOnceAndDeleteTheSelectedMember) {
  RunReportFormats([&] {
    rep_.FollowedSpinEdit->setValue(6);
    rep_.AddFollowedButton->click();
    rep_.AddFollowedButton->click();  // already a member
    rep_.FollowedSpinEdit->setValue(5);
    rep_.AddFollowedButton->click();
    rep_.FollowedSpinEdit->setValue(200);
    rep_.AddFollowedButton->click();
    // Added as 6, 6, 5 and 200, shown as 5, 6 and 200: the set is ordered by number and takes a
    // member once. Linktype 200 has no mnemonic, so its row ends after the tab.
    EXPECT_EQ(Items(*rep_.FollowedListBox), (QStringList{"5\tNT", "6\tRT", "200\t"}));
    EXPECT_FALSE(rep_.DeleteFollowedButton->isEnabled());
    // Row 1 is linktype 6, not the first one added but the second in number order.
    rep_.FollowedListBox->setCurrentRow(1);
    EXPECT_TRUE(rep_.DeleteFollowedButton->isEnabled());
    rep_.DeleteFollowedButton->click();
    EXPECT_EQ(Items(*rep_.FollowedListBox), (QStringList{"5\tNT", "200\t"}));
    EXPECT_FALSE(rep_.DeleteFollowedButton->isEnabled());  // refilled, nothing selected
    rep_.AddExcluderButton->click();                       // the default, 1
    EXPECT_EQ(Items(*rep_.ExcludersListBox), (QStringList{"1\t"}));
  });
  EXPECT_EQ(Members(Th().Followed), (std::vector<int32_t>{5, 200}));
  EXPECT_EQ(Members(Th().Excluders), (std::vector<int32_t>{1}));
  // Changing the sets alone gives the format no name.
  EXPECT_EQ(Th().FormatName, "");  // nothing saved, nothing named
}

TEST_F(TReportFormatFormsTest, SaveStoresUnderTheCutNameAndRetrieveAndDeleteActOnTheSelection) {
  RunReportFormats([&] {
    rep_.NameEdit->setText(QString(100, QLatin1Char('N')));
    // The edit keeps all 100 characters while the thesaurus takes the first 80, so the two differ
    // until a format is retrieved. The stored name is the cut one.
    EXPECT_EQ(rep_.NameEdit->text().size(), 100);
    EXPECT_EQ(Th().FormatName, std::string(80, 'N'));
    rep_.FollowedSpinEdit->setValue(6);
    rep_.AddFollowedButton->click();
    rep_.SaveButton->click();
    EXPECT_EQ(Items(*rep_.ReportsListBox), (QStringList{"BRIEF", "FULL", QString(80, 'N')}));

    // Retrieving replaces the sets wholly: RT does not survive.
    rep_.ReportsListBox->setCurrentRow(0);
    EXPECT_TRUE(rep_.RetrieveButton->isEnabled());
    rep_.RetrieveButton->click();
    EXPECT_EQ(rep_.NameEdit->text(), QStringLiteral("BRIEF"));
    EXPECT_EQ(Items(*rep_.FollowedListBox), (QStringList{"5\tNT"}));
    EXPECT_EQ(Items(*rep_.ExcludersListBox), (QStringList{"4\tBT"}));
    EXPECT_EQ(rep_.LevelSpinEdit->value(), 2);

    // Row 1 is FULL. The current format is BRIEF at this point, so the delete must follow the
    // selected row and not the current name.
    rep_.ReportsListBox->setCurrentRow(1);
    rep_.DeleteButton->click();
    EXPECT_EQ(Items(*rep_.ReportsListBox), (QStringList{"BRIEF", QString(80, 'N')}));
  });
  // Asks the thesaurus itself, so a list box that merely dropped the row would not pass.
  std::vector<std::string> names;
  Th().ListReportFormats(names);
  EXPECT_EQ(names, (std::vector<std::string>{"BRIEF", std::string(80, 'N')}));
  // Reads the stored format back: it still follows 6, so retrieving BRIEF afterwards changed only
  // the current sets and not what had been saved.
  Th().LoadReportFormat(std::string(80, 'N'));
  EXPECT_EQ(Members(Th().Followed), (std::vector<int32_t>{6}));
}

TEST_F(TReportFormatFormsTest, AReadOnlyThesaurusIsEditedInMemoryButNeitherSavedNorDeleted) {
  // SetUp opened the file for writing, so it is closed before being opened again read-only.
  main_.CloseThesaurus();
  if (!OpenReadOnly(main_, SamplePath())) GTEST_SKIP() << "the file cannot be made read-only here";
  // Taken before any edit, for comparison with the file at the end.
  const testing::Bytes before = testing::ReadFileBytes(SamplePath());
  RunReportFormats([&] {
    EXPECT_FALSE(rep_.SaveButton->isEnabled());
    EXPECT_FALSE(rep_.DeleteButton->isEnabled());
    rep_.ReportsListBox->setCurrentRow(0);
    // Selecting a row turns on Retrieve, which only reads, but must not turn on Delete.
    EXPECT_FALSE(rep_.DeleteButton->isEnabled());
    EXPECT_TRUE(rep_.RetrieveButton->isEnabled());
    rep_.RetrieveButton->click();
    rep_.NameEdit->setText(QStringLiteral("CHANGED"));
    // A new name normally enables Save; the read-only state has to outweigh it.
    EXPECT_FALSE(rep_.SaveButton->isEnabled());
    rep_.FollowedSpinEdit->setValue(6);
    rep_.AddFollowedButton->click();
  });
  EXPECT_EQ(Th().FormatName, "CHANGED");
  // Retrieving BRIEF gave 5 and the added linktype gave 6, so edits in memory work as usual.
  EXPECT_EQ(Members(Th().Followed), (std::vector<int32_t>{5, 6}));
  // Closed before the comparison, so that anything written on closing would show up too.
  main_.CloseThesaurus();
  EXPECT_EQ(testing::ReadFileBytes(SamplePath()), before);
}

TEST_F(TReportFormatFormsTest, TheMainWindowsItemsShowBothWindowsModally) {
  const struct {
    const char* item;
    QDialog* window;
  } cases[] = {{"Printoptions1", &opt_}, {"Reportformat1", &rep_}};
  for (const auto& c : cases) {
    bool modal = false;
    // The timer belongs to the window under test and is queued first, because trigger returns only
    // after that window has closed.
    QTimer::singleShot(0, c.window, [&] {
      modal = c.window->isVisible() && c.window->isModal();
      // Ends the modal loop, so that trigger can return and the loop can go on to the next window.
      c.window->reject();
    });
    // The action is found by its object name, so the strings in the table must match the names the
    // main window gives its actions.
    main_.findChild<QAction*>(QString::fromLatin1(c.item))->trigger();
    EXPECT_TRUE(modal) << c.item;
  }
}

}  // namespace
}  // namespace ravo
