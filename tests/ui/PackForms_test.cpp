// Tests of the file maintenance windows: controls, packing with its report, Close's state.
#include <gtest/gtest.h>

#include <QTextDocument>

#include <filesystem>

#include "UiTest.h"
#include "platform/RecordingPrompter.h"
#include "storage/IndexedFile.h"
#include "support/TestFiles.h"
#include "ui/DesignScale.h"
#include "ui/TIDBNewForm.h"

namespace ravo {
namespace {

using testing::Bytes;
using testing::ReadFileBytes;

// Checks the file maintenance window's controls by themselves, then whole packs run through the
// derived form. The fixture writes a small indexed file with one live and one erased key. A test
// hands its path to Pack and compares the path shown, the report text, the file's bytes and the
// state of the Close button. Questions that come up during a pack go through the prompter, so
// their answers are set before Pack is called.
TEST(TIDBForm, HasItsCaptionSizeAndThreeControls) {
  TIDBForm form;
  EXPECT_EQ(form.windowTitle(), QStringLiteral("IDB file maintainance"));
  EXPECT_EQ(form.size(), Scaled(form, QSize(254, 297)));
  EXPECT_FALSE(form.isVisible());
  // The controls are also found by object name, so these names must stay equal to the members'
  // names.
  EXPECT_EQ(form.findChild<QLineEdit*>(QStringLiteral("PathnameEdit")), form.PathnameEdit);
  EXPECT_EQ(form.findChild<QTextEdit*>(QStringLiteral("OutputRichEdit")), form.OutputRichEdit);
  EXPECT_EQ(form.findChild<QPushButton*>(QStringLiteral("CloseButton")), form.CloseButton);
  EXPECT_TRUE(form.PathnameEdit->isReadOnly());
  EXPECT_EQ(form.PathnameEdit->palette().color(QPalette::Base),
            form.palette().color(QPalette::ToolTipBase));
  EXPECT_TRUE(form.OutputRichEdit->isReadOnly());
  EXPECT_EQ(form.OutputRichEdit->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(form.CloseButton->text(), QStringLiteral("Close"));
  EXPECT_TRUE(form.CloseButton->isDefault());

  form.show();
  form.CloseButton->click();
  EXPECT_FALSE(form.isVisible());
}

class TIDBNewFormTest : public TWindowTest {
 protected:
  // A file of two keys: "A" with the data "xyz" and "B" whose data was erased.
  std::string MakeFile() {
    const std::string path = Path("terms.the");
    TRecordingPrompter quiet;
    // The database object is local and is destroyed on return, before a test touches the file.
    TIDB db(path, quiet);
    db.AddKey("A");
    db.WriteData("xyz", 3);
    db.AddKey("B");
    db.WriteData("uv", 2);
    // Erasing B leaves its key in the old file, where the report still counts it; packing is what
    // drops it.
    db.EraseKey("B");
    return path;
  }

  static QString Report(const TIDBForm& form) { return form.OutputRichEdit->toPlainText(); }

  TQtPrompter prompter_;
};

TEST_F(TIDBNewFormTest, PackShowsTheWindowReportsInItAndReplacesTheFile) {
  const std::string path = MakeFile();
  TIDBNewForm form(prompter_);
  // Old text is put in so that the exact line count below also proves that Pack clears the report.
  form.OutputRichEdit->setPlainText(QStringLiteral("the last pack's report"));

  form.Pack(path);

  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(form.PathnameEdit->text(), QString::fromStdString(path));
  const QStringList lines = Report(form).split(QLatin1Char('\n'));
  // Stops before the lines are indexed and prints the whole report on failure. The seventh line is
  // empty because the report ends with a line break.
  ASSERT_EQ(lines.size(), 7) << Report(form).toStdString();
  EXPECT_EQ(lines[0], QStringLiteral("Packing file"));
  EXPECT_EQ(lines[1], QStringLiteral("\tOld file\tNew file"));
  // Old count first, then new: A and the erased B make 2 keys, and only A is carried over.
  EXPECT_EQ(lines[4], QStringLiteral("Keys: \t2\t1"));
  // Only the 3 bytes of "xyz" count; the 2 erased bytes of "uv" appear in neither column.
  EXPECT_EQ(lines[5], QStringLiteral("Actual data bytes: \t3\t3"));
  EXPECT_EQ(lines[6], QString());
  EXPECT_EQ(ReadFileBytes(path).size(), 269u);
  // No backup file may be left behind once the pack has succeeded.
  EXPECT_FALSE(std::filesystem::exists(Path("~.bak")));
  EXPECT_TRUE(TQtPrompter::ShownMessages().empty());
  EXPECT_TRUE(form.CloseButton->isEnabled());

  // The statistics line up at the window's two tab stops, also after the report was cleared.
  const QList<QTextOption::Tab> tabs = form.OutputRichEdit->document()->defaultTextOption().tabs();
  ASSERT_EQ(tabs.size(), 2);
  EXPECT_EQ(tabs[0].position, Scaled(form, 70));
  EXPECT_EQ(tabs[1].position, Scaled(form, 140));
}

TEST_F(TIDBNewFormTest, DamagedFileAsksAndNoKeepsTheOldFile) {
  const std::string path = MakeFile();
  // This copy, with the damage in it, is what the file must still equal at the end.
  Bytes bytes = ReadFileBytes(path);
  bytes[10 + 3] = 0x7F;  // the data pointer of "A", the root block's first key, far past the end
  testing::WriteFileBytes(path, bytes);
  TIDBNewForm form(prompter_);

  TQtPrompter::SetNextAnswer(QMessageBox::No);
  form.Pack(path);

  // Error lines in the report start with a percent sign.
  EXPECT_TRUE(Report(form).contains(QStringLiteral("%Pointer past end of file: ")));
  ASSERT_EQ(TQtPrompter::ShownMessages().size(), 1u);
  const auto& question = TQtPrompter::ShownMessages().back();
  EXPECT_EQ(question.Text,
            QStringLiteral("One or more errors were found in the old file. Proceed anyway?"));
  EXPECT_EQ(question.Icon, QMessageBox::Question);
  EXPECT_EQ(question.Buttons, QMessageBox::Yes | QMessageBox::No);
  // Answering No must leave the file byte for byte as it was, damage included.
  EXPECT_EQ(ReadFileBytes(path), bytes);
  EXPECT_FALSE(std::filesystem::exists(Path("~.bak")));
  // A pack that ran and was declined lets the user close the window, unlike one that could not
  // start.
  EXPECT_TRUE(form.CloseButton->isEnabled());
}

TEST_F(TIDBNewFormTest, APackThatCannotStartLeavesOnlyItsLineAndCloseDisabled) {
  const struct {
    std::string path;
    QString line;
  } cases[] = {
      {"", QStringLiteral("%No input file specified.\n")},
      {Path("missing.the"), QStringLiteral("%Cannot open file ") +
                                QString::fromStdString(Path("missing.the")) +
                                QStringLiteral(".\n")},
  };
  // Both cases use one form, so the second exact comparison also shows that the first error line
  // was cleared.
  TIDBNewForm form(prompter_);
  for (const auto& c : cases) {
    form.Pack(c.path);
    EXPECT_EQ(Report(form), c.line);
    EXPECT_FALSE(form.CloseButton->isEnabled());
  }
  // The failed open must not create the file it was looking for.
  EXPECT_FALSE(std::filesystem::exists(Path("missing.the")));
}

// Paths are file-system names (UTF-8), not thesaurus text: the edit and the report show them as
// the file manager does, and the pack works in such a folder.
TEST_F(TIDBNewFormTest, PathsShowTheirCharactersAsFileNames) {
  const QString folder = QStringLiteral("caf\u00E9 \u03A9");
  // toStdString() gives UTF-8, the encoding in which this program passes its paths around.
  std::filesystem::create_directories(Path(folder.toStdString()));
  const std::string packed = Path((folder + QStringLiteral("/terms.the")).toStdString());
  // MakeFile() has returned, and its database object is gone, before the file is moved into the
  // folder.
  std::filesystem::rename(MakeFile(), packed);
  const std::string missing = Path((folder + QStringLiteral("/\u00E9t\u00E9.the")).toStdString());
  TIDBNewForm form(prompter_);

  form.Pack(missing);
  EXPECT_EQ(form.PathnameEdit->text(), QString::fromUtf8(missing));
  EXPECT_EQ(Report(form), QStringLiteral("%Cannot open file ") + QString::fromUtf8(missing) +
                              QStringLiteral(".\n"));

  // The same form is used after a failed pack, so the error must not keep the next one from
  // running.
  form.Pack(packed);
  EXPECT_EQ(form.PathnameEdit->text(), QString::fromUtf8(packed));
  EXPECT_TRUE(Report(form).startsWith(QStringLiteral("Packing file\n")));
  // The same size as packing this content in the plain folder gives: the path has no effect on the
  // result.
  EXPECT_EQ(ReadFileBytes(packed).size(), 269u);
}

}  // namespace
}  // namespace ravo
