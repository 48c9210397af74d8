// Tests of the File menu's own commands and Help on the real main window and its file dialogs:
// Open's dispatch and filter, New from a template, Save As, Create template, Load settings, Help.
#include "ui/FileCommands.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "UiTest.h"
#include "platform/ProgramFolder.h"
#include "platform/RecordingPrompter.h"
#include "ui/RavoApplication.h"
#include "ui/Travoform.h"

namespace ravo {
namespace {

namespace fs = std::filesystem;
using testing::ReadFileBytes;

// Catches the URLs the desktop would be asked to open, so that no browser starts.
class TUrlCatcher : public QObject {
  Q_OBJECT

 public:
  // Qt finds the slot by the name given here, through the meta-object that Q_OBJECT and the .moc
  // include at the end of the file provide.
  TUrlCatcher() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "Open"); }
  // Ends the catching with the object, so that later tests get the desktop's normal handling of
  // file URLs.
  ~TUrlCatcher() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
  std::vector<QUrl> Opened;

 public slots:
  void Open(const QUrl& url) { Opened.push_back(url); }
};

// The main window on a scratch folder. "sample.the" has BT/NT (1, 2), the note linktype SN (5),
// a report format and the terms CATS and DOGS, CATS a narrower term of DOGS.
class FileCommandsTest : public TWindowTest {
 protected:
  // Makes the sample file but does not open it, so that a test can start with no thesaurus open or
  // call OpenSample. BT and NT are a reciprocal pair, so the one link gives CATS 1:DOGS and DOGS
  // 2:CATS.
  void SetUp() override {
    TWindowTest::SetUp();
    MakeSample([](TThesaur& t) {
      t.SetReciprocal(1, 2);
      t.SetMnemonic(1, "BT");
      t.SetMnemonic(2, "NT");
      t.SetMnemonic(5, "SN");
      t.FormatName = "SHORT";
      t.SaveReportFormat();
      t.AddTerm("CATS");
      t.AddTerm("DOGS");
      t.SetLink(1, "CATS", "DOGS");
    });
    windows_.ravoform = &form_;
  }

  void OpenSample() {
    form_.OpenThesaurus(SamplePath());
    // ASSERT leaves just this helper, not the calling test.
    ASSERT_TRUE(form_.IsWritable());
  }

  // Plays the user at `dialog` once it is up: `whileShown` looks at the window, then `path` is
  // chosen (an empty one cancels). `overwrite` answers the dialog's own question whether to
  // replace an existing file. A dialog still open afterwards fails the test and is cancelled.
  void Choose(QFileDialog* dialog, const std::string& path, std::function<void()> whileShown = {},
              bool overwrite = false) {
    // Choose must be called before the command: it only queues the steps, which run in the
    // dialog's own event loop while the command waits. Everything is captured by copy because
    // Choose has returned by then. What `whileShown` itself refers to must live until the command
    // ends.
    QTimer::singleShot(0, dialog, [=, this] {
      dialogShown_ = dialog->isVisible();
      if (whileShown) whileShown();
      if (path.empty()) return dialog->reject();
      // Queued before accept because the question whether to replace the file blocks inside
      // accept; the timer then fires in the message box's loop.
      if (overwrite) QTimer::singleShot(0, dialog, [this] { AnswerOverwrite(); });
      // The name edit takes a selected file only while it is not being typed into.
      if (QWidget* typing = dialog->focusWidget()) typing->clearFocus();
      dialog->selectFile(Q(path));
      static_cast<QDialog*>(dialog)->accept();  // QFileDialog's own is protected
      // A dialog that stays up would keep the command waiting for ever, so it is rejected after
      // the failure is noted.
      if (dialog->isVisible()) {
        ADD_FAILURE() << "the dialog did not take " << path;
        dialog->reject();
      }
    });
  }
  // Any active modal widget other than a message box leaves overwriteAsked_ false, so a test that
  // expects the question fails on that flag.
  void AnswerOverwrite() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    overwriteAsked_ = box != nullptr;
    if (box) box->button(QMessageBox::Yes)->click();
  }
  void Trigger(const char* item) {
    QAction* action = form_.findChild<QAction*>(QString::fromLatin1(item));
    ASSERT_NE(action, nullptr) << item;
    // Triggering a disabled action does nothing, which would otherwise look like a command that
    // had no effect.
    ASSERT_TRUE(action->isEnabled()) << item;
    action->trigger();
    // dialogShown_ is set by the steps that Choose queued, so this helper suits commands that open
    // a file dialog. It is reset to let the next command prove itself again.
    EXPECT_TRUE(dialogShown_) << item;
    dialogShown_ = false;
  }

  // Looks at the newest message alone; tests that care about the number of messages check the size
  // themselves.
  static void ExpectLast(QMessageBox::Icon icon, const QString& text) {
    ASSERT_FALSE(TQtPrompter::ShownMessages().empty());
    const auto& shown = TQtPrompter::ShownMessages().back();
    EXPECT_EQ(shown.Icon, icon);
    EXPECT_EQ(shown.Text, text);
    EXPECT_EQ(shown.Buttons, QMessageBox::Ok);
  }
  QString OwnCaption() const { return QStringLiteral("Ravo32 - ") + Q(SamplePath()); }

  // The terms of the thesaurus file at `path` and its mnemonic for `linktype`.
  struct TContents {
    std::vector<std::string> Terms;
    std::string Mnemonic;
  };
  // Opens the file as a second thesaurus with a prompter that shows no window, so looking at it
  // adds nothing to ShownMessages. TThesaur takes the name without its extension, hence
  // ThesaurusBaseName.
  TContents Contents(const std::string& path, int16_t linktype) {
    TRecordingPrompter quiet;
    TThesaur thesaurus(ThesaurusBaseName(path), quiet, lists_);
    TContents contents{{}, thesaurus.GetMnemonic(linktype)};
    // Looks for the three names used in this file; another term in the thesaurus would go
    // unnoticed. A key that is found but has no data is left out.
    for (const char* term : {"CATS", "DOGS", "ZEBRAS"})
      if (thesaurus.FindKey(term) && !thesaurus.NoData()) contents.Terms.push_back(term);
    return contents;
  }

  // form_ keeps a reference to windows_, so windows_ is declared first. The application's prompter
  // is used so that messages reach the list that ExpectLast reads.
  TRavoWindows windows_;
  Travoform form_{windows_, TRavoApplication::Instance().Prompter(), lists_};
  bool dialogShown_ = false;
  bool overwriteAsked_ = false;
};

