// Spell checking on the desktop: the real dialog on real en_US, driven as a user would.
#include "ui/analysis/TTheSpeForm.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>

#include "UiTest.h"
#include "analysis/HunspellSpeller.h"
#include "analysis/SpellCheck.h"
#include "thesaurus/ThesaurusFixture.h"
#include "ui/TTheProForm.h"
#include "ui/Travoform.h"

namespace ravo {
namespace {

using Strings = std::vector<std::string>;
using Step = std::function<void(TMisspeltWordDialog&)>;

// Given without an extension, since a Hunspell dictionary is a pair of files, .aff and .dic, that
// share this base name.
const char* const kEnglish = "/usr/share/hunspell/en_US";

// HORSE and ZEBRRA related, each term with a note, ZEBRRA the heading; the user's data folder is
// a scratch one.
class SpeForm : public TWindowTest {
 protected:
  void SetUp() override {
    TWindowTest::SetUp();
    // The skip leaves SetUp at once, so nothing is opened and no speller window is made, yet
    // TearDown still runs.
    if (!FindDictionary(kEnglish)) GTEST_SKIP() << "en_US Hunspell dictionary not installed";
    // The variable has to be set before Start builds the speller window, so that personal words
    // are kept under the test's own folder.
    dataHome_ = Path("data");
    ::setenv("XDG_DATA_HOME", dataHome_.c_str(), 1);
    // Linktype 9 carries the notes. Taken in term order, their unknown words are wildd (HORSE),
    // Frobnicated (ZEBRRA), then wildd and qxqx (ZOO); the tests of notes count on this sequence.
    MakeSample([](TThesaur& thesaurus) {
      thesaurus.SetReciprocal(3, 3);
      thesaurus.AddTerm("HORSE");
      thesaurus.AddTerm("ZEBRRA");
      thesaurus.AddTerm("ZOO");
      thesaurus.SetLink(3, "HORSE", "ZEBRRA");
      thesaurus.SetLink(9, "HORSE", "A wildd horse");
      thesaurus.SetLink(9, "ZEBRRA", "Frobnicated stripes");
      thesaurus.SetLink(9, "ZOO", "wildd animals qxqx");
    });
    windows_.ravoform = &main_;
    prompter_.SetProgressWindow(&progress_);
    main_.OpenThesaurus(SamplePath());
    ASSERT_TRUE(main_.ShowHeading("ZEBRRA"));
    Start();
  }
  void TearDown() override {
    ::unsetenv("XDG_DATA_HOME");
    // After a skipped SetUp no thesaurus is open, and the base class's closing steps are left out.
    if (main_.IsOpen()) TWindowTest::TearDown();
  }

  // The speller window as the program makes it at start-up.
  void Start() {
    // Cleared first because the assignment below destroys the former window, and the table must
    // not point to it meanwhile.
    windows_.TheSpeForm = nullptr;
    form_ = std::make_unique<TTheSpeForm>(main_, &main_, kEnglish);
    windows_.TheSpeForm = form_.get();
  }

