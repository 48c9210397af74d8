// Tests of the print preview window, the rich-text bridge and the main window's display commands.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>

#include <random>
#include <string>
#include <vector>

#include "UiTest.h"
#include "output/Display.h"
#include "output/DocumentWriters.h"
#include "output/TabbedImport.h"
#include "support/RunProgram.h"
#include "ui/TTheProForm.h"
#include "ui/Travoform.h"
#include "ui/WidgetText.h"
#include "ui/output/QtPrintSurface.h"
#include "ui/output/RichTextBridge.h"
#include "ui/output/TThePreForm.h"

namespace ravo {
namespace {

using testing::ReadFileBytes;

// Follows a display from the thesaurus to the preview's edit, and from there to saved files and
// the printer. The main window's commands or the preview's Report menu choose what is generated,
// and the document is loaded into a text edit. Saving reads it back from the edit, so the
// conversion must lose nothing in either direction; the bridge tests check this with fixed, random
// and real documents. Modal dialogs are driven by timers started before the call that blocks.
// Checks that need an external program or shared data are skipped where it is absent.
std::string BytesOf(const std::string& path) {
  const testing::Bytes bytes = ReadFileBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

// Eleven stored formats "F01" .. "F11" (the fourth named "A&B"), each following NT (5) at one
// level, on ANIMALS linked NT to CATS and DOGS; the preview over a main window on it.
class PreFormTest : public TWindowTest {
 protected:
  void SetUp() override {
    TWindowTest::SetUp();
    MakeSample([](TThesaur& th) {
      // With 4 as the reciprocal of 5, the NT links made below also give CATS and DOGS a BT link
      // back to ANIMALS.
      th.SetReciprocal(5, 4);
      th.SetMnemonic(5, "NT");
      th.SetMnemonic(4, "BT");
      for (const char* term : {"ANIMALS", "CATS", "DOGS"}) th.AddTerm(term);
      th.SetLink(5, "ANIMALS", "CATS");
      th.SetLink(5, "ANIMALS", "DOGS");
      // Only NT is followed, so the displays expected below have no BT lines.
      th.Followed.Add(5);
      for (int i = 1; i <= 11; ++i) {
        // Numbers below ten get a leading zero, so that F02 sorts before F10. "A&B" takes the
        // place of F04 and sorts ahead of the others.
        th.FormatName = i == 4 ? "A&B" : "F" + std::string(i < 10 ? "0" : "") + std::to_string(i);
        // Stores the current settings under the name just set, so the eleven formats differ in
        // name only.
        th.SaveReportFormat();
      }
    });
    prompter_.SetProgressWindow(&progress_);
    // The main window's commands reach the preview through this pointer, so it must be set before
    // one of them is triggered.
    windows_.ThePreForm = &pre_;
    main_.OpenThesaurus(SamplePath());
  }

  // Converted to Windows-1252 so it can be compared with byte strings; line ends are plain \n
  // here, unlike in saved files.
  std::string Shown() const { return ToCp1252(pre_.PreRichEdit->toPlainText()); }
  QList<QAction*> Report() const { return pre_.ReportMenu->actions(); }
  QAction* Item(QWidget& window, const char* name) const {
    QAction* action = window.findChild<QAction*>(QString::fromLatin1(name));
    // Records a failure but still returns null, which is why the loop over the menu items asserts
    // before using the action.
    EXPECT_NE(action, nullptr) << name;
    return action;
  }

  // Construction runs downwards: the main window takes the windows list and the prompter, and the
  // preview takes the main window, so it must stay last.
  TRavoWindows windows_;
  TQtPrompter prompter_;
  TTheProForm progress_;
  Travoform main_{windows_, prompter_, lists_};
  TThePreForm pre_{main_};
};

TEST_F(PreFormTest, TheWindowHasItsEditAndMenus) {
  EXPECT_EQ(pre_.windowTitle(), QStringLiteral("Ravo print preview"));
  EXPECT_FALSE(pre_.isVisible());
  const QFont font = pre_.PreRichEdit->document()->defaultFont();
  EXPECT_EQ(font.family(), QStringLiteral("Arial"));
  EXPECT_EQ(font.pixelSize(), 11);
  EXPECT_EQ(pre_.PreRichEdit->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  // The Tab key must type a tab, which the display uses for its columns, instead of moving the
  // focus.
  EXPECT_FALSE(pre_.PreRichEdit->tabChangesFocus());

  QStringList menus;
  for (QAction* menu : pre_.menuBar()->actions()) menus.append(menu->text());
  EXPECT_EQ(menus, (QStringList{"&File", "&Edit", "&Report"}));
  const struct {
    const char* name;
    const char* caption;
    QKeySequence shortcut;
  } items[] = {{"SaveAs1", "Save &As...", {}},
               {"Print1", "&Print...", {}},
               {"PrintSetup1", "P&rint Setup...", {}},
               {"Exit1", "E&xit", {}},
               {"Cut1", "Cu&t", QKeySequence(Qt::CTRL | Qt::Key_X)},
               {"Copy1", "&Copy", QKeySequence(Qt::CTRL | Qt::Key_C)},
               {"Paste1", "&Paste", QKeySequence(Qt::CTRL | Qt::Key_V)}};
  for (const auto& item : items) {
    QAction* action = Item(pre_, item.name);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text(), QString::fromLatin1(item.caption));
    EXPECT_EQ(action->shortcut(), item.shortcut) << item.name;
  }

  pre_.show();
  Item(pre_, "Exit1")->trigger();
  EXPECT_FALSE(pre_.isVisible());
}

TEST_F(PreFormTest, TheReportMenuIsBuiltAnewOnEachActivation) {
  pre_.FormActivate();
  // Summary and the eleven stored formats.
  ASSERT_EQ(Report().size(), 12);
  EXPECT_EQ(Report()[0]->text(), QStringLiteral("Summary"));
  EXPECT_EQ(Report()[0]->shortcut(), QKeySequence(Qt::ALT | Qt::Key_0));
  for (int i = 1; i <= 11; ++i) {
    EXPECT_TRUE(Report()[i]->isCheckable());
    EXPECT_FALSE(Report()[i]->isChecked()) << i;  // no format is current yet
    // Summary has Alt+0 and the first nine formats have Alt+1 to Alt+9; the tenth and eleventh
    // have no shortcut because the digits are used up.
    EXPECT_EQ(Report()[i]->shortcut(),
              i <= 9 ? QKeySequence(Qt::ALT | (Qt::Key_0 + i)) : QKeySequence())
        << i;
  }
  EXPECT_EQ(Report()[1]->text(), QStringLiteral("A&&B"));  // shown as "A&B", no access key
  EXPECT_EQ(Report()[2]->text(), QStringLiteral("F01"));
  EXPECT_EQ(Shown(), "");  // nothing generated while the current format is no stored one

  // Choosing a format checks it alone and shows the display in it.
  Report()[0]->setChecked(true);
  // Summary is entry 0, A&B is 1 and F01 is 2, so entry 3 is F02. Summary was checked just before,
  // so the loop below also proves that choosing a format unchecks it.
  Report()[3]->trigger();  // F02
  EXPECT_EQ(main_.Thesaurus()->FormatName, "F02");
  for (int i = 0; i < 12; ++i) EXPECT_EQ(Report()[i]->isChecked(), i == 3) << i;
  // The mnemonic stands only before the first link of its kind, so DOGS is indented by two tabs.
  // CATS and DOGS have no lines below them, since their BT links are not followed.
  EXPECT_EQ(Shown(), "ANIMALS\n\tNT\tCATS\n\t\tDOGS\nCATS\nDOGS\n");

  // Activation regenerates: a new term shows up, and the checks survive.
  main_.Thesaurus()->AddTerm("BIRDS");
  pre_.FormActivate();
  EXPECT_TRUE(Report()[3]->isChecked());
  EXPECT_EQ(Shown(), "ANIMALS\n\tNT\tCATS\n\t\tDOGS\nBIRDS\nCATS\nDOGS\n");

  // With Summary checked, activation regenerates the summary instead.
  Report()[0]->trigger();
  // The next activation generates the summary only if this check is set, so there is no point in
  // going on without it.
  ASSERT_TRUE(Report()[0]->isChecked());
  main_.Thesaurus()->AddTerm("EELS");
  pre_.FormActivate();
  ASSERT_EQ(Report().size(), 12);
  EXPECT_TRUE(Report()[0]->isChecked());
  // Summary's check does not replace that of the current format; both stay set when the menu is
  // rebuilt.
  EXPECT_TRUE(Report()[3]->isChecked());
  // The three sample terms plus BIRDS and EELS.
  EXPECT_NE(Shown().find("Terms: 5\n"), std::string::npos) << Shown();

  // The window's own activation does the same as FormActivate.
  pre_.show();
  pre_.activateWindow();
  // The activation arrives as an event, so it is handled only once events are processed. A count
  // still at 12 shows that the menu was rebuilt, not added to.
  QApplication::processEvents();
  EXPECT_EQ(Report().size(), 12);
}

TEST_F(PreFormTest, MainWindowCommandsShowTheDisplayAndTheSummary) {
  main_.findChild<QAction*>(QStringLiteral("Summary1"))->trigger();
  EXPECT_TRUE(pre_.isVisible());
  EXPECT_TRUE(Report()[0]->isChecked());
  // ANIMALS has two NT links; with the threshold at the weight of NT (0) it is not preferred.
  EXPECT_NE(Shown().find("Preferred terms: 3\n"), std::string::npos) << Shown();
  // The summary reads the threshold when it is generated, so the second run drops from 3 preferred
  // terms to 0 on the same data.
  main_.Analysis().StandardizationThreshold = 0;
  main_.findChild<QAction*>(QStringLiteral("Summary1"))->trigger();
  EXPECT_NE(Shown().find("Preferred terms: 0\n"), std::string::npos) << Shown();

  main_.findChild<QAction*>(QStringLiteral("RTFPreview"))->trigger();
  EXPECT_FALSE(Report()[0]->isChecked());
  // No stored format has been chosen, so a notice comes first and the terms are listed without
  // their NT links.
  EXPECT_EQ(Shown(), std::string(kNoFormatNotice) + "\n\nANIMALS\nCATS\nDOGS\n");
  // The cursor goes to the start, so a long display opens at its top.
  EXPECT_EQ(pre_.PreRichEdit->textCursor().position(), 0);
  // Block 0 is the notice, block 1 the empty line and block 2 the first term, which is set in
  // bold.
  const QTextBlock heading = pre_.PreRichEdit->document()->findBlockByNumber(2);
  EXPECT_EQ(heading.begin().fragment().charFormat().fontWeight(), QFont::Bold);
}

TEST_F(PreFormTest, RefreshPreviewRegeneratesOnlyAVisiblePreview) {
  main_.Thesaurus()->AddTerm("BIRDS");
  // The preview has not been shown yet, so nothing may be generated into it.
  main_.RefreshPreview();
  EXPECT_EQ(Shown(), "");

  // Summary1 also shows the window, which makes the next refresh take effect.
  main_.findChild<QAction*>(QStringLiteral("Summary1"))->trigger();
  main_.Thesaurus()->AddTerm("EELS");
  main_.RefreshPreview();  // the display, also after the summary
  EXPECT_EQ(Shown(), std::string(kNoFormatNotice) + "\n\nANIMALS\nBIRDS\nCATS\nDOGS\nEELS\n");
}

// ---- The bridge ------------------------------------------------------------------------------

TEST_F(PreFormTest, DocumentsComeBackFromTheTextDocumentUnchanged) {
  // Document 0 gets a real summary and document 1 is built by hand, while document 2 stays empty
  // as a case of its own.
  std::vector<TRichDocument> documents(3);
  TRecordingPrompter quiet;
  GenerateSummary(*main_.Thesaurus(), 95, ",", documents[0]);
  documents[1].SetTabStops({0, 15, 30});
  documents[1].SetStyle(TRunStyle::Bold);
  // Byte 80 is the euro sign in Windows-1252, where byte and Unicode value differ, so a plain
  // widening of bytes would fail here. The second line end makes an empty paragraph.
  documents[1].Append("CAF\xC9 \x80\r\n\r\n");
  documents[1].SetStyle(TRunStyle::Underline);
  documents[1].Append("\tU\r\n");
  // Fixed seeds give the same documents on each run. A failure prints the index, and the seed is
  // that index minus 2: index 3 comes from seed 1.
  for (uint64_t seed = 1; seed <= 30; ++seed) {
    std::mt19937_64 random(seed);
    TRichDocument document;
    for (int piece = 0; piece < 40; ++piece) {
      switch (random() % 5) {
        case 0:
          // The first stop is 0, 15, 30 or 45, always below the second one at 500.
          document.SetTabStops({static_cast<int>(random() % 4 * 15), 500});
          break;
        case 1:
          document.SetStyle(static_cast<TRunStyle>(random() % 3));
          break;
        case 2:
          document.Append("\r\n");
          break;
        default: {
          std::string text;
          for (uint64_t n = random() % 5 + 1; n > 0; --n) {
            // Gives the bytes 20 to FF, leaving out control characters; 7F is turned into a tab so
            // that tabs turn up between other text.
            const char c = static_cast<char>(0x20 + random() % 0xE0);
            text += c == 0x7F ? '\t' : c;
          }
          document.Append(text);
        }
      }
    }
    documents.push_back(document);
  }
  QTextDocument text;
  // All documents go through one QTextDocument, so a load must replace whatever styles and tab
  // stops the one before left. Loading and reading must be given the same dpi for the tab stops to
  // come back as the same numbers.
  for (const qreal dpi : {72.0, 96.0, 120.0}) {
    for (size_t i = 0; i < documents.size(); ++i) {
      LoadRichDocument(documents[i], text, dpi);
      EXPECT_EQ(ReadRichDocument(text, dpi), documents[i]) << i << " at " << dpi;
    }
  }
  // Undo starts at the loaded text.
  LoadRichDocument(documents[1], text, 96);
  // Otherwise the user could undo past the loaded display into an empty or older one.
  EXPECT_EQ(text.availableUndoSteps(), 0);
}

TEST_F(PreFormTest, RealThesauriComeBackThroughThePreview) {
  const std::filesystem::path data = testing::SharedData();
  if (data.empty()) GTEST_SKIP() << "no shared data";
  for (const char* name : {"unesco-small.tab", "stw-small.tab", "loc-tgm-small.tab"}) {
    const std::string base = Path(std::string(name) + "-th");
    {
      TRecordingPrompter quiet;
      // The inner block destroys this object before the main window opens the same file.
      TThesaur th(base, quiet, lists_);
      // The importer gets its linktype numbers from the callback, which counts up from 10. With
      // three names they are 10, 11 and 12, and `next` ends at 13, so the loop below follows all
      // of them.
      int16_t next = 10;
      ASSERT_TRUE(ImportTabbedText(th, (data / "thesauri" / name).string(), quiet,
                                   [&next](const std::string&) { return next++; }));
      th.FormatName = "ALL";
      th.Levels = 2;
      for (int16_t linktype = 10; linktype < next; ++linktype) th.Followed.Add(linktype);
      th.SaveReportFormat();
    }
    main_.OpenThesaurus(base + ".the");
    pre_.FormActivate();
    // Only one format was stored, so it is the entry right after Summary.
    Report()[1]->trigger();  // ALL
    TRichDocument display;
    TRecordingPrompter quiet;
    // Generates the same display again without the window, as the reference for what the edit
    // gives back.
    GenerateDisplay(*main_.Thesaurus(), main_.PrintOptions(), quiet, display);
    // Guards against an import or a format that yields next to nothing, where the comparison below
    // would prove little.
    ASSERT_GT(display.Text().size(), 10000U) << name;
    EXPECT_EQ(pre_.EditedDocument(), display) << name;
    ASSERT_TRUE(pre_.SaveTo(base + ".txt"));
    EXPECT_EQ(BytesOf(base + ".txt"), PlainText(display)) << name;
  }
}

// ---- Saving and printing ---------------------------------------------------------------------

TEST_F(PreFormTest, SavesTheEditedTextAsTextOrRtfByItsName) {
  // Summary is in the menu before the first activation; it is unchecked so that activation does
  // not generate a summary.
  Report()[0]->setChecked(false);
  pre_.FormActivate();
  Report()[2]->trigger();  // F01
  QTextCursor cursor(pre_.PreRichEdit->document());
  cursor.movePosition(QTextCursor::End);
  // Typed after the last line end, so the new text becomes a final line without a line end of its
  // own.
  cursor.insertText(QStringLiteral("Edited \u00E9"));
  const TRichDocument edited = pre_.EditedDocument();
  // Saved text has \r\n line ends and one byte per character, so U+00E9 becomes the byte E9.
  ASSERT_EQ(PlainText(edited), "ANIMALS\r\n\tNT\tCATS\r\n\t\tDOGS\r\nCATS\r\nDOGS\r\nEdited \xE9");

  // Only a .txt extension, in capitals or not, selects plain text; other names are written as RTF.
  const struct {
    const char* name;
    bool text;
  } saves[] = {{"a.txt", true}, {"b.TXT", true}, {"c.rtf", false}, {"noextension", false}};
  for (const auto& save : saves) {
    ASSERT_TRUE(pre_.SaveTo(Path(save.name)));
    EXPECT_EQ(BytesOf(Path(save.name)), save.text ? PlainText(edited) : RtfText(edited))
        << save.name;
  }
  EXPECT_TRUE(TQtPrompter::ShownMessages().empty());

  // A failed save says so and leaves the document as it was.
  TQtPrompter::SetNextAnswer(QMessageBox::Ok);
  EXPECT_FALSE(pre_.SaveTo(Path("missing/a.rtf")));
  // None of the saves above showed a message, so the failure must be the first and only one.
  ASSERT_EQ(TQtPrompter::ShownMessages().size(), 1U);
  EXPECT_EQ(TQtPrompter::ShownMessages()[0].Caption, QStringLiteral("Could not save"));
  EXPECT_EQ(TQtPrompter::ShownMessages()[0].Text, QString());
  EXPECT_EQ(TQtPrompter::ShownMessages()[0].Buttons, QMessageBox::Ok);
  // Saving must not create the missing folder either.
  EXPECT_FALSE(std::filesystem::exists(Path("missing")));
  EXPECT_EQ(pre_.EditedDocument(), edited);

  // Save As asks under its title and filters; a name without extension becomes RTF.
  QString title;
  QStringList filters;
  // The trigger below blocks in the dialog, so this is queued first and runs once the dialog is
  // up.
  QTimer::singleShot(0, pre_.SaveDialog, [&] {
    title = pre_.SaveDialog->windowTitle();
    filters = pre_.SaveDialog->nameFilters();
    pre_.SaveDialog->selectFile(QString::fromStdString(Path("dialog")));
    // accept() is protected in QFileDialog but public in QDialog. The call is virtual, so the file
    // dialog's own version still runs.
    static_cast<QDialog*>(pre_.SaveDialog)->accept();
  });
  Item(pre_, "SaveAs1")->trigger();
  EXPECT_EQ(title, QStringLiteral("Save RTF display as"));
  EXPECT_EQ(filters, (QStringList{"Rich Text Format (*.rtf)", "Text (*.txt)", "All files (*.*)"}));
  EXPECT_EQ(BytesOf(Path("dialog.rtf")), RtfText(edited));
}

TEST_F(PreFormTest, AWordProcessorReadsTheSavedDisplay) {
  Report()[0]->setChecked(false);
  pre_.FormActivate();
  Report()[2]->trigger();
  ASSERT_TRUE(pre_.SaveTo(Path("display.rtf")));
  // `command -v` ends with a non-zero status when the shell cannot find the program.
  if (testing::RunProgram("/bin/sh", {"-c", "command -v soffice"}, dir_).Status != 0)
    GTEST_SKIP() << "LibreOffice (soffice) is not installed; the saved RTF is not converted";
  // The converter runs in the test folder and writes display.txt there, next to its input.
  testing::RunProgram("soffice", {"--headless", "--convert-to", "txt:Text", "display.rtf"}, dir_);
  std::string text = BytesOf(Path("display.txt"));
  std::erase(text, '\r');
  // The comparison starts at the last ANIMALS, so whatever the converter puts before the text does
  // not matter.
  EXPECT_EQ(text.substr(text.rfind("ANIMALS")), "ANIMALS\n\tNT\tCATS\n\t\tDOGS\nCATS\nDOGS\n");
}

// Runs pdftotext on `pdf`; nothing when poppler-utils is not installed.
std::optional<std::string> PdfText(const std::filesystem::path& folder, const std::string& pdf) {
  // The dash makes pdftotext write to its standard output, which is captured in `Out`.
  const testing::TRun run = testing::RunProgram("pdftotext", {pdf, "-"}, folder);
  // 127 is the shells' customary status for a command that was not found.
  if (run.Status == 127) return std::nullopt;
  return run.Out;
}

TEST_F(PreFormTest, PrintsTheDocumentAsAJobNamedThesaurusDisplay) {
  main_.findChild<QAction*>(QStringLiteral("RTFPreview"))->trigger();
  // A printer that writes to a PDF file, so that the printed text can be read back.
  const std::unique_ptr<QPrinter> printer =
      MakeThesaurusPrinter(QString::fromStdString(Path("display.pdf")));
  pre_.PrintDocument(*printer);
  // No display name was set, so the job gets the general one.
  EXPECT_EQ(printer->docName(), QStringLiteral("Thesaurus display"));
  const std::optional<std::string> text = PdfText(dir_, "display.pdf");
  if (!text) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  EXPECT_NE(text->find("ANIMALS"), std::string::npos) << *text;
  EXPECT_NE(text->find("DOGS"), std::string::npos) << *text;
}

TEST_F(PreFormTest, PrintShowsThePrintedPagesFirstAndNamesTheJob) {
  // The name in the print options becomes the name of the print job, checked below.
  main_.PrintOptions().Name = "Animals";
  int pages = 0;
  // The preview dialog is modal and blocks the trigger, so the timer looks for it from inside its
  // event loop.
  QTimer::singleShot(0, &main_, [&] {
    auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(preview, nullptr);
    // The pages are counted while the dialog is still open; the small sample fits on one.
    pages = preview->findChild<QPrintPreviewWidget*>()->pageCount();
    preview->reject();  // nothing is printed
  });
  main_.findChild<QAction*>(QStringLiteral("Print"))->trigger();
  EXPECT_EQ(pages, 1);
  EXPECT_EQ(main_.Printer().docName(), QStringLiteral("Animals"));
  EXPECT_EQ(main_.Printer().resolution(), 1200);
}

}  // namespace
}  // namespace ravo
