// Tests of the ancillary lists window: list files loaded, memos as the lists, upper case.
#include "ui/TAncForm.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>

#include <filesystem>

#include "support/TestFiles.h"
#include "ui/DesignScale.h"

namespace ravo {
namespace {

using Strings = std::vector<std::string>;

// Runs in a working folder of its own holding the two list files.
class TAncFormTest : public testing::ScratchDir {
 protected:
  // The base SetUp has to run first, because dir_ is used right after it. Both files must exist
  // before a test builds a TAncForm, since the form is given no path and fills the lists while it
  // is being constructed.
  void SetUp() override {
    ScratchDir::SetUp();
    // The working folder belongs to the whole process, so the old one is kept for TearDown;
    // without that, later tests would start in this test's folder.
    saved_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    // The two files differ on purpose: this one has CR LF line ends, a blank line and one word in
    // two cases, while the other has a bare LF and no final line end.
    testing::WriteFileBytes(dir_ / "stoplist.txt", testing::FromString("OF\r\nthe\r\n\r\nTHE\r\n"));
    testing::WriteFileBytes(dir_ / "suffixes.txt", testing::FromString("ING\nS"));
  }
  void TearDown() override {
    // Leaves dir_ before the base class tears down, so that the scratch folder is no longer the
    // process's current one by then.
    std::filesystem::current_path(saved_);
    ScratchDir::TearDown();
  }

  // sendEvent delivers straight to the widget and returns after it has been handled, so a test can
  // check the text at once without running an event loop.
  static void Type(QWidget& widget, Qt::Key key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(&widget, &press);
    QCoreApplication::sendEvent(&widget, &release);
  }

  std::filesystem::path saved_;
  // Both lists start with a marker entry, so a load that left them alone would show up as OLD.
  TAncillaryLists lists_{{"OLD"}, {"OLD"}};
};

TEST_F(TAncFormTest, IsACentredWindowWithTwoLabelledMemos) {
  TAncForm form(lists_);
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Ravo32 Ancillary Lists"));
  EXPECT_EQ(form.size(), Scaled(form, QSize(398, 160)));
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // manhattanLength adds the horizontal and vertical distances, so the centres may differ by 2
  // pixels in all, for example one each way from integer halving.
  EXPECT_LE((form.geometry().center() - screen.center()).manhattanLength(), 2);
  EXPECT_FALSE(form.isVisible());

  QStringList labels;
  for (const QLabel* label : form.findChildren<QLabel*>()) labels.append(label->text());
  EXPECT_EQ(labels, (QStringList{QStringLiteral("Stoplist:"), QStringLiteral("Suffixes:")}));
  for (QPlainTextEdit* memo : {form.StopMemo, form.SuffMemo}) {
    EXPECT_EQ(memo->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  }
  EXPECT_EQ(form.findChild<QPlainTextEdit*>(QStringLiteral("StopMemo")), form.StopMemo);
  EXPECT_EQ(form.findChild<QPlainTextEdit*>(QStringLiteral("SuffMemo")), form.SuffMemo);
  form.show();
  EXPECT_LT(form.StopMemo->geometry().right(), form.SuffMemo->geometry().left());
}

TEST_F(TAncFormTest, LoadsBothFilesAsTheyStandAndTheMemoLinesAreTheLists) {
  TAncForm form(lists_);
  // The blank third line stays as an empty entry, and "the" and "THE" both stay: loading neither
  // drops, merges nor capitalises anything.
  EXPECT_EQ(lists_.StopList, (Strings{"OF", "the", "", "THE"}));
  EXPECT_EQ(lists_.SuffixList, (Strings{"ING", "S"}));
  EXPECT_EQ(form.StopMemo->toPlainText(), QStringLiteral("OF\nthe\n\nTHE"));
  EXPECT_EQ(form.SuffMemo->toPlainText(), QStringLiteral("ING\nS"));

  // Edits change the lists at once; a final line end adds no entry.
  form.SuffMemo->setPlainText(QStringLiteral("ED\nES\n"));
  // The memo holds three lines here, the last one empty, yet the list has two entries.
  EXPECT_EQ(lists_.SuffixList, (Strings{"ED", "ES"}));
  form.StopMemo->setPlainText(QStringLiteral("CAF\u00C9"));
  // The memo holds Unicode while the list holds one byte per character, so U+00C9 arrives as the
  // single byte C9.
  EXPECT_EQ(lists_.StopList, (Strings{"CAF\xC9"}));
  form.StopMemo->clear();
  // An empty memo gives an empty list, not a list with one empty entry.
  EXPECT_EQ(lists_.StopList, Strings{});
}

TEST_F(TAncFormTest, TypedLettersBecomeCapitalsInBothMemos) {
  TAncForm form(lists_);
  form.show();
  for (QPlainTextEdit* memo : {form.StopMemo, form.SuffMemo}) {
    memo->clear();
    memo->setFocus();
    // Letters are capitalised as they are typed; text loaded from a file keeps its case, as the
    // test above shows with "the".
    Type(*memo, Qt::Key_A, QStringLiteral("a"));
    Type(*memo, Qt::Key_Z, QStringLiteral("Z"));
    Type(*memo, Qt::Key_Eacute, QStringLiteral("\u00E9"));
    Type(*memo, Qt::Key_5, QStringLiteral("5"));
    Type(*memo, Qt::Key_Return, QStringLiteral("\r"));
    Type(*memo, Qt::Key_Q, QStringLiteral("q"));
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("AZ\u00E95\nQ"));
  }
  // The literal is split after \xE9 because a hex escape takes in every hex digit that follows, so
  // the 5 would otherwise become part of it.
  EXPECT_EQ(lists_.StopList, (Strings{"AZ\xE9"
                                      "5",
                                      "Q"}));
  EXPECT_EQ(lists_.SuffixList, (Strings{"AZ\xE9"
                                        "5",
                                        "Q"}));
}

}  // namespace
}  // namespace ravo