using TermList = std::vector<std::string>;

// ---- Open ----------------------------------------------------------------------------------

TEST(FileCommandsPlain, OpenDispatchesOnTheUpperCasedExtensionOfTheFileNameOnly) {
  // The last dot of the file name decides: "a.the.bak" is Other, and "a.b.tHe" is a thesaurus. The
  // dot in the folder "v2.the" does not count for a file named "animals", and a name that ends in
  // a dot has an empty extension.
  const struct {
    const char* path;
    TOpenedKind kind;
  } rows[] = {
      {"/d/a.the", TOpenedKind::Thesaurus},         {"/d/a.THE", TOpenedKind::Thesaurus},
      {"/d/a.b.tHe", TOpenedKind::Thesaurus},       {"/d/a.txt", TOpenedKind::DelimitedText},
      {"/d/a.TXT", TOpenedKind::DelimitedText},     {"/d/a.Tgm", TOpenedKind::TgmText},
      {"/d/a.the.bak", TOpenedKind::Other},         {"/d/a", TOpenedKind::Other},
      {"/data/v2.the/animals", TOpenedKind::Other}, {"/d/a.", TOpenedKind::Other},
  };
  for (const auto& row : rows) EXPECT_EQ(OpenedKindOf(row.path), row.kind) << row.path;
}

TEST_F(FileCommandsTest, OpenOffersThreeKindsOpensThesauriAndGivesTheFilterBack) {
  // The file must exist, or the dialog would not accept its name. Its extension is none of the
  // three kinds, so choosing it opens nothing.
  std::ofstream(Path("letter.doc"));
  const QStringList own{QStringLiteral("Ravo files (*.the)")};
  const QStringList offered{QStringLiteral("Ravo files (*.the)"),
                            QStringLiteral("Text files (*.txt)"),
                            QStringLiteral("Thesaurus for Graphics Materials files (*.tgm)")};
  // The row that opens a thesaurus comes last because the form stays open across rows; placed
  // earlier, it would make IsOpen true for the rows that expect false.
  const struct {
    std::string chosen;  // empty: cancelled
    bool opens;
  } rows[] = {{"", false}, {Path("letter.doc"), false}, {SamplePath(), true}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.chosen);
    // Checked at the start of each pass too, since the dialog is shared and the pass before must
    // have put its own filter back, even after a cancel.
    ASSERT_EQ(form_.OpenTheDialog->nameFilters(), own);
    QStringList shownFilters;
    // The wider filter is there just while the dialog is up, so it has to be read from inside the
    // showing.
    Choose(form_.OpenTheDialog, row.chosen,
           [&] { shownFilters = form_.OpenTheDialog->nameFilters(); });
    Trigger("OpenFile");
    EXPECT_EQ(shownFilters, offered);
    EXPECT_EQ(form_.OpenTheDialog->nameFilters(), own);
    EXPECT_EQ(form_.IsOpen(), row.opens);
  }
  EXPECT_EQ(form_.Thesaurus()->FileName(), SamplePath());
  // After opening, the form shows the first term.
  EXPECT_EQ(form_.HeadTerm, "CATS");
  EXPECT_TRUE(TQtPrompter::ShownMessages().empty());
}

