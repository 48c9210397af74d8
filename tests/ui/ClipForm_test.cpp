// Tests of the term clipboard window on a real main window: menu, commands and double-click.
#include "ui/TTheClipForm.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTimer>

#include <functional>

#include "UiTest.h"
#include "platform/RecordingPrompter.h"
#include "support/TestFiles.h"
#include "thesaurus/Thesaurus.h"
#include "ui/DesignScale.h"
#include "ui/TTheTermForm.h"
#include "ui/Travoform.h"

namespace ravo {
namespace {

using Strings = std::vector<std::string>;

// A main window on a thesaurus of HEAT and COLD, with the term entry dialog and the clipboard.
class TClipFormTest : public TWindowTest {
 protected:
  // The windows_ pointers are filled before any command runs; the Insert helper relies on
  // TheTermForm being the dialog that the command opens.
  void SetUp() override {
    TWindowTest::SetUp();
    MakeSample([](TThesaur& thesaurus) {
      thesaurus.AddTerm("HEAT");
      thesaurus.AddTerm("COLD");
    });
    main_.OpenThesaurus(SamplePath());
    windows_.ravoform = &main_;
    windows_.TheTermForm = &termForm_;
    windows_.TheClipForm = &clip_;
  }

  // Reads the texts from the list widget, while Items() gives the stored bytes, so comparing both
  // checks the conversion between them.
  QStringList Shown() const {
    QStringList texts;
    for (int row = 0; row < clip_.ClipListBox->count(); ++row)
      texts.append(clip_.ClipListBox->item(row)->text());
    return texts;
  }
  void Select(int row) { clip_.ClipListBox->setCurrentRow(row); }
  // In Qt the current item need not be selected, so both are checked; -1 stands for no selection.
  int Selected() const {
    const QListWidgetItem* item = clip_.ClipListBox->currentItem();
    return item != nullptr && item->isSelected() ? clip_.ClipListBox->currentRow() : -1;
  }
  // Runs Insert, answering the term entry dialog with `answer` once it is up.
  void Insert(const std::function<void(TTheTermForm&)>& answer) {
    // The timer is set first because the term entry dialog is modal and trigger() returns only
    // once it is closed. That also keeps the by-reference capture of answer valid when the lambda
    // runs.
    QTimer::singleShot(0, &termForm_, [&] {
      EXPECT_TRUE(termForm_.isVisible());
      answer(termForm_);
    });
    clip_.Insert1->trigger();
  }
  bool Stored(const std::string& term) {
    // FindKey runs first, as NoData takes no argument and depends on where the lookup has left the
    // thesaurus.
    return main_.Thesaurus()->FindKey(term) && !main_.Thesaurus()->NoData();
  }

  // Declared in order of need: main_ is built from windows_ and prompter_, and clip_ from main_.
  TRavoWindows windows_;
  TQtPrompter prompter_;
  Travoform main_{windows_, prompter_, lists_};
  TTheTermForm termForm_;
  TTheClipForm clip_{main_};
};

TEST_F(TClipFormTest, IsANonModalWindowWithOneEditMenu) {
  EXPECT_EQ(clip_.windowTitle(), QStringLiteral("Ravo32 clipboard"));
  EXPECT_EQ(clip_.size(), Scaled(clip_, QSize(245, 162)));
  EXPECT_EQ(clip_.windowModality(), Qt::NonModal);
  const QList<QAction*> menus = clip_.menuBar()->actions();
  ASSERT_EQ(menus.size(), 1);
  EXPECT_EQ(menus[0]->text(), QStringLiteral("&Edit"));

  // The rows follow the order of the menu. The loop below compares pointers as well as texts, so
  // each member must be the very action that the menu shows.
  const struct {
    QAction* action;
    const char* name;
    QString caption;
    QKeySequence shortcut;
  } items[] = {
      {clip_.Delete1, "Delete1", QStringLiteral("&Delete"), QKeySequence(Qt::Key_Delete)},
      {clip_.Insert1, "Insert1", QStringLiteral("&Insert"), QKeySequence(Qt::Key_Insert)},
      {clip_.Addtothesaurus1, "Addtothesaurus1", QStringLiteral("Add to &thesaurus"),
       QKeySequence(Qt::CTRL | Qt::Key_T)},
      {clip_.Copyall1, "Copyall1", QStringLiteral("&Copy all"), QKeySequence(Qt::Key_F10)},
      {clip_.Pasteall1, "Pasteall1", QStringLiteral("&Paste all"),
       QKeySequence(Qt::SHIFT | Qt::Key_F10)},
  };
  const QList<QAction*> shown = menus[0]->menu()->actions();
  ASSERT_EQ(shown.size(), 5);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(shown[i], items[i].action);
    EXPECT_EQ(shown[i]->objectName(), QLatin1String(items[i].name));
    EXPECT_EQ(shown[i]->text(), items[i].caption);
    EXPECT_EQ(shown[i]->shortcut(), items[i].shortcut);
  }

