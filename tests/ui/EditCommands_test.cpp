// Tests of the editing commands on the real main window and dialogs: link, delete by focus, add,
// reference/note in both modes, duplicate and rename, copy term and clip.
#include "ui/EditCommands.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <deque>
#include <functional>

#include "UiTest.h"
#include "platform/RecordingPrompter.h"
#include "thesaurus/ThesaurusFixture.h"
#include "ui/TTheClipForm.h"
#include "ui/TTheLtpForm.h"
#include "ui/TTheTermForm.h"
#include "ui/Travoform.h"
#include "ui/Tthelinform.h"

namespace ravo {
namespace {

using Strings = std::vector<std::string>;
using Box = QMessageBox;

// Types `text` into `widget` as key presses (QTest::keyClicks takes ASCII only).
void TypeText(QWidget* widget, const QString& text) {
  // The key code says nothing; the edit inserts the text carried by the event. A QChar is one
  // UTF-16 unit, so a character above U+FFFF would arrive as two presses.
  for (const QChar c : text) QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, c, {});
}

// BT (1) and NT (2) are reciprocals, RT (3) is its own, SN (9) is a note linktype, and 3 and 9 are
// incompatible. CATS and DOGS are narrower than ANIMALS, CATS has a note, BIRDS has no links.
class EditCommandsTest : public TUiTest {
 protected:
  void SetUp() override {
    TUiTest::SetUp();
    ASSERT_TRUE(dir_.isValid());
    // The path without extension, as the TThesaur constructor takes it; OpenThesaurus below gets
    // it with ".the".
    const std::string base = dir_.filePath(QStringLiteral("animals")).toStdString();
    {
      // The scope ends the object that fills the file before the main window opens it. Its
      // prompter only records, so building the sample leaves no boxes among the ones the tests
      // look at.
      TRecordingPrompter quiet;
      TThesaur thesaurus(base, quiet, lists_);
      thesaurus.SetReciprocal(1, 2);
      thesaurus.SetReciprocal(3, 3);
      for (const auto& [linktype, mnemonic] : {std::pair{1, "BT"}, {2, "NT"}, {3, "RT"}, {9, "SN"}})
        thesaurus.SetMnemonic(static_cast<int16_t>(linktype), mnemonic);
      thesaurus.AddIncompatible(3, 9);
      for (const char* term : {"ANIMALS", "BIRDS", "CATS", "DOGS"}) thesaurus.AddTerm(term);
      // With 1 and 2 as reciprocals, one call stores both directions: CATS gets 1:ANIMALS and
      // ANIMALS gets 2:CATS.
      thesaurus.SetLink(1, "CATS", "ANIMALS");
      thesaurus.SetLink(1, "DOGS", "ANIMALS");
      // Linktype 9 has no reciprocal, so this text is a note of CATS: it keeps its letter case and
      // does not become a term.
      thesaurus.SetLink(9, "CATS", "Small felines");
    }
    windows_.ravoform = &form_;
    windows_.TheTermForm = &termForm_;
    windows_.thelinform = &linForm_;
    windows_.TheClipForm = &clipForm_;
    form_.show();
    // Several commands choose what to act on by the focus, and setFocus takes effect only in an
    // active window.
    form_.activateWindow();
    form_.OpenThesaurus(base + ".the");
    ASSERT_TRUE(form_.IsWritable());
  }

  // The heading's references as "linktype:text", as the grid holds them.
  Strings Refs() const {
    // Read from the window's own list, while Links asks the thesaurus. Checking both shows that a
    // command changed the file and also refreshed the grid.
    Strings refs;
    for (const TStringPair& entry : form_.RefList)
      refs.push_back(std::to_string(entry.Pair.First) + ":" + entry.Text);
    return refs;
  }
  // A term's links in the file; "<deleted>" or "<none>" when it is not a live term.
  Strings Links(const std::string& term) const {
    return testing::LinksOf(*form_.Thesaurus(), term);
  }