// ---- New -----------------------------------------------------------------------------------

TEST_F(FileCommandsTest, NewCopiesTheTemplateOverAnExistingFileMakesItWritableAndOpensIt) {
  const std::string templateFile = Path("template.the");
  fs::copy_file(SamplePath(), templateFile);
  // A plain file copy carries the permissions along, so without a further step the new thesaurus
  // would be read-only as well.
  fs::permissions(templateFile, fs::perms::owner_read | fs::perms::group_read);  // read-only
  const std::string target = Path("work.the");
  // Something must already be at the target to show that the copy replaces it and does not stop at
  // an existing file.
  std::ofstream(target) << "old contents";

  NewThesaurusFrom(form_, templateFile, target);
  EXPECT_EQ(ReadFileBytes(target), ReadFileBytes(templateFile));
  // Write permission is added for the owner, and the group's read permission from the template is
  // kept.
  EXPECT_EQ(fs::status(target).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_TRUE(form_.IsWritable());
  EXPECT_EQ(form_.Thesaurus()->FileName(), target);
  EXPECT_EQ(form_.HeadTerm, "CATS");
  EXPECT_TRUE(TQtPrompter::ShownMessages().empty());
}

TEST_F(FileCommandsTest, NewWithoutATemplateOpensANewEmptyThesaurus) {
  TQtPrompter::SetNextAnswer(QMessageBox::Ok);  // "About to create new file"
  NewThesaurusFrom(form_, Path("missing.the"), Path("fresh.the"));
  ASSERT_TRUE(form_.IsWritable());
  EXPECT_EQ(form_.Thesaurus()->FileName(), Path("fresh.the"));
  // The page has no terms, and BT is not known either, so nothing of the sample's settings has
  // found its way into the new file.
  EXPECT_TRUE(form_.TermsPage.empty());
  EXPECT_EQ(form_.Thesaurus()->GetMnemonic(1), "");
}

// The open thesaurus is closed before the copy: replacing a file that is still mapped would
// pull the pages from under it.
TEST_F(FileCommandsTest, NewOntoTheOpenThesaurusReplacesItWithTheTemplate) {
  // The question comes from building "blank" inside the braces below. They also close it again, so
  // its file is complete before it serves as the template.
  TQtPrompter::SetNextAnswer(QMessageBox::Ok);  // "About to create new file"
  { TThesaur empty(Path("blank"), TRavoApplication::Instance().Prompter(), lists_); }
  OpenSample();
  // If this change were written after the copy, it would land in the new file. The byte comparison
  // below would catch that.
  form_.Thesaurus()->SetLink(2, "DOGS", "CATS");  // a write still pending
  NewThesaurusFrom(form_, Path("blank.the"), SamplePath());
  EXPECT_EQ(ReadFileBytes(SamplePath()), ReadFileBytes(Path("blank.the")));
  ASSERT_TRUE(form_.IsWritable());
  EXPECT_TRUE(form_.TermsPage.empty());
}

TEST_F(FileCommandsTest, NewFromTheMenuAsksBeforeReplacingAndOpensTheChosenFile) {
  // The menu command takes its template from the program's folder, so the test needs that file to
  // be there and compares the result with it.
  const fs::path shipped = ProgramFile("template.the");
  ASSERT_TRUE(fs::is_regular_file(shipped)) << "the build ships " << shipped;
  // The target is the existing sample file, so the dialog asks before replacing it and the last
  // argument answers Yes.
  Choose(form_.NewTheDialog, SamplePath(), {}, true);
  Trigger("NewFile");
  EXPECT_TRUE(overwriteAsked_);
  ASSERT_TRUE(form_.IsWritable());
  EXPECT_EQ(form_.Thesaurus()->FileName(), SamplePath());
  EXPECT_EQ(ReadFileBytes(SamplePath()), ReadFileBytes(shipped));
}

// ---- Save As -------------------------------------------------------------------------------

TEST_F(FileCommandsTest, SaveAsOntoTheOpenFileUnderAnyOfItsNamesWarnsAndCopiesNothing) {
  // The folder must exist for "sub/../sample.the" to resolve to the sample file.
  fs::create_directories(Path("sub"));
  fs::create_symlink(SamplePath(), Path("link.the"));
  OpenSample();
  const auto before = ReadFileBytes(SamplePath());
  // The three paths differ as text but lead to one file, so comparing the strings would let two of
  // them through.
  for (const std::string& spelling : {SamplePath(), Path("sub/../sample.the"), Path("link.the")}) {
    SCOPED_TRACE(spelling);
    // Clears the messages of the pass before, so that the count of one below belongs to this
    // spelling. The answer is queued after the reset.
    TQtPrompter::ResetTestState();
    TQtPrompter::SetNextAnswer(QMessageBox::Ok);
    SaveThesaurusAs(form_, spelling);
    EXPECT_EQ(TQtPrompter::ShownMessages().size(), 1u);
    ExpectLast(QMessageBox::Warning,
               QStringLiteral("Saving the thesaurus to itself does not back it up."));
    EXPECT_EQ(ReadFileBytes(SamplePath()), before);
    // Replacing the link by a regular file would leave the sample's bytes untouched, so the link
    // is checked separately.
    EXPECT_TRUE(fs::is_symlink(Path("link.the")));
  }
  EXPECT_TRUE(form_.IsWritable());
}

TEST_F(FileCommandsTest, SaveAsCopiesEverythingWrittenIncludingAChangeStillPending) {
  OpenSample();
  form_.Thesaurus()->AddTerm("MICE");
  form_.Thesaurus()->SetLink(1, "MICE", "CATS");  // CATS's new list waits for the cursor to move
  const std::string backup = Path("backup.the");
  // The older backup is replaced without a question here: asking belongs to the dialog, which this
  // test does not go through.
  std::ofstream(backup) << "an older backup";

  SaveThesaurusAs(form_, backup);
  EXPECT_TRUE(TQtPrompter::ShownMessages().empty());
  TRecordingPrompter quiet;
  // The backup is opened as a thesaurus of its own, so what is read comes from the copied file and
  // not from the memory of the open one.
  TThesaur copy(Path("backup"), quiet, lists_);
  ASSERT_TRUE(copy.FindKey("CATS"));
  TStringPairList links;
  copy.ReadLinks(links);
  // CATS has 1:DOGS from the sample and 2:MICE as the reciprocal of the new link, in linktype
  // order. Without the pending change there would be one link.
  ASSERT_EQ(links.size(), 2u);
  EXPECT_EQ(links[1].Text, "MICE");
  EXPECT_EQ(links[1].Pair.First, 2);
}

TEST_F(FileCommandsTest, SaveAsFromTheMenuAsksBeforeReplacingAndKeepsTheThesaurusOpen) {
  OpenSample();
  const std::string backup = Path("backup.the");
  std::ofstream(backup) << "an older backup";
  // Save As uses the same dialog object as New, so the user is played on NewTheDialog.
  Choose(form_.NewTheDialog, backup, {}, true);
  Trigger("SaveAs1");
  EXPECT_TRUE(overwriteAsked_);
  EXPECT_TRUE(TQtPrompter::ShownMessages().empty());
  // With no change pending, the open file and its backup are the same byte for byte.
  EXPECT_EQ(ReadFileBytes(backup), ReadFileBytes(SamplePath()));
  // The form still works on the sample and has not moved over to the backup.
  EXPECT_EQ(form_.Thesaurus()->FileName(), SamplePath());
  EXPECT_EQ(form_.HeadTerm, "CATS");
}

TEST_F(FileCommandsTest, AFailedSaveAsIsShownAsAnErrorNamingThePath) {
  OpenSample();
  // The folder is missing, so the copy cannot be created.
  const std::string target = Path("no such folder/backup.the");
  TQtPrompter::SetNextAnswer(QMessageBox::Ok);
  SaveThesaurusAs(form_, target);
  ASSERT_EQ(TQtPrompter::ShownMessages().size(), 1u);
  const auto& shown = TQtPrompter::ShownMessages().back();
  EXPECT_EQ(shown.Icon, QMessageBox::Critical);
  // Just the beginning is compared; the reason after the colon is left open.
  EXPECT_TRUE(shown.Text.startsWith(QStringLiteral("The thesaurus could not be copied to ") +
                                    Q(target) + QStringLiteral(": ")))
      << shown.Text.toStdString();
  EXPECT_FALSE(fs::exists(target));
}

// ---- Create template and Load settings -----------------------------------------------------

TEST_F(FileCommandsTest, CreateTemplateWritesTheSettingsWithoutTermsAndRestoresTheCaptions) {
  OpenSample();
  const std::string chosen = Path("blank.the");
  QString titleShown, captionShown;
  // The captions are read while the dialog is up because the command puts them back when it ends.
  // The strings are captured by reference and outlive the trigger below.
  Choose(form_.NewTheDialog, chosen, [&] {
    titleShown = form_.NewTheDialog->windowTitle();
    captionShown = form_.windowTitle();
  });
  // Two answers are queued in the order of their messages: the first for the question about the
  // new file, the second for the closing "Template file created".
  TQtPrompter::SetNextAnswer(QMessageBox::Ok);  // "About to create new file"
  TQtPrompter::SetNextAnswer(QMessageBox::Ok);
  Trigger("Createtemplate1");

  EXPECT_EQ(titleShown, QStringLiteral("Create thesaurus template"));
  EXPECT_EQ(captionShown, QStringLiteral("Create thesaurus template"));
  ExpectLast(QMessageBox::Information, QStringLiteral("Template file created: ") + Q(chosen));
  EXPECT_EQ(form_.windowTitle(), OwnCaption());
  EXPECT_EQ(form_.NewTheDialog->windowTitle(), QStringLiteral("Ravo32 new thesaurus"));

  const TContents made = Contents(chosen, 2);
  // None of the sample's terms came along, while the mnemonic NT and the report format SHORT did.
  EXPECT_EQ(made.Terms, TermList{});
  EXPECT_EQ(made.Mnemonic, "NT");
  TRecordingPrompter quiet;
  TThesaur templ(Path("blank"), quiet, lists_);
  std::vector<std::string> formats;
  templ.ListReportFormats(formats);
  EXPECT_EQ(formats, std::vector<std::string>{"SHORT"});
}

TEST_F(FileCommandsTest, ACreateTemplateErrorReachesTheErrorReportAndTheCaptionsComeBack) {
  OpenSample();
  // The chosen name ends in .xyz, but the thesaurus is opened under the .the extension. A
  // directory of that name stands in the way, so opening fails.
  fs::create_directories(Path("broken.the"));  // what "broken.xyz" names cannot be opened
  Choose(form_.NewTheDialog, Path("broken.xyz"));
  TQtPrompter::SetNextAnswer(QMessageBox::Ok);
  Trigger("Createtemplate1");
  // The one message is the error, so no "Template file created" was shown before it.
  ASSERT_EQ(TQtPrompter::ShownMessages().size(), 1u);
  EXPECT_EQ(TQtPrompter::ShownMessages().back().Icon, QMessageBox::Critical);
  // The captions must come back on the failing path too, or the shared dialog would keep the
  // template title the next time New shows it.
  EXPECT_EQ(form_.windowTitle(), OwnCaption());
  EXPECT_EQ(form_.NewTheDialog->windowTitle(), QStringLiteral("Ravo32 new thesaurus"));
}

TEST_F(FileCommandsTest, LoadSettingsFromAThesaurusThatCannotBeOpenedWarnsAndDoesNotReopen) {
  OpenSample();
  // Moves away from CATS, the first term, so that a reopen could be seen by the heading jumping
  // back.
  ASSERT_TRUE(form_.ShowHeading("DOGS"));
  // A directory under the thesaurus's name makes opening fail whatever rights the user running the
  // test has.
  fs::create_directories(Path("locked.the"));
  const auto before = ReadFileBytes(SamplePath());

  TQtPrompter::SetNextAnswer(QMessageBox::Ok);
  LoadSettingsFrom(form_, Path("locked.the"));
  ExpectLast(QMessageBox::Warning,
             QStringLiteral("Thesaurus ") + Q(Path("locked.the")) +
                 QStringLiteral(" could not be accessed. It may be write protected."));
  EXPECT_EQ(form_.HeadTerm, "DOGS");  // a reopen would show the first term
  // The failed source is noticed before the open thesaurus is touched: its file is unchanged byte
  // for byte.
  EXPECT_EQ(ReadFileBytes(SamplePath()), before);
}

TEST_F(FileCommandsTest, LoadSettingsCopiesThemReopensAndRestoresTheCaption) {
  const std::string source = Path("other.the");
  {
    TRecordingPrompter quiet;
    // The recording prompter takes the questions of a new file without a window. Leaving the
    // braces closes the thesaurus, so its settings are in the file before they are loaded.
    TThesaur other(Path("other"), quiet, lists_);
    other.SetMnemonic(7, "UF");
    // A term that must not come over with the settings; the last check of this test looks for it.
    other.AddTerm("ZEBRAS");
  }
  OpenSample();
  ASSERT_TRUE(form_.ShowHeading("DOGS"));
  QString captionShown;
  Choose(form_.OpenTheDialog, source, [&] { captionShown = form_.windowTitle(); });
  TQtPrompter::SetNextAnswer(QMessageBox::Ok);
  Trigger("Loadoptions1");

  EXPECT_EQ(captionShown, QStringLiteral("Load settings from file"));
  ExpectLast(QMessageBox::Information, QStringLiteral("Settings loaded from ") + Q(source));
  EXPECT_EQ(form_.Thesaurus()->GetMnemonic(7), "UF");  // reopened: the new settings are in use
  EXPECT_EQ(form_.Thesaurus()->GetMnemonic(1), "");    // the whole linktype table is replaced
  // DOGS was shown before, so the first term here shows the reopen.
  EXPECT_EQ(form_.HeadTerm, "CATS");
  EXPECT_EQ(form_.windowTitle(), OwnCaption());
  // Settings are replaced but terms are not: the sample keeps CATS and DOGS and does not gain
  // ZEBRAS.
  EXPECT_EQ(Contents(SamplePath(), 7).Terms, (TermList{"CATS", "DOGS"}));
}

// ---- Help ----------------------------------------------------------------------------------

TEST(FileCommandsPlain, TheHelpFailureTextIsMadeOfItsPiecesWithTheUrl) {
  // The pieces are joined with no space between the full stop and "If", and the comparison is
  // exact, so a change of spacing fails here.
  EXPECT_EQ(HelpFailureText("file:///opt/ravo/ravo32.htm"),
            "Could not open URL \"file:///opt/ravo/ravo32.htm\".If this problem persists, check "
            "that you have a suitable application associated with the extension \".htm\".");
}

TEST_F(FileCommandsTest, HelpOpensAPagePresentAndReportsAMissingOne) {
  TUrlCatcher catcher;
  const std::string page = Path("ravo32.htm");
  std::ofstream(page) << "<html></html>";
  // Called directly with a page in the scratch folder, so the present and the missing case do not
  // depend on what the program's folder holds.
  ShowHelpPage(form_.Prompter(), page);
  EXPECT_EQ(catcher.Opened, std::vector<QUrl>{QUrl::fromLocalFile(Q(page))});
  EXPECT_TRUE(TQtPrompter::ShownMessages().empty());

  const std::string missing = Path("gone/ravo32.htm");
  TQtPrompter::SetNextAnswer(QMessageBox::Ok);
  ShowHelpPage(form_.Prompter(), missing);
  // The count is still that of the first page: the missing one was never handed to the desktop.
  EXPECT_EQ(catcher.Opened.size(), 1u);
  ExpectLast(QMessageBox::Critical,
             QStringLiteral("Could not open URL \"file://") + Q(missing) +
                 QStringLiteral("\".If this problem persists, check that you have a suitable "
                                "application associated with the extension \".htm\"."));
}

TEST_F(FileCommandsTest, TheHelpItemAsksForThePageInTheProgramsFolder) {
  TUrlCatcher catcher;
  ASSERT_TRUE(fs::is_regular_file(ProgramFile("ravo32.htm"))) << "the build ships the help page";
  // Triggered directly, not through the fixture's Trigger, which expects a file dialog to have
  // been shown.
  form_.findChild<QAction*>(QStringLiteral("Help1"))->trigger();
  EXPECT_EQ(catcher.Opened,
            std::vector<QUrl>{QUrl::fromLocalFile(Q(ProgramFile("ravo32.htm").string()))});
}

}  // namespace
}  // namespace ravo

#include "FileCommands_test.moc"
