// Tests of the ASCII file window: its two modes through the File menu, Browse by mode, Cancel.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "UiTest.h"
#include "thesaurus/ThesaurusFixture.h"
#include "ui/RavoApplication.h"
#include "ui/TTheLtpForm.h"
#include "ui/TTheProForm.h"
#include "ui/Travoform.h"
#include "ui/output/TTheAscForm.h"

namespace ravo {
namespace {

using testing::LinksOf;
using testing::Strings;

// Joins a main window with a writable sample thesaurus to the ASCII window, the linktype dialog
// and a progress window. Tests go through Run, which triggers a File menu item and operates the
// modal window that it opens.
class AscFormTest : public TWindowTest {
 protected:
  void SetUp() override {
    TWindowTest::SetUp();
    // The main window was built from windows_ while its pointers were still unset, so they are
    // filled here, before a menu item needs them.
    windows_.ravoform = &form_;
    windows_.TheAscForm = &asc_;
    windows_.TheLtpForm = &ltp_;
    TRavoApplication::Instance().Prompter().SetProgressWindow(&progress_);
    // Linktypes 1 and 2 are each other's reciprocals, so linking CATS to ANIMALS by BT also gives
    // ANIMALS the link 2:CATS. ANIMALS becomes a term through the link, without an AddTerm of its
    // own.
    MakeSample([](TThesaur& th) {
      th.SetReciprocal(1, 2);
      th.SetMnemonic(1, "BT");
      th.SetMnemonic(2, "NT");
      th.AddTerm("CATS");
      th.SetLink(1, "CATS", "ANIMALS");
    });
    form_.OpenThesaurus(SamplePath());
    ASSERT_TRUE(form_.IsWritable());
  }
  void TearDown() override {
    // The prompter belongs to the application and outlives this fixture, so its pointer to
    // progress_ must be cleared before that member is destroyed.
    TRavoApplication::Instance().Prompter().SetProgressWindow(nullptr);
    TWindowTest::TearDown();
  }

  // Runs the menu item `item` while `fill` sets the window's fields once it is up; the window is
  // then closed with OK (or Cancel). The caption and whether the range fields showed are kept.
  void Run(const char* item, const std::function<void()>& fill, bool ok = true) {
    // The timer has to be set before the action is triggered: trigger() returns only when the
    // modal window has closed, and the timer fires inside that window's event loop.
    QTimer::singleShot(0, &asc_, [=, this] {
      // The caption and the visibility of the range fields are recorded while the window is up,
      // because isVisible() would be false after the click that closes it.
      caption_ = asc_.windowTitle();
      rangeShown_ = asc_.FirstTermEdit->isVisible() && asc_.LastTermLabel->isVisible();
      fill();
      (ok ? asc_.OKButton : asc_.CancelButton)->click();
    });
    QAction* action = form_.findChild<QAction*>(QString::fromLatin1(item));
    ASSERT_NE(action, nullptr);
    ASSERT_TRUE(action->isEnabled());
    action->trigger();
  }