  // An ASSERT inside a helper leaves only the helper, so after a failure here the test itself
  // still goes on.
  void Heading(const std::string& term) { ASSERT_TRUE(form_.ShowHeading(term)) << term; }
  // Focus on the grid's row of `text` in the heading's references.
  void FocusGridRow(const std::string& text) {
    form_.RefsDrawGrid->setFocus();
    // Goes by text and not by row number, so a test does not depend on the order of the entries.
    // If no row matches, the check of the current row below fails.
    for (std::size_t row = 0; row < form_.RefList.size(); ++row) {
      if (form_.RefList[row].Text == text)
        form_.RefsDrawGrid->setCurrentCell(static_cast<int>(row), 1);
    }
    ASSERT_EQ(form_.FocusSource(), TFocusSource::RefsGrid);
    ASSERT_EQ(form_.RefList.at(static_cast<std::size_t>(form_.CurrentRefRow())).Text, text);
  }
  void FocusListTerm(const std::string& term) {
    form_.ListTerm = term;
    // Filling the list starts from ListTerm, so it has to be set first; the last check makes sure
    // that filling and focusing did not move it.
    form_.FillTermsList();
    form_.TermsListBox->setFocus();
    ASSERT_EQ(form_.FocusSource(), TFocusSource::TermsList);
    ASSERT_EQ(form_.ListTerm, term);
  }
  static const TQtPrompter::TShownMessage& LastMessage() {
    // back() needs at least one message, so this may be called only where a box must have been
    // shown.
    return TQtPrompter::ShownMessages().back();
  }
  // The last box is the error refusing a text for holding `shown`, character number `number`.
  static void ExpectRefusal(const QString& shown, const char* number) {
    ASSERT_FALSE(TQtPrompter::ShownMessages().empty());
    // The number is written as hexadecimal with at least four digits, such as U+0391, and with
    // five where needed, such as U+1F600.
    EXPECT_EQ(LastMessage().Text,
              QStringLiteral("The text holds a character that a thesaurus cannot store: ") + shown +
                  QStringLiteral(" (U+") + QString::fromLatin1(number) + QStringLiteral(")"));
    EXPECT_EQ(LastMessage().Icon, Box::Critical);
    EXPECT_EQ(LastMessage().Buttons, Box::Ok);
  }
  static const Strings& Terms() {
    static const Strings terms = {"ANIMALS", "BIRDS", "CATS", "DOGS"};
    return terms;
  }

