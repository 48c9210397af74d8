// Tests of the conversions and imports from the desktop: Open of a TGM or delimited text file, the
// "Convert from" window and "Tabbed text format...".
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <string>

#include "UiTest.h"
#include "thesaurus/ThesaurusFixture.h"
#include "ui/RavoApplication.h"
#include "ui/TIDBNewForm.h"
#include "ui/TTheLtpForm.h"
#include "ui/TTheProForm.h"
#include "ui/Travoform.h"
#include "ui/output/TTheTxtForm.h"

namespace ravo {
namespace {

using testing::LinksOf;
using testing::Strings;

// Runs the desktop's conversions and imports from end to end: a test writes a small text file,
// queues the answers to the coming dialogs, triggers the menu action and reads the links back from
// the open thesaurus. Answers must be queued before Trigger, because the action returns only when
// its modal dialogs are done. The commands find their windows through windows_, which SetUp fills
// with the fixture's own forms. Tests that import into an open thesaurus, or take its settings,
// call OpenTarget first.
class ConvertFormsTest : public TWindowTest {
 protected:
  void SetUp() override {
    TWindowTest::SetUp();
    windows_.ravoform = &form_;
    windows_.IDBNewForm = &idbNew_;
    windows_.TheTxtForm = &txt_;
    windows_.TheLtpForm = &ltp_;
    // The prompter belongs to the application object and outlives the fixture, so TearDown has to
    // take this pointer out again before progress_ is destroyed.
    TRavoApplication::Instance().Prompter().SetProgressWindow(&progress_);
  }
  void TearDown() override {
    TRavoApplication::Instance().Prompter().SetProgressWindow(nullptr);
    TWindowTest::TearDown();
  }

  void Write(const std::string& name, const std::string& text) {
    // Binary mode keeps the CR LF line ends as given, and the temporary stream is closed at the
    // end of the statement, before a command reads the file.
    std::ofstream(Path(name), std::ios::binary) << text;
  }

  // Chooses `path` in `dialog` once it is up; `next` runs afterwards, still inside the command
  // (to answer the dialog that follows).
  void Choose(QFileDialog* dialog, const std::string& path, std::function<void()> whileShown = {}) {
    // The timer fires in the next event loop to run, which is the dialog's own. By then Choose has
    // returned, so path and whileShown are captured by value.
    QTimer::singleShot(0, dialog, [=] {
      if (whileShown) whileShown();
      if (path.empty()) return dialog->reject();
      // A visible QFileDialog leaves its name field alone while that field has the focus, so
      // selectFile would not fill it in.
      if (QWidget* typing = dialog->focusWidget()) typing->clearFocus();
      dialog->selectFile(Q(path));
      // accept is protected in QFileDialog but public in QDialog; the call is virtual and still
      // reaches the file dialog's version.
      static_cast<QDialog*>(dialog)->accept();
    });
  }

  void Trigger(const char* item) {
    QAction* action = form_.findChild<QAction*>(QString::fromLatin1(item));
    ASSERT_NE(action, nullptr) << item;
    // Triggering a disabled QAction does nothing, so without this check a test would go on as if
    // the command had run.
    ASSERT_TRUE(action->isEnabled()) << item;
    action->trigger();
  }

  // Opens a new writable thesaurus "target.the" with NT (5) and BT (4) each other's reciprocal.
  void OpenTarget() {
    {
      // The inner scope ends this object before the main window opens the same file. The
      // constructor gets the path without ".the", OpenThesaurus with it.
      TRecordingPrompter quiet;
      TThesaur th(Path("target"), quiet, lists_);
      th.SetReciprocal(5, 4);
      th.SetMnemonic(5, "NT");
      th.SetMnemonic(4, "BT");
    }
    form_.OpenThesaurus(Path("target.the"));
    ASSERT_TRUE(form_.IsWritable());
  }

