// Tests of the main window driven through its menus, keys and controls: availability in the
// three states, captions, opening, paging and the scroll bar, the heading edit, the references
// grid, the linktype controls, packing and Stay on top.
#include "ui/Travoform.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QWheelEvent>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "UiTest.h"
#include "platform/RecordingPrompter.h"
#include "storage/IndexedFile.h"
#include "thesaurus/ThesaurusFixture.h"
#include "ui/DesignScale.h"
#include "ui/RavoApplication.h"
#include "ui/TIDBNewForm.h"
#include "ui/TTheClipForm.h"
#include "ui/TTheLtpForm.h"
#include "ui/TermsBrowsing.h"
#include "ui/WidgetText.h"

namespace ravo {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using Strings = std::vector<std::string>;

// Drives the main window of the thesaurus program as a user would, through menu items, keys, mouse
// and scroll bar, and checks its public fields and widgets afterwards. Thesaurus files are first
// written through the model into a folder of the test's own, then opened in a fresh window. A
// table of menu items gives the expected caption, shortcut and availability in the closed,
// writable and read-only states. Tests that walk a table of cases usually go on from the state the
// case before left, so the order of the rows matters. Answers to message boxes and input boxes are
// set before the action that brings the box up.
enum class TState { Closed, Writable, ReadOnly };
enum class TLevel { Always, Open, Writable, Later };

// Turns an item's level into the enabled flag expected in a state. Open covers both open states,
// Writable just one: Delete1 is expected disabled when closed, enabled when writable and disabled
// again when read-only.
bool Available(TLevel level, TState state) {
  switch (level) {
    case TLevel::Always:
      return true;
    case TLevel::Open:
      return state != TState::Closed;
    case TLevel::Writable:
      return state == TState::Writable;
    case TLevel::Later:
      return false;
  }
  // Reached just for a value outside the enumerators; it keeps a return on every path without a
  // default label in the switch.
  return false;
}

// Every item of the main and pop-up menus: the contract other windows and the user rely on.
struct TItemRow {
  // The object name by which the test finds the action in the window, so renaming an action breaks
  // its row.
  const char* name;
  const char* caption;
  // An empty sequence means that the action must have no shortcut at all; it is compared too, not
  // skipped.
  QKeySequence shortcut;
  TLevel level;
};

// The rows are built at the first call and shared by reference afterwards. The same command may
// stand in the main menu and in a pop-up under different names, and then both rows carry the same
// shortcut: Copyterm1, Copyterm2 and Copyterm3 all expect Ctrl+F.
const std::vector<TItemRow>& ItemRows() {
  using L = TLevel;
  const auto shift = [](Qt::Key key) { return QKeySequence(Qt::SHIFT | key); };
  const auto ctrl = [](Qt::Key key) { return QKeySequence(Qt::CTRL | key); };
  const QKeySequence none;
  static const std::vector<TItemRow> rows = {
      {"NewFile", "&New", none, L::Always},
      {"OpenFile", "&Open", none, L::Always},
      {"Exporttermsandlinks1", "&Export terms and links", ctrl(Qt::Key_E), L::Open},
      {"Importtermsandlinks1", "&Import terms and links", none, L::Writable},
      {"Convertfrom1", "Convert from", none, L::Writable},
      {"Tabbedtextformat1", "Tabbed text format...", none, L::Writable},
      {"TGMtextformat1", "TGM text format...", none, L::Writable},
      {"Createtemplate1", "Create &template", ctrl(Qt::Key_T), L::Open},
      {"Loadoptions1", "Load settings...", none, L::Writable},
      {"Pack1", "Pack", none, L::Writable},
      {"SaveAs1", "Save &As...", none, L::Open},
      {"ExporttoXML1", "Export to XML...", none, L::Open},
      {"ExporttoJavaScript1", "Export to JavaScript...", none, L::Open},
      {"Printoptions1", "Print options", none, L::Open},
      {"RTFPreview", "&RTF preview", none, L::Open},
      {"Summary1", "Summary", none, L::Open},
      {"HTML1", "&HTML", none, L::Open},
      {"Print", "&Print...", none, L::Open},
      {"Copyterm1", "Copy term", ctrl(Qt::Key_F), L::Open},
      {"Delete1", "&Delete", QKeySequence(Qt::Key_Delete), L::Writable},
      {"Addreferencenote1", "Add reference/&note", shift(Qt::Key_F3), L::Writable},
      {"Clip1", "&Clip", shift(Qt::Key_F4), L::Open},
      {"Addterms1", "&Add term(s)", shift(Qt::Key_F5), L::Writable},
      {"Link1", "&Link", shift(Qt::Key_F6), L::Writable},
      {"Explodeclipboard1", "&Explode clipboard", shift(Qt::Key_F7), L::Open},
      {"Modifyreferencenote1", "&Modify reference/note", shift(Qt::Key_F8), L::Writable},
      {"Duplicatereferences1", "Duplicate &references", none, L::Writable},
      {"Modifyheading", "Modify &heading", none, L::Writable},
      {"Windowsclipboard1", "&Windows clipboard", none, L::Open},
      {"References1", "&References", none, L::Open},
      {"Enrichweightedstems1", "&Enrich weighted stems", none, L::Open},
      {"Standardize1", "&Standardize", none, L::Open},
      {"Suggestterms1", "Suggest terms", none, L::Open},
      {"Termasheading1", "Term as &heading", QKeySequence(Qt::Key_F2), L::Open},
      {"ViewClipboard", "&Clipboard", QKeySequence(Qt::Key_F4), L::Open},
      {"Terms1", "&Terms", QKeySequence(Qt::Key_F5), L::Open},
      {"Referencesforterm1", "&References for term", QKeySequence(Qt::Key_F6), L::Open},
      {"Explosion1", "&Explosion", QKeySequence(Qt::Key_F7), L::Open},
      {"Linktype1", "&Linktype", QKeySequence(Qt::Key_F9), L::Open},
      {"Seekterm", "&Seek term", none, L::Open},
      {"Term1", "&Term", ctrl(Qt::Key_F6), L::Open},
      {"Explosion2", "&Explosion", ctrl(Qt::Key_F7), L::Open},
      {"Explosionthreshold1", "Explosion t&hreshold", ctrl(Qt::Key_H), L::Open},
      {"Standardizationthreshold1", "&Standardization threshold", ctrl(Qt::Key_S), L::Open},
      {"Standardizepluralsseparately1", "Standardize plurals separately", none, L::Open},
      {"Definelinktype1", "Define &linktype", ctrl(Qt::Key_L), L::Open},
      {"Keywordlinktype1", "&Keyword linktype", ctrl(Qt::Key_K), L::Open},
      {"Incompatiblelinktypes1", "I&ncompatible linktypes", ctrl(Qt::Key_N), L::Open},
      {"Transform1", "Transform structure", none, L::Writable},
      {"Structuretransformations1", "Structure transformations", none, L::Open},
      {"Reportformat1", "&Report format", ctrl(Qt::Key_R), L::Open},
      {"Graphicoptions1", "&Graphic options", none, L::Open},
      {"Ancillarylists", "&Ancillary lists", none, L::Open},
      {"Spellcheck1", "Spellcheck", none, L::Writable},
      {"SpellCheckHeadings", "&Headings", none, L::Writable},
      {"SpellCheckNotes", "&Notes", none, L::Writable},
      {"Stayontop1", "Stay on top", none, L::Open},
      {"Help1", "&Help", none, L::Always},
      {"About1", "&About", none, L::Always},
      {"Copyterm2", "Copy term", ctrl(Qt::Key_F), L::Open},
      {"Delete2", "&Delete", QKeySequence(Qt::Key_Delete), L::Writable},
      {"Addreferencenote2", "Add reference/&note", shift(Qt::Key_F3), L::Writable},
      {"Clip2", "&Clip", shift(Qt::Key_F4), L::Open},
      {"Modifyreferencenote2", "&Modify reference/note", shift(Qt::Key_F8), L::Writable},
      {"Followreference1", "Follow reference", QKeySequence(Qt::Key_Return), L::Open},
      {"Copyterm3", "Copy term", ctrl(Qt::Key_F), L::Open},
      {"Delete3", "&Delete", QKeySequence(Qt::Key_Delete), L::Writable},
      {"Clip3", "&Clip", shift(Qt::Key_F4), L::Open},
      {"Addterms2", "&Add term(s)", shift(Qt::Key_F5), L::Writable},
      {"ermasheading1", "Term as &heading", QKeySequence(Qt::Key_F2), L::Open},
      {"Referencesforterm2", "&References for term", QKeySequence(Qt::Key_F6), L::Open},
      {"Seekterm1", "&Seek term", none, L::Open},
  };
  return rows;
}

// Sends a press and a release straight to the widget, so it needs neither the focus nor an active
// window. Pass the text as well when the widget is to insert or search for a character: the key
// code alone types nothing.
void PressKey(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
              const QString& text = QString()) {
  QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
  QApplication::sendEvent(widget, &press);
  QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
  QApplication::sendEvent(widget, &release);
  QApplication::processEvents();  // the queued List click
}

// A small thesaurus made through the model, and the main window with the registry it needs.
class TravoformTest : public TUiTest {
 protected:
  // The folder name holds the test's name and the process id, so tests running side by side in
  // separate processes do not share files. It is emptied first, in case an earlier run with the
  // same id left something behind.
  void SetUp() override {
    TUiTest::SetUp();
    dir_ = fs::temp_directory_path() /
           ("ravo-main-" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
            std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    form_ =
        std::make_unique<Travoform>(windows_, TRavoApplication::Instance().Prompter(), wordLists_);
    // The registry gets a plain pointer; form_ keeps the ownership.
    windows_.ravoform = form_.get();
  }
  // The window goes first, so that it is destroyed while its file still exists. The removal takes
  // an error code and therefore does not throw, which lets the base class clean up even if a file
  // cannot be deleted.
  void TearDown() override {
    form_.reset();
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
    TUiTest::TearDown();
  }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  // BT (1) and NT (2) are each other's reciprocal, RT (3) its own; SN (5) is a note linktype.
  std::string MakeThesaurus(const std::string& name, const Strings& terms) {
    // Linktypes come first, then the terms, then the extra step in build_, which can thus rely on
    // both. The model object lives just as long as this call: the returned name is made before it
    // is destroyed, and the file is free again when the window opens it.
    const std::string path = Path(name);
    // A prompter of its own keeps messages from making the file out of the TQtPrompter record,
    // whose size some tests check.
    TRecordingPrompter prompter;
    TThesaur t(ThesaurusBaseName(path), prompter, wordLists_);
    t.SetReciprocal(1, 2);
    t.SetMnemonic(1, "BT");
    t.SetMnemonic(2, "NT");
    t.SetReciprocal(3, 3);
    t.SetMnemonic(3, "RT");
    t.SetMnemonic(5, "SN");
    for (const std::string& term : terms) t.AddTerm(term);
    // An empty function is skipped, since calling it would throw. The step is not cleared
    // afterwards, so a second thesaurus made in the same test would get the same links unless
    // build_ is set anew.
    if (build_) build_(t);
    return t.FileName();
  }

  // With the reciprocals stored too, CATS has three references (BT ANIMALS, RT DOGS and the note),
  // ANIMALS has NT CATS and DOGS has RT CATS. MICE and ZEBRAS stay without links. Several tests
  // count on these numbers, and on the note being long enough to wrap in the grid.
  std::string MakeAnimals() {
    build_ = [](TThesaur& t) {
      t.SetLink(1, "CATS", "ANIMALS");
      t.SetLink(3, "CATS", "DOGS");
      t.SetLink(5, "CATS",
                "Domestic felines, kept as pets or for catching mice in barns, houses and shops "
                "since the earliest settlements.");
    };
    return MakeThesaurus("animals.the", {"ANIMALS", "CATS", "DOGS", "MICE", "ZEBRAS"});
  }

  // Terms AONE, ATWO, BONE, BTWO, ... ZONE, ZTWO.
  std::string MakeAlphabet() {
    // Makes 52 terms, already in sorted order because ONE comes before TWO. Counting from 0, term
    // i has letter i / 2 and ends in ONE when i is even: 24 is MONE and 17 is ITWO. The paging
    // tests can be checked with this arithmetic.
    Strings terms;
    for (char c = 'A'; c <= 'Z'; ++c) {
      terms.push_back(std::string(1, c) + "ONE");
      terms.push_back(std::string(1, c) + "TWO");
    }
    return MakeThesaurus("alphabet.the", terms);
  }

  // Shows the window with its terms list `designHeight` design pixels high.
  void ShowWithListHeight(int designHeight) {
    // The list's height follows from the window's layout, so the window is resized by the
    // difference: a list of 150 pixels that should have 198 makes the window 48 higher. The layout
    // may not give the full difference at once, hence up to three tries.
    form_->show();
    const int height = Scaled(*form_->TermsListBox, designHeight);
    for (int i = 0; i < 3 && form_->TermsListBox->height() != height; ++i) {
      form_->resize(form_->width(), form_->height() + height - form_->TermsListBox->height());
      QApplication::processEvents();
    }
    // A failed ASSERT leaves just this helper; the calling test goes on with the height it has.
    ASSERT_EQ(form_->TermsListBox->height(), height);
  }

  // A missing action is reported by name without ending the test, and null is returned.
  QAction* Item(const char* name) const {
    QAction* action = form_->findChild<QAction*>(QString::fromLatin1(name));
    EXPECT_NE(action, nullptr) << name;
    return action;
  }

  // Texts are turned back into Windows-1252 bytes, the form in which they can be compared with the
  // terms in TermsPage.
  Strings ListItems() const {
    Strings items;
    for (int i = 0; i < form_->TermsListBox->count(); ++i)
      items.push_back(ToCp1252(form_->TermsListBox->item(i)->text()));
    return items;
  }

  // Gives the text of the current row, or an empty string when the list has no current row.
  std::string Selected() const {
    const QListWidgetItem* item = form_->TermsListBox->currentItem();
    return item ? ToCp1252(item->text()) : std::string();
  }

  fs::path dir_;
  // The word lists and the registry are handed to the window, so they are declared before form_:
  // members are destroyed in reverse order, and these two outlive it.
  TAncillaryLists wordLists_;
  TRavoWindows windows_;
  std::unique_ptr<Travoform> form_;
  // Optional last step of MakeThesaurus. It may capture a test's local variables by reference, as
  // long as the thesaurus is made within that test.
  std::function<void(TThesaur&)> build_;
};

// ---- Availability, captions and opening -------------------------------------------------------

TEST_F(TravoformTest, EveryMenuItemHasItsCaptionShortcutAndAvailabilityInTheThreeStates) {
  // The order of the states counts. Closed needs the fresh window, before anything is opened.
  // ReadOnly comes last because it may be impossible to reach here, and a skip then comes after
  // the other two have been checked.
  const std::string file = MakeAnimals();
  const struct {
    TState state;
    // Brings the window into the state and tells whether that worked; false makes the test skip.
    std::function<bool()> enter;
    QString caption;
  } states[] = {
      {TState::Closed, [] { return true; }, QStringLiteral("Ravo32")},
      {TState::Writable,
       [&] {
         form_->OpenThesaurus(file);
         return true;
       },
       QStringLiteral("Ravo32 - ") + QFile::decodeName(file.c_str())},
      {TState::ReadOnly, [&] { return OpenReadOnly(*form_, file); },
       QStringLiteral("Ravo32 - ") + QFile::decodeName(file.c_str()) +
           QStringLiteral(" [read-only]")},
  };
  for (const auto& s : states) {
    if (!s.enter()) GTEST_SKIP() << "cannot open a file read-only here";
    // Adds the state's number to failure messages: 0 closed, 1 writable, 2 read-only.
    SCOPED_TRACE(static_cast<int>(s.state));
    EXPECT_EQ(form_->windowTitle(), s.caption);
    for (const TItemRow& row : ItemRows()) {
      QAction* action = Item(row.name);
      // Item has already recorded the failure; going on lets the remaining rows be checked as
      // well.
      if (!action) continue;
      EXPECT_EQ(action->text(), QString::fromLatin1(row.caption)) << row.name;
      EXPECT_EQ(action->shortcut(), row.shortcut) << row.name;
      EXPECT_EQ(action->isEnabled(), Available(row.level, s.state)) << row.name;
    }
    const bool open = s.state != TState::Closed;
    for (QAction* menu : form_->menuBar()->actions()) {
      // These two menus hold the items that are available without a thesaurus, such as New, Open
      // and About, so they must stay reachable. The others are enabled in both open states, even
      // if some of their items are not.
      const bool always = menu->text() == "&File" || menu->text() == "&Help";
      EXPECT_EQ(menu->isEnabled(), always || open) << menu->text().toStdString();
    }
    for (QWidget* control : std::initializer_list<QWidget*>{
             form_->TopPanel, form_->LinktypeSpinEdit, form_->TermsListBox, form_->TermsScrollBar,
             form_->RefsDrawGrid})
      EXPECT_EQ(control->isEnabled(), open) << control->objectName().toStdString();
    // Linking writes to the thesaurus, so its panel follows writability, unlike the controls
    // above, which just need an open file.
    EXPECT_EQ(form_->LinkPanel->isEnabled(), s.state == TState::Writable);
    EXPECT_FALSE(form_->LinktypeMnemEdit->isEnabled());  // linktype 0
  }
  // Holds for the state the loop ended in, the read-only one.
  EXPECT_TRUE(form_->IsOpen());
  EXPECT_FALSE(form_->IsWritable());
}

TEST_F(TravoformTest, OpeningShowsTheFirstTermAsHeadingAndCutsOnlyTheExtension) {
  const std::string file = MakeAnimals();
  // The copy lies in a folder with a dot in its name. Cutting the path at its last dot would leave
  // a base name ending in v2 and so open another file.
  fs::create_directories(Path("v2.0"));
  fs::copy_file(file, Path("v2.0/animals.the"));
  // Set beforehand so that the 0 expected after opening shows a reset and not just the starting
  // value.
  form_->SetCurrentLinktype(3);
  // No extension, and a dot in the folder's name: the whole path is the base name.
  form_->OpenThesaurus(Path("v2.0/animals"));
  EXPECT_EQ(form_->Thesaurus()->FileName(), Path("v2.0/animals.the"));
  EXPECT_EQ(form_->CurrentLinktype(), 0);
  EXPECT_EQ(form_->HeadTerm, "ANIMALS");
  EXPECT_EQ(form_->ListTerm, "ANIMALS");
  EXPECT_EQ(form_->HeadTermEdit->text(), QStringLiteral("ANIMALS"));
  EXPECT_EQ(form_->RefList.size(), 1u);  // NT CATS

  // The given extension is dropped and .the put in its place, so the name in capitals leads to the
  // file in small letters even where the file system tells them apart.
  form_->OpenThesaurus(Path("animals.THE"));  // any extension is cut
  EXPECT_EQ(form_->Thesaurus()->FileName(), file);

  // No file of that name exists, so a question comes up inside the next call; its answer must be
  // ready before.
  TQtPrompter::SetNextAnswer(QMessageBox::Ok);  // "About to create new file"
  form_->OpenThesaurus(Path("fresh"));
  EXPECT_EQ(form_->Thesaurus()->FileName(), Path("fresh.the"));
  EXPECT_EQ(form_->windowTitle(),
            QStringLiteral("Ravo32 - ") + QFile::decodeName(Path("fresh.the").c_str()));
}

TEST_F(TravoformTest, AFailedOpenReportsItAndLeavesNoThesaurusEvenAfterAnOpenOne) {
  // A thesaurus is opened first so that there is something to clear: title, list and references
  // must all lose it when the second open fails.
  form_->OpenThesaurus(MakeAnimals());
  ASSERT_TRUE(form_->IsOpen());
  fs::create_directories(Path("folder.the"));  // a folder cannot be opened as a file

  TQtPrompter::SetNextAnswer(QMessageBox::Ok);
  form_->OpenThesaurus(Path("folder.the"));
  // An ASSERT, because back() on an empty record would be undefined.
  ASSERT_EQ(TQtPrompter::ShownMessages().size(), 1u);
  const auto& shown = TQtPrompter::ShownMessages().back();
  EXPECT_EQ(shown.Text, QStringLiteral("Error in accessing thesaurus. It may be read only."));
  EXPECT_EQ(shown.Icon, QMessageBox::Critical);
  EXPECT_EQ(shown.Buttons, QMessageBox::Ok);
  EXPECT_FALSE(form_->IsOpen());
  EXPECT_EQ(form_->windowTitle(), QStringLiteral("Ravo32"));
  EXPECT_FALSE(Item("Link1")->isEnabled());
  EXPECT_TRUE(Item("OpenFile")->isEnabled());
  EXPECT_FALSE(form_->TermsListBox->isEnabled());
  EXPECT_EQ(form_->TermsListBox->count(), 0);  // nothing of the old thesaurus stays on show
  EXPECT_TRUE(form_->RefList.empty());
}

// Another program holding the file for writing: the window reads it, says so once and shows the
// read-only state; once that program lets go, the file opens for writing again.
TEST_F(TravoformTest, AFileInUseByAnotherProgramOpensReadOnlyWithOneNotice) {
  const std::string file = MakeAnimals();
  const QString caption = QStringLiteral("Ravo32 - ") + QFile::decodeName(file.c_str());
  {
    // Takes the second open's own messages, so that the count of shown messages covers the window
    // alone.
    TRecordingPrompter quiet;
    TIDB writer(file, quiet);  // a separate open: its lock conflicts with the window's
    // Without write access here there would be no conflicting lock, and the rest of the block
    // would prove nothing.
    ASSERT_FALSE(writer.ReadOnly());
    TQtPrompter::SetNextAnswer(QMessageBox::Ok);
    form_->OpenThesaurus(file);
    ASSERT_EQ(TQtPrompter::ShownMessages().size(), 1u);
    const auto& shown = TQtPrompter::ShownMessages().back();
    EXPECT_EQ(shown.Text, QFile::decodeName(file.c_str()) +
                              QStringLiteral(" is in use by another program and was opened "
                                             "read-only"));
    EXPECT_EQ(shown.Icon, QMessageBox::Warning);
    EXPECT_EQ(shown.Buttons, QMessageBox::Ok);
    ASSERT_TRUE(form_->IsOpen());
    EXPECT_FALSE(form_->IsWritable());
    EXPECT_EQ(form_->windowTitle(), caption + QStringLiteral(" [read-only]"));
    EXPECT_FALSE(Item("Delete1")->isEnabled());
    EXPECT_EQ(form_->HeadTerm, "ANIMALS");  // the file is read as usual
  }
  // The writer went out of scope with the block and gave up its lock. The count of messages stays
  // at 1, so this second open raised no notice.
  form_->OpenThesaurus(file);
  EXPECT_EQ(TQtPrompter::ShownMessages().size(), 1u);
  EXPECT_TRUE(form_->IsWritable());
  EXPECT_EQ(form_->windowTitle(), caption);
}

// ---- Paging and the scroll bar ------------------------------------------------------------------

TEST_F(TravoformTest, AListOf198PixelsPagesFourteenTermsWithSevenBeforeTheListTerm) {
  form_->OpenThesaurus(MakeAlphabet());
  ShowWithListHeight(198);
  // M is not a term itself; the list term becomes the first one at or after it, MONE. That is term
  // 24 counting from 0, so with seven before it the page starts at term 17, ITWO.
  form_->ListTerm = "M";
  form_->FillTermsList();
  ASSERT_EQ(form_->TermsPage.size(), 14u);
  EXPECT_EQ(form_->TermsPage.front(), "ITWO");  // seven before MONE
  EXPECT_EQ(form_->ListTerm, "MONE");
  EXPECT_EQ(Selected(), "MONE");
  EXPECT_EQ(ListItems(), form_->TermsPage);

  // A list twice as high pages twice as many terms.
  ShowWithListHeight(2 * 198);
  EXPECT_EQ(form_->TermsPage.size(), 28u);
}

// Each step starts where the one before ended. Page down takes the last term of the page: from
// AONE, fourteen terms reach GTWO (term 13), and the new page starts seven earlier, at DONE (6).
// Page up takes the first term, DONE, and with just six terms before it the page starts at AONE.
TEST_F(TravoformTest, ScrollBarActionsMoveThePageAndTheThumbBothWays) {
  form_->OpenThesaurus(MakeAlphabet());
  ShowWithListHeight(198);
  QScrollBar* bar = form_->TermsScrollBar;
  const struct {
    const char* what;
    std::function<void()> act;
    std::string listTerm;
    std::string firstShown;
    // The expected value of the bar. After a page step it is computed from the new list term;
    // after a line step it is the old value plus or minus one, which need not be the value
    // computed for the term.
    int position;
  } steps[] = {
      // The thumb dragged: the two-byte key of its position, the thumb stays where dragged.
      {"drag to 50", [&] { bar->setSliderPosition(50); }, "NONE", "JTWO", 50},
      {"drag to 1", [&] { bar->setSliderPosition(1); }, "AONE", "AONE", 1},
      {"drag to 99", [&] { bar->setSliderPosition(99); }, "ZONE", "VTWO", 99},
      // To the bottom: past the letters, the last terms.
      {"drag to 100", [&] { bar->setSliderPosition(100); }, "ZTWO", "WTWO", 100},
      {"drag to 0", [&] { bar->setSliderPosition(0); }, "AONE", "AONE", 0},
      // A page down makes the last term the list term, shown near the middle.
      {"page down", [&] { bar->triggerAction(QAbstractSlider::SliderPageStepAdd); }, "GTWO", "DONE",
       ScrollPosOfTerm("GTWO")},
      {"page up", [&] { bar->triggerAction(QAbstractSlider::SliderPageStepSub); }, "DONE", "AONE",
       ScrollPosOfTerm("DONE")},
      // A line moves the selection; the bar makes its own one step.
      {"line down", [&] { bar->triggerAction(QAbstractSlider::SliderSingleStepAdd); }, "DTWO",
       "AONE", ScrollPosOfTerm("DONE") + 1},
      {"line up", [&] { bar->triggerAction(QAbstractSlider::SliderSingleStepSub); }, "DONE", "AONE",
       ScrollPosOfTerm("DONE")},
  };
  for (const auto& s : steps) {
    s.act();
    // Lets queued events run before the results are read.
    QApplication::processEvents();
    EXPECT_EQ(form_->ListTerm, s.listTerm) << s.what;
    EXPECT_EQ(form_->TermsPage.front(), s.firstShown) << s.what;
    EXPECT_EQ(Selected(), s.listTerm) << s.what;
    EXPECT_EQ(bar->value(), s.position) << s.what;
  }
  // Working the bar must leave the focus in the list, so that the arrow keys go on from there.
  EXPECT_EQ(form_->focusWidget(), form_->TermsListBox);
}

// The wheel, over the list or over the bar, takes the desktop's lines per notch as line steps of
// the bar; the parts of a notch that a high-resolution wheel turns add up.
TEST_F(TravoformTest, TheWheelMovesThroughTheTermsAsLineStepsDo) {
  form_->OpenThesaurus(MakeAlphabet());
  ShowWithListHeight(198);
  QScrollBar* bar = form_->TermsScrollBar;
  // The turns below count their terms from AONE, and the bar's value from the one it has here.
  ASSERT_EQ(form_->ListTerm, "AONE");
  const int start = bar->value();
  // Read from the desktop settings and not fixed, so the expected terms are computed from it.
  const int lines = QApplication::wheelScrollLines();
  // Names the term at an index of the alphabet thesaurus: 3 gives letter 1, B, and an odd number
  // gives TWO, so BTWO.
  const auto term = [](int index) {
    return std::string(1, static_cast<char>('A' + index / 2)) + (index % 2 ? "TWO" : "ONE");
  };
  const struct {
    const char* what;
    // For the list this is the viewport, the inner widget of a scroll area that gets the wheel
    // events.
    QWidget* over;
    int delta;  // eighths of a degree, 120 a notch; less than 0 towards the user (down)
    int index;  // of the list term after the turn
  } turns[] = {
      {"one notch down over the list", form_->TermsListBox->viewport(), -120, lines},
      {"one notch up over the list", form_->TermsListBox->viewport(), 120, 0},
      {"one notch down over the bar", bar, -120, lines},
      {"half a notch down: the whole lines of it", form_->TermsListBox->viewport(), -60,
       lines + lines / 2},
      {"and the other half", form_->TermsListBox->viewport(), -60, 2 * lines},
      {"two notches up over the bar", bar, 240, 0},
  };
  // The turns add up. With three lines a notch, a notch down leads to term 3, and half a notch is
  // one and a half lines: one step is made now, to term 4, and the remainder joins the next half,
  // which makes two steps to term 6. Dropping the remainder would end at 5.
  for (const auto& t : turns) {
    const QPointF at(t.over->width() / 2.0, t.over->height() / 2.0);
    // The pixel delta is left empty, so the turn is given by the angle alone.
    QWheelEvent wheel(at, t.over->mapToGlobal(at), QPoint(), QPoint(0, t.delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(t.over, &wheel);
    QApplication::processEvents();
    EXPECT_EQ(form_->ListTerm, term(t.index)) << t.what;
    EXPECT_EQ(Selected(), term(t.index)) << t.what;
    EXPECT_EQ(bar->value(), start + t.index) << t.what;
  }
}

// The page starts with fourteen terms, AONE to GTWO. Twelve steps down reach GONE, the last row
// but one, and the page stays as it is. The thirteenth reaches GTWO on the last row, and the new
// page starts seven terms before it, at DONE.
TEST_F(TravoformTest, ArrowKeysRebuildThePageAtItsLastRowAndLettersJumpThere) {
  form_->OpenThesaurus(MakeAlphabet());
  ShowWithListHeight(198);
  QListWidget* list = form_->TermsListBox;
  form_->ListTerm = "A";
  form_->FillTermsList();
  for (int i = 0; i < 12; ++i) PressKey(list, Qt::Key_Down);
  EXPECT_EQ(form_->ListTerm, "GONE");
  EXPECT_EQ(form_->TermsPage.front(), "AONE");
  PressKey(list, Qt::Key_Down);  // onto the last row: the page is rebuilt around it
  EXPECT_EQ(form_->ListTerm, "GTWO");
  EXPECT_EQ(form_->TermsPage.front(), "DONE");
  EXPECT_EQ(Selected(), "GTWO");
  // The rebuilt page also sets the bar from the term.
  EXPECT_EQ(form_->TermsScrollBar->value(), ScrollPosOfTerm("GTWO"));

  // The text is a small letter while the terms are in capitals, so the jump must not depend on
  // case. It also leads to a term beyond the end of the page shown, which starts at DONE.
  PressKey(list, Qt::Key_M, Qt::NoModifier, QStringLiteral("m"));
  EXPECT_EQ(form_->ListTerm, "MONE");
  EXPECT_EQ(Selected(), "MONE");
  EXPECT_EQ(form_->TermsScrollBar->value(), ScrollPosOfTerm("MONE"));
  EXPECT_EQ(form_->HeadTerm, "AONE");  // the heading does not follow the list

  // Return in the list is what makes the list term the heading.
  PressKey(list, Qt::Key_Return);
  EXPECT_EQ(form_->HeadTerm, "MONE");
}

// The typed text is matched in capitals and need not be a term: QT comes after QONE, so the first
// term at or after it is QTWO.
TEST_F(TravoformTest, SeekPositionsTheListFromTheTypedTextAndKeepsTheHeading) {
  form_->OpenThesaurus(MakeAlphabet());
  ShowWithListHeight(198);
  const struct {
    // No value stands for a cancelled box, which differs from an empty text that was accepted.
    std::optional<QString> typed;
    std::string listTerm;
  } cases[] = {
      {QStringLiteral("qt"), "QTWO"},
      {QStringLiteral("zz"), "ZTWO"},  // past the last term: the last page
      {std::nullopt, "ZTWO"},          // cancelled: nothing moves
      {QStringLiteral(""), "AONE"},    // empty: the first page
  };
  // The cancelled case keeps ZTWO from the case before it, so it must not be moved to the front.
  for (const auto& c : cases) {
    TQtPrompter::SetNextInput(c.typed);
    Item("Seekterm")->trigger();
    EXPECT_EQ(form_->ListTerm, c.listTerm);
  }
  EXPECT_EQ(TQtPrompter::ShownInputs().back().Caption, QStringLiteral("Seek term"));
  EXPECT_EQ(TQtPrompter::ShownInputs().back().Prompt, QString());
  // The box must open empty and not offer the list term or the last text sought.
  EXPECT_EQ(TQtPrompter::ShownInputs().back().Value, QString());
  EXPECT_EQ(form_->HeadTerm, "AONE");
}

// ---- The heading edit ---------------------------------------------------------------------------

TEST_F(TravoformTest, EnterInTheHeadingEditAddsTheTermAndListsItBesideTheUnchangedHeading) {
  form_->OpenThesaurus(MakeAnimals());
  form_->show();
  QLineEdit* edit = form_->HeadTermEdit;
  edit->setFocus();
  edit->selectAll();
  // Key codes of letters follow each other, so the offset from a gives the key; the text carries
  // the small letter that the edit has to turn into a capital.
  for (const char c : std::string("horses")) {
    const QString text(QChar::fromLatin1(c));
    PressKey(edit, Qt::Key_A + (c - 'a'), Qt::NoModifier, text);
  }
  EXPECT_EQ(edit->text(), QStringLiteral("HORSES"));            // typed letters become capitals
  // isVisibleTo asks whether the grid itself is hidden within the window. The references belong to
  // the heading, and the text is no longer the heading's.
  EXPECT_FALSE(form_->RefsDrawGrid->isVisibleTo(form_.get()));  // another term is typed

  PressKey(edit, Qt::Key_Return);
  EXPECT_EQ(form_->ListTerm, "HORSES");
  EXPECT_EQ(Selected(), "HORSES");
  EXPECT_EQ(form_->HeadTerm, "ANIMALS");
  EXPECT_EQ(edit->text(), QStringLiteral("ANIMALS"));
  // The restored heading is selected, so the next term can be typed straight over it.
  EXPECT_EQ(edit->selectedText(), QStringLiteral("ANIMALS"));
  EXPECT_TRUE(form_->RefsDrawGrid->isVisibleTo(form_.get()));
  EXPECT_TRUE(form_->Thesaurus()->FindKey("HORSES"));
}

// DOGSLED sorts after DOGS and before MICE, so the list goes to MICE, the next stored term, and
// nothing is added.
TEST_F(TravoformTest, EnterOnAReadOnlyThesaurusOnlyPositionsTheList) {
  if (!OpenReadOnly(*form_, MakeAnimals())) GTEST_SKIP() << "cannot open a file read-only here";
  form_->HeadTermEdit->setText(QStringLiteral("DOGSLED"));
  PressKey(form_->HeadTermEdit, Qt::Key_Return);
  EXPECT_EQ(form_->ListTerm, "MICE");
  EXPECT_FALSE(form_->Thesaurus()->FindKey("DOGSLED"));
}

TEST_F(TravoformTest, LeavingTheHeadingEditTriesTheTextAsHeadingOrRestoresIt) {
  form_->OpenThesaurus(MakeAnimals());
  form_->show();
  form_->activateWindow();
  QApplication::processEvents();
  // Focus events need an active window; without one, leaving the edit would not be noticed and the
  // cases would fail for the wrong reason.
  ASSERT_TRUE(form_->isActiveWindow());
  QLineEdit* edit = form_->HeadTermEdit;
  const struct {
    QString typed;
    std::string heading;
    QString shown;
  } cases[] = {
      {QStringLiteral("cats"), "CATS", QStringLiteral("CATS")},  // taken in upper case
      {QStringLiteral("CAT"), "CATS", QStringLiteral("CATS")},   // not stored: restored
      {QString(), "CATS", QStringLiteral("CATS")},
  };
  // The text is set in one go here, without key events, so it reaches the focus change as given,
  // in small letters.
  for (const auto& c : cases) {
    edit->setFocus();
    edit->setText(c.typed);
    form_->TermsListBox->setFocus();  // the focus leaves the edit
    EXPECT_EQ(form_->HeadTerm, c.heading);
    EXPECT_EQ(edit->text(), c.shown);
    EXPECT_TRUE(form_->RefsDrawGrid->isVisibleTo(form_.get()));
  }
}

// Typed for real, the text is already the stored term's (in capitals) when the edit is left: the
// references show all the same, for a new heading and for the heading typed again.
TEST_F(TravoformTest, TypingAStoredTermAndLeavingTheEditShowsItsReferences) {
  form_->OpenThesaurus(MakeAnimals());
  form_->show();
  form_->activateWindow();
  // Waits for the window system to activate the window, since the Tab key below has to move a real
  // focus.
  ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
  QLineEdit* edit = form_->HeadTermEdit;
  const struct {
    const char* typed;
    std::string heading;
    size_t references;
  } cases[] = {{"cats", "CATS", 3}, {"dogs", "DOGS", 1}, {"DOGS", "DOGS", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QString::fromLatin1(c.typed));
    EXPECT_EQ(edit->text(), QString::fromStdString(c.heading));
    // The grid shows just while the text equals the present heading. For cats the heading is still
    // ANIMALS and for dogs it is CATS, so the grid is hidden; in the third case DOGS is the
    // heading already and the grid is back before the edit is left.
    EXPECT_EQ(form_->RefsDrawGrid->isVisibleTo(form_.get()), c.heading == form_->HeadTerm);
    QTest::keyClick(edit, Qt::Key_Tab);
    // If the focus stayed, the checks below would say nothing about leaving the edit.
    ASSERT_FALSE(edit->hasFocus());
    EXPECT_EQ(form_->HeadTerm, c.heading);
    EXPECT_EQ(form_->RefList.size(), c.references);
    EXPECT_TRUE(form_->RefsDrawGrid->isVisibleTo(form_.get()));
  }
}

// In the heading edit Ctrl and a digit pick the linktype by number; in the spin box a letter picks
// it by its mnemonic, N for NT (2) and S for SN (5). The last case adds the keypad modifier and
// expects the 5 from before, so such a digit is not taken.
TEST_F(TravoformTest, CtrlDigitsInTheHeadingEditAndLettersInTheSpinBoxSetTheLinktype) {
  form_->OpenThesaurus(MakeAnimals());
  const struct {
    QWidget* target;
    int key;
    Qt::KeyboardModifiers modifiers;
    int linktype;
  } cases[] = {
      {form_->HeadTermEdit, Qt::Key_3, Qt::ControlModifier, 3},
      {form_->HeadTermEdit, Qt::Key_0, Qt::ControlModifier, 0},
      {form_->LinktypeSpinEdit, Qt::Key_N, Qt::NoModifier, 2},
      {form_->LinktypeSpinEdit, Qt::Key_S, Qt::ShiftModifier, 5},
      {form_->LinktypeSpinEdit, Qt::Key_Q, Qt::NoModifier, 5},  // no such mnemonic: unchanged
      {form_->HeadTermEdit, Qt::Key_1, Qt::ControlModifier | Qt::KeypadModifier, 5},
  };
  for (const auto& c : cases) {
    PressKey(c.target, c.key, c.modifiers);
    EXPECT_EQ(form_->CurrentLinktype(), c.linktype) << c.key;
  }
  EXPECT_EQ(form_->HeadTermEdit->text(), QStringLiteral("ANIMALS"));  // the keys were consumed
  EXPECT_EQ(form_->LinktypeSpinEdit->text(), QStringLiteral("5"));
}

// ---- Linktype controls --------------------------------------------------------------------------

TEST_F(TravoformTest, TheMnemonicEditFollowsTheLinktypeAndStoresWhatIsTyped) {
  // Storing happens at every change of the text, without Enter or leaving the edit.
  const std::string file = MakeAnimals();
  form_->OpenThesaurus(file);
  QLineEdit* mnemonic = form_->LinktypeMnemEdit;
  form_->SetCurrentLinktype(1);
  EXPECT_EQ(mnemonic->text(), QStringLiteral("BT"));
  EXPECT_TRUE(mnemonic->isEnabled());
  form_->SetCurrentLinktype(4);  // no mnemonic
  EXPECT_EQ(mnemonic->text(), QString());
  mnemonic->setText(QStringLiteral("UF"));
  EXPECT_EQ(form_->Thesaurus()->GetMnemonic(4), "UF");
  // Linktype 0 has no mnemonic to edit. The change empties the edit, and that must not be stored
  // as the mnemonic of linktype 4; UF is read back further down.
  form_->SetCurrentLinktype(0);
  EXPECT_EQ(mnemonic->text(), QString());
  EXPECT_FALSE(mnemonic->isEnabled());

  // The window gives up the file and opens it again, so the UF expected next comes from the file
  // and not from memory.
  form_->CloseThesaurus();
  if (!OpenReadOnly(*form_, file)) GTEST_SKIP() << "cannot open a file read-only here";
  form_->SetCurrentLinktype(4);
  EXPECT_EQ(mnemonic->text(), QStringLiteral("UF"));
  EXPECT_FALSE(mnemonic->isEnabled());
}

// ---- The references grid ------------------------------------------------------------------------

TEST_F(TravoformTest, TheGridListsTheHeadingsReferencesWithRowsAsHighAsTheirText) {
  form_->OpenThesaurus(MakeAnimals());
  form_->show();
  ASSERT_TRUE(form_->ShowHeading("CATS"));
  ASSERT_EQ(form_->RefList.size(), 3u);
  QTableWidget* grid = form_->RefsDrawGrid;
  EXPECT_EQ(grid->rowCount(), 3);
  EXPECT_EQ(form_->RefList[0].Text, "ANIMALS");
  EXPECT_EQ(form_->RefList[1].Text, "DOGS");
  EXPECT_EQ(form_->RefList[0].Pair.First, 1);
  EXPECT_EQ(RefCellText(*form_->Thesaurus(), form_->RefList[2], 0), "SN");
  // The text column takes what the linktype column leaves of the visible width, less 2 pixels, so
  // the row heights depend on the grid's width.
  EXPECT_EQ(grid->columnWidth(1), grid->viewport()->width() - grid->columnWidth(0) - 2);
  EXPECT_GT(grid->rowHeight(2), 2 * grid->rowHeight(0));  // the note wraps over lines
  EXPECT_EQ(grid->rowHeight(0), grid->rowHeight(1));

  // A wider grid wraps the note into fewer lines.
  const int narrowNote = grid->rowHeight(2);
  // Widening the window must measure the rows again; heights kept from the narrower grid would
  // leave the note's row too high.
  form_->resize(form_->width() + 300, form_->height());
  QApplication::processEvents();
  EXPECT_LT(grid->rowHeight(2), narrowNote);

  // CAT is the beginning of a stored term, but the heading needs an exact match.
  EXPECT_FALSE(form_->ShowHeading("CAT"));  // not a stored term: nothing changes
  EXPECT_EQ(form_->HeadTerm, "CATS");
  EXPECT_EQ(form_->RefList.size(), 3u);
}

TEST_F(TravoformTest, FollowingAReferenceShowsItsTermButANoteIsNotFollowed) {
  form_->OpenThesaurus(MakeAnimals());
  ASSERT_TRUE(form_->ShowHeading("CATS"));
  QTableWidget* grid = form_->RefsDrawGrid;

  // A note has text in place of a term, so there is no heading to go to.
  grid->setCurrentCell(2, 1);  // the note
  PressKey(grid, Qt::Key_Return);
  EXPECT_EQ(form_->HeadTerm, "CATS");

  grid->setCurrentCell(1, 1);
  // Emits the grid's signal directly, so no position on the screen has to be worked out for a
  // double click.
  emit grid->cellDoubleClicked(1, 1);
  EXPECT_EQ(form_->HeadTerm, "DOGS");
  EXPECT_EQ(form_->RefList.size(), 1u);  // RT CATS

  // The linktype column serves as well as the text column: what is followed is the row.
  grid->setCurrentCell(0, 0);
  Item("Followreference1")->trigger();
  EXPECT_EQ(form_->HeadTerm, "CATS");
}

TEST_F(TravoformTest, TermsEndingInAZeroByteShowItAsAByteOne) {
  // The s suffix keeps the zero byte, giving seven characters; a plain literal made into a string
  // would stop at the E.
  const std::string keyword = "FELINE\0"s;
  build_ = [&](TThesaur& t) { t.SetLink(1, "CATS", keyword); };
  form_->OpenThesaurus(MakeThesaurus("zero.the", {"CATS", keyword}));
  // In the list the item keeps the zero and adds a byte one after it, eight characters in all,
  // while the heading edit and the grid cell show the byte one in place of the zero.
  EXPECT_EQ(ListItems(), (Strings{"CATS", "FELINE\0\x01"s}));
  ASSERT_TRUE(form_->ShowHeading(keyword));
  EXPECT_EQ(form_->HeadTermEdit->text(), QStringLiteral("FELINE\u0001"));
  // The edit's text differs from the stored bytes here, yet it must count as the heading, or the
  // references would stay hidden.
  EXPECT_TRUE(form_->RefsDrawGrid->isVisibleTo(form_.get()));
  ASSERT_TRUE(form_->ShowHeading("CATS"));
  ASSERT_EQ(form_->RefList.size(), 1u);
  EXPECT_EQ(RefCellText(*form_->Thesaurus(), form_->RefList[0], 1), "FELINE\x01");
}

// The cases follow on each other. Linktype1 moves just the focus, so the heading is still CATS
// from the row above. Referencesforterm2 changes just the heading, so the focus is still in the
// spin box where Linktype1 put it.
TEST_F(TravoformTest, ViewCommandsMoveTheFocusAndShowTheListTermAsHeading) {
  form_->OpenThesaurus(MakeAnimals());
  form_->show();
  const struct {
    const char* item;
    std::string listTerm;
    QWidget* focus;
    std::string heading;
  } cases[] = {
      {"Terms1", "ANIMALS", form_->TermsListBox, "ANIMALS"},
      {"Referencesforterm1", "DOGS", form_->RefsDrawGrid, "DOGS"},
      {"Termasheading1", "CATS", form_->HeadTermEdit, "CATS"},
      {"Linktype1", "MICE", form_->LinktypeSpinEdit, "CATS"},
      {"Referencesforterm2", "ZEBRAS", form_->LinktypeSpinEdit, "ZEBRAS"},  // the focus stays
      {"ermasheading1", "DOGS", form_->HeadTermEdit, "DOGS"},
  };
  for (const auto& c : cases) {
    form_->ListTerm = c.listTerm;
    Item(c.item)->trigger();
    // The window's own focus widget is asked, which works even when the window is not the active
    // one.
    EXPECT_EQ(form_->focusWidget(), c.focus) << c.item;
    EXPECT_EQ(form_->HeadTerm, c.heading) << c.item;
  }
  // Commands that depend on where the user is can ask FocusSource; it must follow the focus
  // between the list and the grid.
  form_->TermsListBox->setFocus();
  EXPECT_EQ(form_->FocusSource(), TFocusSource::TermsList);
  form_->RefsDrawGrid->setFocus();
  EXPECT_EQ(form_->FocusSource(), TFocusSource::RefsGrid);
  EXPECT_EQ(form_->CurrentRefRow(), 0);
}

TEST_F(TravoformTest, ListClickAtAnEmptyThesaurusLeavesNothingSelected) {
  form_->OpenThesaurus(MakeThesaurus("empty.the", {}));
  EXPECT_EQ(form_->TermsListBox->count(), 0);
  EXPECT_EQ(form_->SelectedListRow(), -1);
  EXPECT_EQ(form_->ListTerm, "");
  EXPECT_EQ(form_->HeadTerm, "");
  // The grid keeps one row even without references, so its row count does not tell whether there
  // are any; the current reference row of -1 does.
  EXPECT_EQ(form_->RefsDrawGrid->rowCount(), 1);
  EXPECT_EQ(form_->CurrentRefRow(), -1);
  // The bar's steps must also cope with a page that has no first or last term.
  form_->TermsScrollBar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  form_->TermsScrollBar->triggerAction(QAbstractSlider::SliderPageStepAdd);
  EXPECT_EQ(form_->ListTerm, "");
}

TEST_F(TravoformTest, ATypicalSessionLinksATypedTermToTheHeadingWithItsReciprocal) {
  form_->OpenThesaurus(MakeAnimals());
  form_->show();
  QLineEdit* edit = form_->HeadTermEdit;
  edit->setText(QStringLiteral("HORSES"));
  // Enter leaves ANIMALS as the heading and makes HORSES the list term, which are the two ends of
  // the link made below.
  PressKey(edit, Qt::Key_Return);                  // added, and the list term
  PressKey(edit, Qt::Key_2, Qt::ControlModifier);  // NT
  EXPECT_EQ(form_->LinktypeMnemEdit->text(), QStringLiteral("NT"));
  // Links the heading to the list term under the current linktype, 2. ANIMALS then has NT CATS and
  // NT HORSES, and HORSES gets the reciprocal BT ANIMALS.
  form_->LinkButton->click();

  EXPECT_EQ(form_->HeadTerm, "ANIMALS");
  ASSERT_EQ(form_->RefList.size(), 2u);
  EXPECT_EQ(form_->RefList[1].Text, "HORSES");
  EXPECT_EQ(RefCellText(*form_->Thesaurus(), form_->RefList[1], 0), "NT");
  EXPECT_EQ(form_->RefsDrawGrid->rowCount(), 2);
  form_->RefsDrawGrid->setCurrentCell(1, 1);
  Item("Followreference1")->trigger();
  ASSERT_EQ(form_->HeadTerm, "HORSES");
  ASSERT_EQ(form_->RefList.size(), 1u);
  EXPECT_EQ(form_->RefList[0].Text, "ANIMALS");
  EXPECT_EQ(form_->RefList[0].Pair.First, 1);  // BT, the reciprocal
}

TEST_F(TravoformTest, MenuItemsReachTheWindowsOfTheRegistry) {
  form_->OpenThesaurus(MakeAnimals());
  TTheClipForm clipForm(*form_);
  TTheLtpForm ltpForm(*form_);
  // The registry does not own these windows. They live on this test's stack, while the registry
  // and the main window last until after it, so both pointers are set back to null at the end.
  windows_.TheClipForm = &clipForm;
  windows_.TheLtpForm = &ltpForm;
  Item("ViewClipboard")->trigger();
  EXPECT_TRUE(clipForm.isVisible());
  TQtPrompter::SetNextAnswer(QMessageBox::Ok);
  Item("Definelinktype1")->trigger();  // on linktype 0: a message instead of the dialog
  ASSERT_EQ(TQtPrompter::ShownMessages().size(), 1u);
  // Just the beginning of the message is compared, enough to tell that linktype 0 was refused.
  EXPECT_TRUE(TQtPrompter::ShownMessages().back().Text.startsWith(QStringLiteral("Zero")));
  windows_.TheClipForm = nullptr;
  windows_.TheLtpForm = nullptr;
}

// ---- Writes end with their command -------------------------------------------------------------

// A command's last write is complete in the file as soon as the command's event is over, whether a
// key, a click or a queued remote call started it: another program reading the file meanwhile (or
// a kill) finds both halves of every link.
TEST_F(TravoformTest, EachCommandEndsItsWriteSoTheFileIsCompleteBetweenCommands) {
  const std::string file = MakeAnimals();
  form_->OpenThesaurus(file);
  form_->show();
  form_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
  // The links of `term` as another program reads them from the file.
  const auto linksInFile = [&](const std::string& term) {
    // A new reader is opened for each question, so the answer comes from the file as it is now and
    // not from what an earlier reader had loaded.
    TRecordingPrompter quiet;
    TThesaur reader(ThesaurusBaseName(file), quiet, wordLists_);  // read-only: the window writes
    return testing::LinksOf(reader, term);
  };

  ASSERT_TRUE(form_->ShowHeading("CATS"));
  form_->RefsDrawGrid->setFocus();
  form_->RefsDrawGrid->setCurrentCell(1, 1);  // RT DOGS
  ASSERT_EQ(form_->RefList.at(1).Text, "DOGS");
  // Deleting RT DOGS at CATS has to remove RT CATS at DOGS as well. Both terms are read back,
  // since a half written change would show at one of them.
  QTest::keyClick(form_->RefsDrawGrid, Qt::Key_Delete);
  EXPECT_EQ(linksInFile("DOGS"), Strings{});
  EXPECT_EQ(linksInFile("CATS").size(), 2u);  // BT ANIMALS and the note

  form_->SetCurrentLinktype(3);
  form_->ListTerm = "MICE";
  QTest::mouseClick(form_->LinkButton, Qt::LeftButton);
  // Each link is given as linktype, colon, term. CATS is still the heading, so MICE now holds the
  // reciprocal of the new RT link, which is also 3.
  EXPECT_EQ(linksInFile("MICE"), Strings{"3:CATS"});

  form_->ListTerm = "ZEBRAS";
  // Stands for a command that arrives as a queued call, with no key or click behind it. It runs as
  // an event of its own inside processEvents, and the write must be complete when that returns.
  QMetaObject::invokeMethod(
      form_.get(), [this] { form_->LinkTerms(3, "CATS", "ZEBRAS"); }, Qt::QueuedConnection);
  QApplication::processEvents();
  EXPECT_EQ(linksInFile("ZEBRAS"), Strings{"3:CATS"});
}

// ---- Packing and Stay on top --------------------------------------------------------------------

TEST_F(TravoformTest, PackFreesTheThesaurusPacksItAndOpensItAgain) {
  TQtPrompter::SetNextAnswer(QMessageBox::Ok);
  // Called directly, because the menu item is disabled while no thesaurus is open and triggering
  // it would do nothing.
  form_->Pack1Click();
  EXPECT_EQ(TQtPrompter::ShownMessages().back().Text, QStringLiteral("No thesaurus to pack"));
  EXPECT_EQ(TQtPrompter::ShownMessages().back().Icon, QMessageBox::Critical);

  TIDBNewForm packWindow(TRavoApplication::Instance().Prompter());
  windows_.IDBNewForm = &packWindow;
  const std::string file = MakeAnimals();
  form_->OpenThesaurus(file);
  form_->Thesaurus()->DeleteTerm("MICE");  // a key without data, which packing drops
  form_->SetCurrentLinktype(3);
  // Taken after the deletion, so the smaller size expected below is the work of packing.
  const auto before = fs::file_size(file);
  Item("Pack1")->trigger();
  EXPECT_TRUE(packWindow.isVisible());
  EXPECT_LT(fs::file_size(file), before);
  ASSERT_TRUE(form_->IsOpen());
  EXPECT_EQ(form_->Thesaurus()->FileName(), file);
  // The linktype was 3 before packing; 0 shows that the thesaurus went through a full opening
  // again.
  EXPECT_EQ(form_->CurrentLinktype(), 0);
  EXPECT_EQ(form_->TermsPage, (Strings{"ANIMALS", "CATS", "DOGS", "ZEBRAS"}));
  EXPECT_EQ(form_->HeadTerm, "ANIMALS");
  windows_.IDBNewForm = nullptr;
}

// Qt hides a window when its flags are changed, so the command has to show it again each time; the
// visibility check covers this for both switching on and switching off.
TEST_F(TravoformTest, StayOnTopTogglesTheCheckMarkAndTheWindowsPlace) {
  form_->OpenThesaurus(MakeAnimals());
  form_->show();
  QAction* item = Item("Stayontop1");
  for (const bool on : {true, false}) {
    item->trigger();
    EXPECT_EQ(item->isChecked(), on);
    EXPECT_EQ(form_->windowFlags().testFlag(Qt::WindowStaysOnTopHint), on);
    EXPECT_TRUE(form_->isVisible());
  }
}

}  // namespace
}  // namespace ravo