  // Declared first and so destroyed last: the directory is removed only after form_ has let go of
  // the thesaurus inside it.
  QTemporaryDir dir_;
  TAncillaryLists lists_;
  TRavoWindows windows_;
  TQtPrompter prompter_;
  Travoform form_{windows_, prompter_, lists_};
  TTheTermForm termForm_;
  Tthelinform linForm_{form_};
  TTheClipForm clipForm_{form_};
};

TEST_F(EditCommandsTest, LinkJoinsTheHeadingToTheListTermBothWaysOrRemovesWithZero) {
  Heading("BIRDS");
  form_.ListTerm = "ANIMALS";
  // BIRDS gets ANIMALS as BT (1), and ANIMALS gets BIRDS under the reciprocal NT (2).
  form_.SetCurrentLinktype(1);
  LinkCommand(form_);
  EXPECT_EQ(Refs(), Strings{"1:ANIMALS"});
  EXPECT_EQ(Links("ANIMALS"), (Strings{"2:BIRDS", "2:CATS", "2:DOGS"}));

  // Linktype 0 stands for no link: the same command now removes the pair in both directions,
  // without asking.
  form_.SetCurrentLinktype(0);
  LinkCommand(form_);
  EXPECT_EQ(Refs(), Strings{});
  EXPECT_EQ(Links("ANIMALS"), (Strings{"2:CATS", "2:DOGS"}));
  EXPECT_TRUE(TQtPrompter::ShownMessages().empty());
}

TEST_F(EditCommandsTest, LinkRefusalIsAnErrorBoxAndChangesNothing) {
  Heading("CATS");
  form_.ListTerm = "CATS";
  // CATS has a note of linktype 9, which is incompatible with 3 as well, yet the box must name the
  // link to itself.
  form_.SetCurrentLinktype(3);
  // The box opens and closes within the command, so its answer has to be set beforehand.
  TQtPrompter::SetNextAnswer(Box::Ok);
  LinkCommand(form_);
  EXPECT_EQ(LastMessage().Text, QStringLiteral("A term cannot be linked to itself"));
  EXPECT_EQ(LastMessage().Icon, Box::Critical);
  EXPECT_EQ(LastMessage().Buttons, Box::Ok);
  EXPECT_EQ(Links("CATS"), (Strings{"1:ANIMALS", "9:Small felines"}));
}

TEST_F(EditCommandsTest, DeletingAGridRowAsksNothingAndRemovesBothDirections) {
  Heading("CATS");
  FocusGridRow("ANIMALS");
  DeleteCommand(form_);
  // Only the link is deleted: the note of CATS stays, and ANIMALS loses its 2:CATS but remains a
  // term.
  EXPECT_EQ(Refs(), Strings{"9:Small felines"});
  EXPECT_EQ(Links("CATS"), Strings{"9:Small felines"});
  EXPECT_EQ(Links("ANIMALS"), Strings{"2:DOGS"});
  EXPECT_TRUE(TQtPrompter::ShownMessages().empty());
}

TEST_F(EditCommandsTest, DeletingTheListTermAsksFirstAndEmptiesAMatchingHeading) {
  Heading("CATS");
  FocusListTerm("CATS");
  // The first round cancels and must leave all links in place; the second confirms the same
  // question.
  TQtPrompter::SetNextAnswer(Box::Cancel);
  DeleteCommand(form_);
  EXPECT_EQ(LastMessage().Text, QStringLiteral("Delete \"CATS\" and all its links?"));
  EXPECT_EQ(LastMessage().Icon, Box::Question);
  EXPECT_EQ(LastMessage().Buttons, Box::Ok | Box::Cancel);
  EXPECT_EQ(Links("CATS"), (Strings{"1:ANIMALS", "9:Small felines"}));

  TQtPrompter::SetNextAnswer(Box::Ok);
  DeleteCommand(form_);
  EXPECT_EQ(Links("CATS"), Strings{"<deleted>"});
  EXPECT_EQ(Links("ANIMALS"), Strings{"2:DOGS"});
  // The deleted term was also the heading, so the heading, its edit box and the grid are emptied
  // rather than left showing a term that is gone.
  EXPECT_EQ(form_.HeadTerm, "");
  EXPECT_EQ(form_.HeadTermEdit->text(), QString());
  EXPECT_EQ(Refs(), Strings{});
  EXPECT_EQ(form_.ListTerm, "ANIMALS");  // the list starts again at the first term
}

TEST_F(EditCommandsTest, DeleteInAnEditBoxDeletesACharacterOnly) {
  Heading("CATS");
  form_.HeadTermEdit->setFocus();
  // With the cursor at 0 the deleted character is the C, which leaves "ATS". Only the typed text
  // changes; the term CATS keeps its links.
  form_.HeadTermEdit->setCursorPosition(0);
  DeleteCommand(form_);
  EXPECT_EQ(form_.HeadTermEdit->text(), QStringLiteral("ATS"));
  EXPECT_EQ(Links("CATS"), (Strings{"1:ANIMALS", "9:Small felines"}));
}

TEST_F(EditCommandsTest, AddTermsTakesEntriesUntilCancel) {
  FocusListTerm("DOGS");
  TDialogScript script(termForm_);
  // Returns a function instead of acting at once, so it can serve as a whole step of the script or
  // be called inside a longer one.
  const auto enter = [&](const char* term) {
    return [this, term] {
      termForm_.TermEdit->setText(QString::fromLatin1(term));
      termForm_.OKButton->click();
    };
  };
  script
      .Then([&] {
        EXPECT_EQ(termForm_.windowTitle(), QStringLiteral("Ravo32 add term(s) to thesaurus"));
        // The first showing offers the list term, each later one the term entered before it. The
        // text is selected, so typing replaces it.
        EXPECT_EQ(termForm_.TermEdit->selectedText(), QStringLiteral("DOGS"));
        enter("EMUS")();
      })
      .Then([&] {
        EXPECT_EQ(termForm_.TermEdit->selectedText(), QStringLiteral("EMUS"));
        enter(" ")();  // not a term: nothing is added
      })
      .Then(enter("FROGS"))
      .Then(enter("GNUS"))
      .Then([&] { termForm_.CancelButton->click(); });
  AddTermsCommand(form_);
  // Five showings give three new terms: the blank entry adds nothing and does not end the loop,
  // which only Cancel does.
  EXPECT_EQ(form_.TermsPage,
            (Strings{"ANIMALS", "BIRDS", "CATS", "DOGS", "EMUS", "FROGS", "GNUS"}));
  EXPECT_EQ(form_.ListTerm, "GNUS");
}

TEST_F(EditCommandsTest, AddingReferencesAndNotesKeepsTheDialogOpen) {
  Heading("CATS");
  form_.ListTerm = "DOGS";
  form_.SetCurrentLinktype(2);
  TDialogScript script(linForm_);
  // One step is enough for several entries, because the dialog stays up after OK, whether the
  // entry was taken or refused.
  script.Then([&] {
    EXPECT_EQ(linForm_.windowTitle(), QStringLiteral("Ravo32 adding references/notes"));
    EXPECT_EQ(linForm_.Term1Edit->text(), QStringLiteral("CATS"));
    EXPECT_EQ(linForm_.Term2Edit->selectedText(), QStringLiteral("DOGS"));
    EXPECT_EQ(linForm_.MnemLabel->text(), QStringLiteral("NT"));
    // Linktype 2 joins terms, so the field takes capitals. The setting has to follow the linktype
    // whenever it changes while the dialog is open.
    EXPECT_TRUE(HasUpperCaseInput(*linForm_.Term2Edit));
    linForm_.LinktypeSpinEdit->setValue(9);  // a note keeps its letter case
    EXPECT_EQ(linForm_.MnemLabel->text(), QStringLiteral("SN"));
    EXPECT_FALSE(HasUpperCaseInput(*linForm_.Term2Edit));
    linForm_.Term2Edit->setText(QStringLiteral("Purrs"));
    linForm_.OKButton->click();
    EXPECT_TRUE(linForm_.isVisible());
    EXPECT_EQ(linForm_.Term2Edit->selectedText(), QStringLiteral("Purrs"));

    // CATS now has two notes of linktype 9, and 3 may not stand beside 9 under one heading, so
    // DOGS is refused.
    linForm_.LinktypeSpinEdit->setValue(3);
    linForm_.Term2Edit->setText(QStringLiteral("DOGS"));
    TQtPrompter::SetNextAnswer(Box::Ok);  // RT is incompatible with the notes
    linForm_.OKButton->click();
    EXPECT_EQ(LastMessage().Text, QStringLiteral("Linktype 3 is incompatible with linktype 9"));

    linForm_.Term1Edit->setText(QStringLiteral(" "));
    TQtPrompter::SetNextAnswer(Box::Ok);
    linForm_.OKButton->click();
    EXPECT_EQ(LastMessage().Text, QStringLiteral("Invalid heading"));
    EXPECT_TRUE(linForm_.isVisible());

    // The heading can be changed within the dialog. After Cancel the main window shows the last
    // heading and linktype used, BIRDS and 1, and not the CATS and 2 it began with.
    linForm_.Term1Edit->setText(QStringLiteral("BIRDS"));
    linForm_.LinktypeSpinEdit->setValue(1);
    linForm_.Term2Edit->setText(QStringLiteral("ANIMALS"));
    linForm_.OKButton->click();
    linForm_.CancelButton->click();
  });
  AddReferenceNoteCommand(form_);
  // Of the entries for CATS only "Purrs" was stored; the refused DOGS left nothing behind.
  EXPECT_EQ(Links("CATS"), (Strings{"1:ANIMALS", "9:Purrs", "9:Small felines"}));
  EXPECT_EQ(form_.HeadTerm, "BIRDS");
  EXPECT_EQ(Refs(), Strings{"1:ANIMALS"});
  EXPECT_EQ(form_.CurrentLinktype(), 1);
}

TEST_F(EditCommandsTest, ModifyingReplacesTheEntryAndCloses) {
  Heading("CATS");
  // The focused row decides which entry is modified, and its text and linktype are what the dialog
  // starts with.
  FocusGridRow("Small felines");
  TDialogScript script(linForm_);
  script.Then([&] {
    EXPECT_EQ(linForm_.windowTitle(), QStringLiteral("Ravo32 modifying reference/note"));
    EXPECT_EQ(linForm_.Term2Edit->selectedText(), QStringLiteral("Small felines"));
    EXPECT_EQ(linForm_.LinktypeSpinEdit->value(), 9);
    EXPECT_FALSE(HasUpperCaseInput(*linForm_.Term2Edit));
    linForm_.Term2Edit->setText(QStringLiteral("Tiny felines"));
    // Unlike adding, modifying closes the dialog after an accepted entry, so the step needs no
    // Cancel.
    linForm_.OKButton->click();
  });
  ModifyReferenceNoteCommand(form_);
  EXPECT_FALSE(linForm_.isVisible());
  EXPECT_EQ(Refs(), (Strings{"1:ANIMALS", "9:Tiny felines"}));
}

TEST_F(EditCommandsTest, ARefusedModificationLeavesTheOldEntryRemoved) {
  Heading("CATS");
  FocusGridRow("ANIMALS");
  TDialogScript script(linForm_);
  script.Then([&] {
    EXPECT_TRUE(HasUpperCaseInput(*linForm_.Term2Edit));
    // The old entry is removed before the new one is set. Changing BT to RT then fails because of
    // the note of linktype 9, and CATS and ANIMALS are no longer linked on either side.
    linForm_.LinktypeSpinEdit->setValue(3);
    TQtPrompter::SetNextAnswer(Box::Ok);
    linForm_.OKButton->click();
  });
  ModifyReferenceNoteCommand(form_);
  EXPECT_EQ(LastMessage().Text, QStringLiteral("Linktype 3 is incompatible with linktype 9"));
  EXPECT_EQ(Refs(), Strings{"9:Small felines"});
  EXPECT_EQ(Links("ANIMALS"), Strings{"2:DOGS"});
}

TEST_F(EditCommandsTest, DuplicateAndModifyHeadingNeedAHeading) {
  // Both commands go through the same check, so one loop covers them. The heading is cleared and
  // the answer set anew in each round.
  for (const auto command : {&DuplicateReferencesCommand, &ModifyHeadingCommand}) {
    form_.HeadTerm.clear();
    TQtPrompter::SetNextAnswer(Box::Ok);
    command(form_);
    EXPECT_EQ(LastMessage().Text, QStringLiteral("You must specify a heading term first"));
    EXPECT_EQ(LastMessage().Icon, Box::Information);
    EXPECT_EQ(LastMessage().Buttons, Box::Ok);
  }
}

TEST_F(EditCommandsTest, DuplicateReferencesMakesTheCopyTheHeading) {
  Heading("CATS");
  TDialogScript script(termForm_);
  script.Then([&] {
    EXPECT_EQ(termForm_.windowTitle(), QStringLiteral("Ravo32 copy references to"));
    EXPECT_EQ(termForm_.TermEdit->selectedText(), QStringLiteral("CATS"));
    termForm_.TermEdit->setText(QStringLiteral("FELINES"));
    termForm_.OKButton->click();
  });
  DuplicateReferencesCommand(form_);
  EXPECT_EQ(form_.HeadTerm, "FELINES");
  // The copy has the link and the note alike, and CATS keeps its own: the references are copied,
  // not moved.
  EXPECT_EQ(Refs(), (Strings{"1:ANIMALS", "9:Small felines"}));
  EXPECT_EQ(Links("CATS"), (Strings{"1:ANIMALS", "9:Small felines"}));
}

TEST_F(EditCommandsTest, ModifyHeadingRenamesUnlessTheNameStaysTheSame) {
  Heading("CATS");
  TDialogScript script(termForm_);
  // Each command shows the dialog once, so the first step answers the first call and the second
  // step the second call.
  script
      .Then([&] {
        EXPECT_EQ(termForm_.windowTitle(), QStringLiteral("Ravo32 change heading to"));
        termForm_.OKButton->click();  // the same name
      })
      .Then([&] {
        termForm_.TermEdit->setText(QStringLiteral("KITTENS"));
        termForm_.OKButton->click();
      });
  ModifyHeadingCommand(form_);
  // An unchanged name must leave the term alone; treated as a rename, it could end with CATS
  // deleted like the old name below.
  EXPECT_EQ(form_.HeadTerm, "CATS");
  EXPECT_EQ(Links("CATS"), (Strings{"1:ANIMALS", "9:Small felines"}));

  ModifyHeadingCommand(form_);
  EXPECT_EQ(form_.HeadTerm, "KITTENS");
  EXPECT_EQ(Refs(), (Strings{"1:ANIMALS", "9:Small felines"}));
  EXPECT_EQ(Links("CATS"), Strings{"<deleted>"});
  // The rename reaches the other side too: ANIMALS now refers to KITTENS, which sorts after DOGS.
  EXPECT_EQ(Links("ANIMALS"), (Strings{"2:DOGS", "2:KITTENS"}));
}

TEST_F(EditCommandsTest, CopyTermTakesTheFocusedTermOrTheHeading) {
  QClipboard& clipboard = *QApplication::clipboard();
  Heading("CATS");
  FocusGridRow("Small felines");
  CopyTermCommand(form_);
  EXPECT_EQ(clipboard.text(), QStringLiteral("Small felines"));
  FocusListTerm("DOGS");
  CopyTermCommand(form_);
  EXPECT_EQ(clipboard.text(), QStringLiteral("DOGS"));
  // The focus is now on neither the grid nor the list, so the heading is copied, although DOGS is
  // still the list term.
  form_.LinktypeSpinEdit->setFocus();
  CopyTermCommand(form_);
  EXPECT_EQ(clipboard.text(), QStringLiteral("CATS"));

  // BIRDS has no references, so the focused grid has no current entry. The clipboard must keep
  // CATS, and not be emptied or get the heading BIRDS.
  Heading("BIRDS");  // a grid row without an entry copies nothing
  form_.RefsDrawGrid->setFocus();
  CopyTermCommand(form_);
  EXPECT_EQ(clipboard.text(), QStringLiteral("CATS"));
}

TEST_F(EditCommandsTest, ClipAddsTheTypedTermToTheTermClipboard) {
  Heading("CATS");
  form_.HeadTermEdit->setFocus();
  TDialogScript script(termForm_);
  script
      .Then([&] {
        EXPECT_EQ(termForm_.windowTitle(), QStringLiteral("Ravo32 add term to clipboard"));
        EXPECT_EQ(termForm_.TermEdit->selectedText(), QStringLiteral("CATS"));
        termForm_.OKButton->click();
      })
      .Then([&] {
        termForm_.TermEdit->clear();
        termForm_.OKButton->click();
      })
      .Then([&] { termForm_.CancelButton->click(); });
  // Each call shows the dialog once. The first adds CATS; the empty text of the second and the
  // Cancel of the third add nothing.
  for (int i = 0; i < 3; ++i) ClipCommand(form_);
  EXPECT_EQ(clipForm_.Items(), Strings{"CATS"});
}

TEST_F(EditCommandsTest, AHeadingTypedWithACharacterTheThesaurusCannotHoldIsRefused) {
  Heading("CATS");
  QLineEdit& edit = *form_.HeadTermEdit;
  edit.setFocus();
  // With all of it selected, the first letter typed replaces CATS.
  edit.selectAll();
  TypeText(&edit, QStringLiteral("ΑΘΗΝΑ"));
  EXPECT_EQ(edit.text(), QStringLiteral("ΑΘΗΝΑ"));  // typed as it is, not as "?????"
  TQtPrompter::SetNextAnswer(Box::Ok);
  QTest::keyClick(&edit, Qt::Key_Return);
  // The box names only the first character that cannot be stored. This one is the Greek capital
  // alpha, which looks like a Latin A, hence the number beside it.
  ExpectRefusal(QStringLiteral("Α"), "0391");
  // The refused text stays in the box to be corrected, while the heading in use is still CATS and
  // no term was added.
  EXPECT_EQ(edit.text(), QStringLiteral("ΑΘΗΝΑ"));
  EXPECT_EQ(form_.TermsPage, Terms());
  EXPECT_EQ(form_.HeadTerm, "CATS");
}

TEST_F(EditCommandsTest, TheTermAndReferenceDialogsRefuseATextTheThesaurusCannotHold) {
  Heading("CATS");
  const Strings catLinks = {"1:ANIMALS", "9:Small felines"};
  TDialogScript terms(termForm_);
  const auto enter = [this](const QString& text) {
    return [this, text] {
      termForm_.TermEdit->setText(text);
      // Set inside the step, just before the click that brings up the error box.
      TQtPrompter::SetNextAnswer(Box::Ok);
      termForm_.OKButton->click();
    };
  };
  // Add terms asks again after the refusal; Modify heading ends.
  terms.Then(enter(QStringLiteral("ΣΠΑΡΤΗ")))
      .Then([this] {
        ExpectRefusal(QStringLiteral("Σ"), "03A3");
        termForm_.CancelButton->click();
      })
      .Then(enter(QStringLiteral("CATS 😀")));
  AddTermsCommand(form_);
  ModifyHeadingCommand(form_);
  ExpectRefusal(QStringLiteral("😀"), "1F600");
  EXPECT_EQ(form_.TermsPage, Terms());
  EXPECT_EQ(form_.HeadTerm, "CATS");
  EXPECT_EQ(Links("CATS"), catLinks);

  // Modifying a note: the refused text leaves the old entry in place and the dialog open.
  FocusGridRow("Small felines");
  TDialogScript references(linForm_);
  references.Then([this] {
    linForm_.Term2Edit->setText(QStringLiteral("Μικρές γάτες"));
    TQtPrompter::SetNextAnswer(Box::Ok);
    linForm_.OKButton->click();
    ExpectRefusal(QStringLiteral("Μ"), "039C");
    EXPECT_TRUE(linForm_.isVisible());

    // Now the heading cannot be stored while the note can, which shows that both fields are
    // checked.
    linForm_.Term1Edit->setText(QStringLiteral("中文"));
    linForm_.Term2Edit->setText(QStringLiteral("Tiny felines"));
    TQtPrompter::SetNextAnswer(Box::Ok);
    linForm_.OKButton->click();
    ExpectRefusal(QStringLiteral("中"), "4E2D");
    linForm_.CancelButton->click();
  });
  ModifyReferenceNoteCommand(form_);
  // Two refusals and a Cancel later, the note is still the old one.
  EXPECT_EQ(Links("CATS"), catLinks);
  EXPECT_EQ(form_.TermsPage, Terms());
}

TEST_F(EditCommandsTest, AMnemonicTheThesaurusCannotHoldIsRefusedInTheDialogAndTheMainWindow) {
  TTheLtpForm linktypeForm(form_);
  form_.SetCurrentLinktype(1);
  TDialogScript script(linktypeForm);
  script.Then([&linktypeForm] {
    linktypeForm.MnemEdit->setText(QStringLiteral("ΒΤ"));  // Greek letters that look like BT
    TQtPrompter::SetNextAnswer(Box::Ok);
    linktypeForm.OKButton->click();
    // This Beta is U+0392 and not the Latin B, so the mnemonic is refused although it looks the
    // same as the one already there.
    ExpectRefusal(QStringLiteral("Β"), "0392");
    EXPECT_TRUE(linktypeForm.isVisible());
    linktypeForm.CancelButton->click();
  });
  linktypeForm.DefineLinktype();
  EXPECT_EQ(form_.Thesaurus()->GetMnemonic(1), "BT");

  // The main window's mnemonic edit stores as it is typed in: a refused letter is taken back.
  form_.SetCurrentLinktype(2);
  // The typed letter would replace the whole mnemonic, so taking it back must restore both letters
  // of "NT" and not just drop the last one.
  form_.LinktypeMnemEdit->selectAll();
  TQtPrompter::SetNextAnswer(Box::Ok);
  TypeText(form_.LinktypeMnemEdit, QStringLiteral("Ν"));
  ExpectRefusal(QStringLiteral("Ν"), "039D");
  EXPECT_EQ(form_.LinktypeMnemEdit->text(), QStringLiteral("NT"));
  EXPECT_EQ(form_.Thesaurus()->GetMnemonic(2), "NT");
}

}  // namespace
}  // namespace ravo