  // Closing only hides it; the list stays.
  clip_.show();
  clip_.ClipTerm("HEAT");
  clip_.close();
  EXPECT_FALSE(clip_.isVisible());
  // The item clipped before close() is still held, so closing the window does not discard the
  // list.
  EXPECT_EQ(clip_.Items(), Strings{"HEAT"});
}

TEST_F(TClipFormTest, ClipAddsSortedIgnoringCaseThroughTheBridgeAndKeepsTheSelection) {
  clip_.ClipTerm("heat");
  clip_.ClipTerm("CAF\xC9");
  // The list is CAF\xC9, heat at this point, so row 1 is heat.
  Select(1);  // heat
  // HEAT is already present in another case and the next text is empty, so neither is added. Only
  // apple goes in, at row 0.
  clip_.ClipTerm("HEAT");
  clip_.ClipTerm("");
  clip_.ClipTerm("apple");
  EXPECT_EQ(clip_.Items(), (Strings{"apple", "CAF\xC9", "heat"}));
  EXPECT_EQ(Shown(), (QStringList{QStringLiteral("apple"), QStringLiteral("CAF\u00C9"),
                                  QStringLiteral("heat")}));
  // The selection follows the item and not the row: apple pushed heat from row 1 to row 2.
  EXPECT_EQ(Selected(), 2);
}

TEST_F(TClipFormTest, PasteAllReplacesTheListByTheClipboardLinesAndCopyAllGivesThemBack) {
  QClipboard& clipboard = *QGuiApplication::clipboard();
  clip_.Copyall1->trigger();
  EXPECT_EQ(clipboard.text(), QString());

  clip_.ClipTerm("OLD");
  // The text mixes CR LF with a bare LF, holds a blank line and ends in a line that starts with
  // the euro sign.
  clipboard.setText(QStringLiteral("ALPHA\r\n\r\nbeta\n\u20AC 5"));
  clip_.Pasteall1->trigger();
  // OLD is gone, and the blank line is an item that sorts first. The euro sign is stored as the
  // Windows-1252 byte 80, which sorts after the ASCII letters.
  EXPECT_EQ(clip_.Items(), (Strings{"", "ALPHA", "beta", "\x80 5"}));
  EXPECT_EQ(Selected(), -1);

  // The clipboard is emptied first, so the text checked next can only come from Copy all.
  clipboard.clear();
  clip_.Copyall1->trigger();
  // Each item is followed by CR LF, so the empty first item shows as a leading line end.
  EXPECT_EQ(clipboard.text(), QStringLiteral("\r\nALPHA\r\nbeta\r\n\u20AC 5\r\n"));

  // A zero character ends the pasted text, so LOST never becomes part of the item.
  clipboard.setText(QStringLiteral("KEPT") + QChar(0) + QStringLiteral("LOST"));
  clip_.PasteAll();
  EXPECT_EQ(clip_.Items(), Strings{"KEPT"});
}

TEST_F(TClipFormTest, DeleteRemovesTheSelectedItemWithoutAsking) {
  clip_.ClipTerm("A");
  clip_.ClipTerm("B");
  // ClipTerm selects nothing when the list had no selection, so this Delete has no item to act on
  // and leaves both.
  clip_.Delete1->trigger();  // nothing selected
  EXPECT_EQ(clip_.Items(), (Strings{"A", "B"}));
  Select(0);
  clip_.Delete1->trigger();
  EXPECT_EQ(clip_.Items(), Strings{"B"});
  EXPECT_TRUE(TQtPrompter::ShownMessages().empty());
}

TEST_F(TClipFormTest, InsertOffersTheSelectedItemAndAddsOnlyANewTerm) {
  clip_.ClipTerm("Heat");
  Select(0);
  Insert([](TTheTermForm& dialog) {
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Ravo32 add term to clipboard"));
    // The dialog offers the item in capitals, though the list holds it as "Heat". Accepting it
    // changes nothing, because presence ignores case.
    EXPECT_EQ(dialog.TermEdit->text(), QStringLiteral("HEAT"));
    dialog.OKButton->click();  // HEAT is listed in another case
  });
  EXPECT_EQ(clip_.Items(), Strings{"Heat"});

  // The dialog holds a new term this time, so only the Cancel keeps ICE out of the list.
  Insert([](TTheTermForm& dialog) {
    dialog.SetTerm("ICE");
    dialog.CancelButton->click();
  });
  EXPECT_EQ(clip_.Items(), Strings{"Heat"});

  // With nothing selected the dialog opens empty, and the accepted ICE is sorted in after Heat.
  Select(-1);
  Insert([](TTheTermForm& dialog) {
    EXPECT_EQ(dialog.TermEdit->text(), QString());
    dialog.SetTerm("ICE");
    dialog.OKButton->click();
  });
  EXPECT_EQ(clip_.Items(), (Strings{"Heat", "ICE"}));
}

TEST_F(TClipFormTest, AddToThesaurusStoresTheSelectedItemAsItStands) {
  clip_.ClipTerm("mixed Case");
  clip_.Addtothesaurus1->trigger();  // nothing selected
  EXPECT_FALSE(Stored("mixed Case"));

  Select(0);
  main_.ListTerm = "m";
  clip_.Addtothesaurus1->trigger();
  EXPECT_TRUE(Stored("mixed Case"));
  // The term is stored with its case as clipped, and the lookup is case-sensitive, so the
  // capitalised form is not found.
  EXPECT_FALSE(Stored("MIXED CASE"));
  // The heading is not moved to the term just added.
  EXPECT_EQ(main_.HeadTerm, "COLD");
  EXPECT_EQ(main_.TermsPage.back(), "mixed Case");  // the terms list was refilled
}

TEST_F(TClipFormTest, DoubleClickShowsAStoredItemAsHeading) {
  clip_.ClipTerm("HEAT");
  clip_.ClipTerm("NOWHERE");
  clip_.show();
  EXPECT_EQ(clip_.ClipListBox->visualItemRect(clip_.ClipListBox->item(1)).height(),
            Scaled(clip_, 13));
  // Replays a full double-click as Qt delivers it: press, release, double-click, release. The
  // events go to the viewport, because that is the widget in which an item view receives the
  // mouse, and the positions are in its coordinates.
  auto doubleClick = [&](int row) {
    Select(row);
    QWidget* viewport = clip_.ClipListBox->viewport();
    const QPointF at = clip_.ClipListBox->visualItemRect(clip_.ClipListBox->item(row)).center();
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                              QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
      // The last but one argument gives the buttons still held down, which is none for a release.
      QMouseEvent event(type, at, viewport->mapToGlobal(at), Qt::LeftButton,
                        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                        Qt::NoModifier);
      QCoreApplication::sendEvent(viewport, &event);
    }
  };
  doubleClick(0);
  EXPECT_EQ(main_.HeadTerm, "HEAT");
  doubleClick(1);
  // NOWHERE is on the clipboard but not in the thesaurus, so the heading stays at HEAT from the
  // first double-click.
  EXPECT_EQ(main_.HeadTerm, "HEAT");
}

}  // namespace
}  // namespace ravo