  TRavoWindows windows_;
  // Member order matters: form_ is built with windows_, and the later forms with form_. They are
  // its Qt children too, and being destroyed first they detach themselves before the parent would
  // delete them.
  Travoform form_{windows_, TRavoApplication::Instance().Prompter(), lists_};
  TIDBNewForm idbNew_{TRavoApplication::Instance().Prompter(), &form_};
  TTheTxtForm txt_{form_, &form_};
  TTheLtpForm ltp_{form_, &form_};
  TTheProForm progress_{&form_};
};

TEST_F(ConvertFormsTest, OpenOfATgmFileOpensTheNewThesaurusWithItsLinktypes) {
  // A mnemonic and its padding fill ten characters here. The link between ANIMALS and CATS is
  // stated from both sides, yet 5:CATS is expected once; the term goes to capitals while the note
  // "Old" keeps its case.
  Write("cats.tgm",
        "ANIMALS\r\nNT        cats\r\nHN        Old\r\n\r\n\r\n\r\nCATS\r\n"
        "BT        animals\r\n");
  Choose(form_.OpenTheDialog, Path("cats.tgm"));
  Trigger("OpenFile");
  ASSERT_TRUE(form_.IsWritable());
  EXPECT_EQ(form_.Thesaurus()->FileName(), Path("cats.the"));
  EXPECT_EQ(form_.HeadTerm, "ANIMALS");
  EXPECT_EQ(form_.Thesaurus()->GetMnemonic(5), "NT");
  EXPECT_EQ(form_.Thesaurus()->GetMnemonic(7), "HN");
  EXPECT_EQ(LinksOf(*form_.Thesaurus(), "ANIMALS"), (Strings{"5:CATS", "7:Old"}));
  // The maintenance window showed the conversion and is hidden again, Close enabled.
  EXPECT_EQ(idbNew_.PathnameEdit->text(), Q(Path("cats.the")));
  EXPECT_TRUE(idbNew_.OutputRichEdit->toPlainText().startsWith("Creating thesaurus from file"));
  EXPECT_FALSE(idbNew_.isVisible());
  EXPECT_TRUE(idbNew_.CloseButton->isEnabled());
  EXPECT_TRUE(TQtPrompter::ShownMessages().empty());
}

TEST_F(ConvertFormsTest, OpenOfADelimitedFileAsksDelimiterAndSettings) {
  OpenTarget();  // its settings are taken, and it stays the open one until the new file opens
  // CATS after DOGS breaks the alphabetical order, so the second line is reported and not
  // imported: CATS does not even become a term.
  Write("pets.txt", "DOGS;NT;puppies\r\nCATS;NT;kittens\r\n");
  TQtPrompter::SetNextInput(QStringLiteral(";"));
  QString title;
  QStringList filters;
  // Both steps use the same dialog object. The inner Choose is queued while the first dialog is
  // still up, so that its timer is waiting when the settings dialog starts its loop.
  Choose(form_.OpenTheDialog, Path("pets.txt"), [&] {
    // The settings dialog comes up after the Field delimiter question.
    Choose(form_.OpenTheDialog, Path("target.the"), [&] {
      title = form_.OpenTheDialog->windowTitle();
      filters = form_.OpenTheDialog->nameFilters();
    });
  });
  TQtPrompter::SetNextAnswer(QMessageBox::Ok);  // the information about the line out of order
  Trigger("OpenFile");
  EXPECT_EQ(title, QStringLiteral("Use settings from"));
  EXPECT_EQ(filters, QStringList{QStringLiteral("Ravo files (*.the)")});
  EXPECT_EQ(form_.OpenTheDialog->nameFilters(), QStringList{QStringLiteral("Ravo files (*.the)")});
  ASSERT_TRUE(form_.IsOpen());
  EXPECT_EQ(form_.Thesaurus()->FileName(), Path("pets.the"));
  // The number 5 comes from target.the, where NT was defined as 5; the delimited file holds only
  // the mnemonic.
  EXPECT_EQ(LinksOf(*form_.Thesaurus(), "DOGS"), Strings{"5:PUPPIES"});
  EXPECT_EQ(LinksOf(*form_.Thesaurus(), "CATS"), Strings{"<none>"});
  ASSERT_EQ(TQtPrompter::ShownInputs().size(), 1u);
  ASSERT_EQ(TQtPrompter::ShownMessages().size(), 1u);
  EXPECT_EQ(TQtPrompter::ShownMessages().back().Icon, QMessageBox::Information);
}

TEST_F(ConvertFormsTest, TheConvertFromWindowsFieldsReachTheTaggedImport) {
  OpenTarget();
  EXPECT_EQ(txt_.windowTitle(), QStringLiteral("Ravo32 - Convert from"));
  EXPECT_TRUE(txt_.DoubleCheckBox->isChecked());
  EXPECT_EQ(txt_.Col2SpinEdit->value(), 10);
  EXPECT_EQ(txt_.Col2SpinEdit->minimum(), 2);
  EXPECT_EQ(txt_.Col2SpinEdit->maximum(), 255);

  Write("in.tgm", "A\r\nNT  b\r\nHN  Note\r\n\r\nC\r\nNT  d\r\n");
  QTimer::singleShot(0, &txt_, [this] {
    txt_.PathnameEdit->setText(Q(Path("in.tgm")));
    txt_.DoubleCheckBox->setChecked(false);
    // Matches the file above, where "NT" and two spaces take four characters before the term.
    txt_.Col2SpinEdit->setValue(4);
    txt_.OKButton->click();
  });
  // HN is unknown: asked for, recorded, and its linktype dialog shown.
  TQtPrompter::SetNextInput(QStringLiteral("9"));
  bool ltpShown = false;
  QTimer::singleShot(0, &ltp_, [&] {
    // Runs in the Convert from window's loop, before the question; wait for the dialog.
    std::function<void()> poll = [&] {
      if (ltp_.isVisible()) {
        ltpShown = ltp_.MnemEdit->text() == QStringLiteral("HN");
        ltp_.reject();
      } else {
        QTimer::singleShot(10, &ltp_, poll);
      }
    };
    poll();
  });
  Trigger("TGMtextformat1");
  EXPECT_FALSE(txt_.isVisible());
  EXPECT_TRUE(ltpShown);
  EXPECT_EQ(form_.CurrentLinktype(), 9);
  EXPECT_EQ(LinksOf(*form_.Thesaurus(), "A"), (Strings{"5:B", "9:Note"}));
  // The file only says that C has NT d. Linktype 5 has 4 as its reciprocal, so D gets the link
  // back to C as 4.
  EXPECT_EQ(LinksOf(*form_.Thesaurus(), "D"), (Strings{"4:C"}));
  // The fields keep their values.
  EXPECT_EQ(txt_.Col2SpinEdit->value(), 4);
  EXPECT_FALSE(txt_.DoubleCheckBox->isChecked());
}

TEST_F(ConvertFormsTest, TabbedTextFormatAsksForTheFileAndImportsIt) {
  OpenTarget();
  // The DOGS line has no mnemonic and takes NT from the line above, so DOGS is narrower than
  // ANIMALS. The BT line is indented one step deeper and belongs to DOGS, which gives DOGS two
  // links of linktype 4, and four terms in all.
  Write("in.tab", "ANIMALS\r\n\tNT\tCATS\r\n\t\tDOGS\r\n\t\t\tBT\tPETS\r\n");
  auto answer = [this](const std::string& path, QString* title, QStringList* filters) {
    // Capturing by value copies the path, whose temporary is gone when the timer fires; the copied
    // pointers still write to the test's own variables.
    QTimer::singleShot(0, &form_, [=] {
      // The command keeps this dialog to itself, so it is found as the active modal widget.
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      *title = dialog->windowTitle();
      *filters = dialog->nameFilters();
      if (path.empty()) return dialog->reject();
      dialog->selectFile(Q(path));
      static_cast<QDialog*>(dialog)->accept();
    });
  };
  QString title;
  QStringList filters;
  // An empty path cancels the dialog, after which nothing may have been imported.
  answer("", &title, &filters);
  Trigger("Tabbedtextformat1");
  EXPECT_EQ(title, QStringLiteral("Tabbed text format"));
  EXPECT_EQ(filters, (QStringList{QStringLiteral("Tabbed text files (*.tab *.txt)"),
                                  QStringLiteral("All files (*)")}));
  EXPECT_EQ(LinksOf(*form_.Thesaurus(), "ANIMALS"), Strings{"<none>"});

  answer(Path("in.tab"), &title, &filters);
  Trigger("Tabbedtextformat1");
  EXPECT_EQ(LinksOf(*form_.Thesaurus(), "DOGS"), (Strings{"4:ANIMALS", "4:PETS"}));
  EXPECT_EQ(form_.TermsPage.size(), 4u);
}

TEST_F(ConvertFormsTest, SkosConvertsIntoANewThesaurusAndShowsWhatWasSkipped) {
  OpenTarget();
  // Two concepts have a preferred label and the third has none. The report must therefore count 2
  // and give the third a line of its own.
  Write("pets.ttl",
        "@prefix skos: <http://www.w3.org/2004/02/skos/core#> .\n"
        "<http://x/cats> a skos:Concept ; skos:prefLabel \"cats\"@en ;\n"
        "  skos:altLabel \"felines\"@en ; skos:broader <http://x/animals> .\n"
        "<http://x/animals> a skos:Concept ; skos:prefLabel \"animals\"@en .\n"
        "<http://x/none> a skos:Concept .\n");
  QString title;
  QTimer::singleShot(0, &form_, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    title = dialog->windowTitle();
    dialog->selectFile(Q(Path("pets.ttl")));
    static_cast<QDialog*>(dialog)->accept();
  });
  TQtPrompter::SetNextAnswer(QMessageBox::Ok);
  Trigger("SKOSconvert1");
  EXPECT_EQ(title, QStringLiteral("SKOS file"));
  ASSERT_TRUE(form_.IsOpen());
  EXPECT_EQ(form_.Thesaurus()->FileName(), Path("pets.the"));
  // The alternative label becomes a term of its own, joined to the preferred one by linktype 2.
  EXPECT_EQ(LinksOf(*form_.Thesaurus(), "FELINES"), Strings{"2:CATS"});
  ASSERT_EQ(TQtPrompter::ShownMessages().size(), 1u);
  const std::string shown = TQtPrompter::ShownMessages().back().Text.toStdString();
  // rfind with position 0 can match only at the start, so this tests how the report begins.
  EXPECT_EQ(shown.rfind("concepts 2, ", 0), 0u) << shown;
  EXPECT_NE(shown.find("\nhttp://x/none: "), std::string::npos) << shown;
}

}  // namespace
}  // namespace ravo