  std::string Read(const std::string& name) {
    // Binary mode keeps the CR LF line ends, so a test can compare the exact bytes written.
    std::ifstream in(Path(name), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // The order of these members matters: form_ is built from windows_, and the windows below are
  // built from form_. Destruction runs the other way, so form_ outlives them.
  TRavoWindows windows_;
  Travoform form_{windows_, TRavoApplication::Instance().Prompter(), lists_};
  TTheAscForm asc_{form_, &form_};
  TTheLtpForm ltp_{form_, &form_};
  TTheProForm progress_{&form_};
  QString caption_;
  bool rangeShown_ = false;
};

TEST_F(AscFormTest, TheFieldsAtFirst) {
  EXPECT_EQ(asc_.windowTitle(), QStringLiteral("Ravo32 ASCII file"));
  EXPECT_EQ(asc_.DelimiterEdit->text(), QStringLiteral("!"));
  EXPECT_EQ(asc_.DelimiterEdit->maxLength(), 1);
  EXPECT_TRUE(asc_.DelimiterEdit->font().bold());
  // In ASCII the space sorts before the letters and the underscore after Z, so these first values
  // span terms that begin with a capital letter.
  EXPECT_EQ(asc_.FirstTermEdit->text(), QStringLiteral(" "));
  EXPECT_EQ(asc_.LastTermEdit->text(), QStringLiteral("_"));
  EXPECT_EQ(asc_.BrowseButton->toolTip(), QStringLiteral("Browse"));
  EXPECT_TRUE(asc_.OKButton->isDefault());
  // The text is capitalised even though it is set by the program and not typed.
  asc_.FirstTermEdit->setText(QStringLiteral("cat"));
  EXPECT_EQ(asc_.FirstTermEdit->text(), QStringLiteral("CAT"));
}

TEST_F(AscFormTest, ExportShowsTheRangeAndWritesTheFile) {
  // The answer is queued ahead of Run because the message box appears during the export, before
  // Run returns.
  TQtPrompter::SetNextAnswer(QMessageBox::Ok);
  Run("Exporttermsandlinks1", [this] {
    asc_.PathnameEdit->setText(Q(Path("out.txt")));
    // Starting at B leaves out ANIMALS, and the upper bound keeps its first value. Only CATS is
    // left, which gives the single line below, joined by the first delimiter "!", and the count of
    // 1 in the message.
    asc_.FirstTermEdit->setText(QStringLiteral("B"));
  });
  EXPECT_EQ(caption_, QStringLiteral("Ravo32 ASCII export of terms and links"));
  EXPECT_TRUE(rangeShown_);
  EXPECT_EQ(asc_.Mode(), TTheAscForm::TMode::Export);
  EXPECT_EQ(Read("out.txt"), "CATS!BT!ANIMALS\r\n");
  ASSERT_EQ(TQtPrompter::ShownMessages().size(), 1u);
  EXPECT_EQ(TQtPrompter::ShownMessages().back().Icon, QMessageBox::Information);
  EXPECT_EQ(TQtPrompter::ShownMessages().back().Text,
            Q("1 terms and their links exported to " + Path("out.txt")));

  // Cancel exports nothing.
  std::remove(Path("out.txt").c_str());
  // The earlier output has just been deleted, so a file found afterwards could only come from this
  // cancelled run.
  Run(
      "Exporttermsandlinks1", [] {}, false);
  EXPECT_FALSE(std::ifstream(Path("out.txt")).good());
}

TEST_F(AscFormTest, ImportHidesTheRangeAsksForMnemonicsAndShowsTheResult) {
  // BT is a known mnemonic and XX is not, so only the second line needs a linktype from the user.
  // The lower-case terms show what the import capitalises.
  std::ofstream(Path("in.txt"), std::ios::binary) << "dogs!BT!animals\nbirds!XX!Note\n";
  TQtPrompter::SetNextInput(QStringLiteral("9"));  // the linktype for XX
  TQtPrompter::SetNextAnswer(QMessageBox::Ok);     // Import complete
  bool ltpShown = false;
  // The linktype dialog comes up during the import; wait for it.
  std::function<void()> poll = [&] {
    // The dialog opens at some point during the import, so the check sets itself again every 10 ms
    // until the dialog is visible. It then rejects the dialog, and the linktype comes from the
    // input queued above.
    if (ltp_.isVisible()) {
      ltpShown = ltp_.MnemEdit->text() == QStringLiteral("XX");
      ltp_.reject();
    } else {
      QTimer::singleShot(10, &ltp_, poll);
    }
  };
  Run("Importtermsandlinks1", [&] {
    asc_.PathnameEdit->setText(Q(Path("in.txt")));
    // Polling starts before Run clicks OK, because the click does not return until the import has
    // finished. The locals captured by reference stay valid, since Run blocks until then.
    QTimer::singleShot(0, &ltp_, poll);
  });
  EXPECT_EQ(caption_, QStringLiteral("Ravo32 ASCII import of terms and links"));
  EXPECT_FALSE(rangeShown_);
  EXPECT_EQ(asc_.Mode(), TTheAscForm::TMode::Import);
  EXPECT_TRUE(ltpShown);
  EXPECT_EQ(form_.CurrentLinktype(), 9);
  // The entry BIRDS is capitalised, while the text linked under the new linktype 9 keeps its case
  // as "Note".
  EXPECT_EQ(LinksOf(*form_.Thesaurus(), "BIRDS"), Strings{"9:Note"});
  // The line dogs!BT!animals also stored the reciprocal, so ANIMALS now lists 2:DOGS beside the
  // 2:CATS from the sample.
  EXPECT_EQ(LinksOf(*form_.Thesaurus(), "ANIMALS"), (Strings{"2:CATS", "2:DOGS"}));
  ASSERT_EQ(TQtPrompter::ShownInputs().size(), 1u);
  EXPECT_EQ(TQtPrompter::ShownInputs().back().Caption, QStringLiteral("Unknown mnemonic"));
  EXPECT_EQ(TQtPrompter::ShownMessages().back().Text, Q("Import complete from " + Path("in.txt")));
  EXPECT_TRUE(form_.TermsPage == (std::vector<std::string>{"ANIMALS", "BIRDS", "CATS", "DOGS"}));

  // An empty delimiter imports nothing.
  std::ofstream(Path("in.txt"), std::ios::binary) << "emus!BT!animals\n";
  Run("Importtermsandlinks1", [this] { asc_.DelimiterEdit->clear(); });
  EXPECT_EQ(LinksOf(*form_.Thesaurus(), "EMUS"), Strings{"<none>"});
}

TEST_F(AscFormTest, BrowseSavesInExportModeAndOpensInImportMode) {
  std::ofstream(Path("chosen.txt")) << "x";
  QFileDialog::AcceptMode modes[2] = {};
  // The first pass goes through the export item and the second through the import item, so one
  // window has to switch the dialog's mode between uses.
  for (int i = 0; i < 2; ++i) {
    Run(
        i == 0 ? "Exporttermsandlinks1" : "Importtermsandlinks1",
        [&, i] {
          // This second timer is set before the click for the same reason as the one in Run:
          // Browse blocks in its own dialog, and the timer fires while that dialog is open.
          QTimer::singleShot(0, asc_.BrowseDialog, [&, i] {
            modes[i] = asc_.BrowseDialog->acceptMode();
            asc_.BrowseDialog->selectFile(Q(Path("chosen.txt")));
            // accept() is protected in QFileDialog but public in QDialog, hence the cast. The call
            // is virtual, so QFileDialog's own version still runs.
            static_cast<QDialog*>(asc_.BrowseDialog)->accept();
          });
          asc_.BrowseButton->click();
        },
        false);
    // Run closed the window with Cancel, yet the pathname chosen in Browse is in the field,
    // because it was put there before the cancel.
    EXPECT_EQ(asc_.PathnameEdit->text(), Q(Path("chosen.txt")));
  }
  EXPECT_EQ(modes[0], QFileDialog::AcceptSave);
  EXPECT_EQ(modes[1], QFileDialog::AcceptOpen);
}

}  // namespace
}  // namespace ravo