  // Runs the menu item `name` in an event of its own, as a click does, answering each dialog
  // with the next of `steps`; records what each dialog showed.
  void Run(const char* name, std::vector<Step> steps) {
    // Set before the run starts, since the box with the counts appears before trigger() returns.
    TQtPrompter::SetNextAnswer(QMessageBox::Ok);  // the closing counts
    std::size_t next = 0;
    // trigger() comes back only when the whole run is over, so the dialogs have to be answered
    // from within it. The timer does this, firing while a dialog waits for input.
    QTimer answering;
    QObject::connect(&answering, &QTimer::timeout, [&] {
      TMisspeltWordDialog& dialog = *form_->SpellDialog;
      // Ticks that fall between two dialogs, or before the first, do nothing.
      if (!dialog.isVisible()) return;
      // One entry reads "word | proposed change | progress", so tests can check the word with
      // starts_with and the progress with ends_with.
      Shown.push_back(dialog.MarkedWord().toStdString() + " | " +
                      dialog.ChangeEdit->text().toStdString() + " | " +
                      progress_.ProgressBar1->text().toStdString());
      // A dialog beyond the expected ones is cancelled as well as reported; left open, it would
      // keep the run, and with it the loop below, from ending.
      if (next == steps.size()) {
        ADD_FAILURE() << "unexpected dialog for " << dialog.MarkedWord().toStdString();
        dialog.CancelButton->click();
        return;
      }
      steps[next++](dialog);
    });
    answering.start(1);
    bool ran = false;
    QTimer::singleShot(0, [&] {
      main_.findChild<QAction*>(QString::fromLatin1(name))->trigger();
      ran = true;
    });
    while (!ran) QCoreApplication::processEvents();
    // The opposite case: fewer dialogs than steps also fails the test.
    EXPECT_EQ(next, steps.size()) << "dialogs answered";
  }
  // Takes a pointer to member, not a button, because the steps are written before any dialog is
  // shown; the button is looked up in the dialog that the step receives.
  static Step Click(QPushButton* const TMisspeltWordDialog::*button) {
    return [button](TMisspeltWordDialog& dialog) { (dialog.*button)->click(); };
  }
  QString LastMessage() const { return TQtPrompter::ShownMessages().back().Text; }
  Strings TermsShown() const {
    Strings terms;
    for (int row = 0; row < main_.TermsListBox->count(); ++row)
      terms.push_back(main_.TermsListBox->item(row)->text().toStdString());
    return terms;
  }

  std::string dataHome_;
  Strings Shown;
  TRavoWindows windows_;
  TTheProForm progress_;
  TQtPrompter prompter_;
  Travoform main_{windows_, prompter_, lists_};
  // Declared after main_, so the speller window is destroyed before the main window it was built
  // on.
  std::unique_ptr<TTheSpeForm> form_;
};

TEST_F(SpeForm, HeadingChangedThroughTheDialogIsOneUndoableCommand) {
  Run("SpellCheckHeadings", {[](TMisspeltWordDialog& dialog) {
        EXPECT_EQ(dialog.TextView->toPlainText(), "ZEBRRA");
        // A character the code page cannot hold is refused, and the dialog stays.
        TQtPrompter::SetNextAnswer(QMessageBox::Ok);
        // The last letter is a Greek capital alpha, which looks like the Latin A but is another
        // character; the message names it by its code point.
        dialog.ChangeEdit->setText(QStringLiteral("ZEBR\u0391"));
        dialog.ChangeButton->click();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_TRUE(TQtPrompter::ShownMessages().back().Text.contains("U+0391"));
        const QList<QListWidgetItem*> zebra =
            dialog.SuggestionsList->findItems(QStringLiteral("ZEBRA"), Qt::MatchExactly);
        // A failed assertion leaves just this lambda, with the dialog still open. The next tick
        // then finds no step left and cancels it, so the test ends.
        ASSERT_EQ(zebra.size(), 1);
        dialog.SuggestionsList->setCurrentItem(zebra.front());
        dialog.ChangeButton->click();
      }});
  ASSERT_EQ(Shown.size(), 1u);
  EXPECT_TRUE(Shown[0].starts_with("ZEBRRA | ")) << Shown[0];
  // ZEBRRA is the second of HORSE, ZEBRRA and ZOO.
  EXPECT_TRUE(Shown[0].ends_with(" | heading 2 of 3")) << Shown[0];
  EXPECT_EQ(LastMessage(), "Spell check complete.\n Headings checked: 3.\n Headings replaced: 1.");
  EXPECT_FALSE(progress_.isVisible());
  EXPECT_EQ(main_.HeadTerm, "ZEBRA");
  EXPECT_EQ(main_.HeadTermEdit->text(), "ZEBRA");
  EXPECT_EQ(TermsShown(), (Strings{"HORSE", "ZEBRA", "ZOO"}));
  // The link from HORSE follows the renamed term, while "wildd" in its note stays, as this run
  // checks headings alone.
  EXPECT_EQ(testing::LinksOf(*main_.Thesaurus(), "HORSE"), (Strings{"3:ZEBRA", "9:A wildd horse"}));

  // Undo takes the whole run back.
  bool undone = false;
  QTimer::singleShot(0, [&] {
    main_.findChild<QAction*>(QStringLiteral("Undo1"))->trigger();
    undone = true;
  });
  while (!undone) QCoreApplication::processEvents();
  EXPECT_EQ(TermsShown(), (Strings{"HORSE", "ZEBRRA", "ZOO"}));
  EXPECT_EQ(testing::LinksOf(*main_.Thesaurus(), "ZEBRA"), Strings{"<none>"});
}

TEST_F(SpeForm, IgnoreAllHoldsForARunAndAddedWordsFromTheNextStart) {
  using D = TMisspeltWordDialog;
  // Three answers suffice for four unknown words: Ignore all on the first wildd also covers the
  // one in ZOO's note.
  Run("SpellCheckNotes",
      {Click(&D::IgnoreAllButton), Click(&D::AddButton), Click(&D::IgnoreButton)});
  EXPECT_EQ(Shown.size(), 3u);
  EXPECT_TRUE(Shown[1].starts_with("Frobnicated | ")) << Shown[1];
  EXPECT_TRUE(Shown[2].starts_with("qxqx | ")) << Shown[2];
  EXPECT_EQ(LastMessage(), "Spell check complete.\n Notes checked: 3.\n Notes replaced: 0.");
  std::ifstream list(dataHome_ + "/Ravo32/personal-words.txt", std::ios::binary);
  // The word is stored as it was written in the note, in mixed case, on a line ended by CR and LF.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(list), {}), "Frobnicated\r\n");

  // At the next start the added word is known; Ignore all was for that run only; Cancel ends the
  // run with the counts so far.
  Start();
  // Run appends to Shown, so the entries of the first run have to go before the indexes below make
  // sense.
  Shown.clear();
  Run("SpellCheckNotes",
      {Click(&D::IgnoreButton), Click(&D::IgnoreButton), Click(&D::CancelButton)});
  ASSERT_EQ(Shown.size(), 3u);
  EXPECT_TRUE(Shown[0].starts_with("wildd | ")) << Shown[0];
  EXPECT_TRUE(Shown[1].starts_with("wildd | ")) << Shown[1];
  EXPECT_TRUE(Shown[2].starts_with("qxqx | ")) << Shown[2];
  // Cancel came at qxqx in the third note, which therefore does not count: 2 checked, not 3.
  EXPECT_EQ(LastMessage(), "Spell check complete.\n Notes checked: 2.\n Notes replaced: 0.");
}

TEST_F(SpeForm, WithoutADictionaryBothWarningsAndNoRun) {
  // The constructor itself gives the first warning, so its answer must be ready before the window
  // is made.
  TQtPrompter::SetNextAnswer(QMessageBox::Ok);
  form_ = std::make_unique<TTheSpeForm>(main_, &main_, Path("no-such-dictionary"));
  windows_.TheSpeForm = form_.get();
  EXPECT_EQ(LastMessage(), QString::fromLatin1(kSpellerNotCreated));
  TQtPrompter::SetNextAnswer(QMessageBox::Ok);
  // Triggered directly instead of through Run, because no spelling dialog is due and the call
  // returns after the second warning.
  main_.findChild<QAction*>(QStringLiteral("SpellCheckNotes"))->trigger();
  EXPECT_EQ(LastMessage(), QString::fromLatin1(kSpellerNotInitialized));
  EXPECT_EQ(form_->windowTitle(), "TheSpeForm");
  EXPECT_FALSE(form_->isVisible());
}

}  // namespace
}  // namespace ravo
