// Tests of the term entry dialog and the reference/note dialog as windows: layout, upper-case
// input, selection on showing and the results of their buttons.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QShowEvent>

#include <limits>

#include "UiTest.h"
#include "thesaurus/WordLists.h"
#include "ui/DesignScale.h"
#include "ui/TTheTermForm.h"
#include "ui/Travoform.h"
#include "ui/Tthelinform.h"

namespace ravo {
namespace {

// Sends one key press per UTF-16 unit straight to the widget, so the window needs neither focus
// nor to be visible. The key code is left unknown because the edit takes the character from the
// event's text.
void Type(QWidget& widget, const QString& text) {
  for (const QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(&widget, &press);
  }
}

class TermFormTest : public TUiTest {
 protected:
  TTheTermForm form;
};

TEST_F(TermFormTest, IsABoldUpperCaseEditWithOKAndCancel) {
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Ravo32 add term"));
  EXPECT_EQ(form.size(), Scaled(form, QSize(326, 80)));
  EXPECT_EQ(form.TermEdit->width(), Scaled(form, QRect(6, 8, 313, 21)).width());
  EXPECT_TRUE(form.TermEdit->font().bold());
  EXPECT_TRUE(form.OKButton->isDefault());
  EXPECT_EQ(form.OKButton->text(), QStringLiteral("OK"));
  EXPECT_EQ(form.CancelButton->text(), QStringLiteral("Cancel"));
}

TEST_F(TermFormTest, LettersTypedOrSetBecomeCapitalsOfTheCodePage) {
  Type(*form.TermEdit, QStringLiteral("caf\u00E9 \u0153uvre \u00DF 5+x \u4E2D"));
  // The CJK character stays as typed: the code page cannot hold it, the bridge turns it to "?".
  EXPECT_EQ(form.TermEdit->text(), QStringLiteral("CAF\u00C9 \u0152UVRE \u00DF 5+X \u4E2D"));
  EXPECT_EQ(form.Term(), "CAF\xC9 \x8CUVRE \xDF 5+X ?");

  // Byte 0xFF has its capital at 0x9F, not 0x20 lower as 0xE9 has at 0xC9, so subtracting a fixed
  // distance would give a wrong letter.
  form.SetTerm("lives \xFF");
  EXPECT_EQ(form.Term(), "LIVES \x9F");
  // The length is passed because a string built from the bare literal would already stop at the
  // zero byte and test nothing.
  form.SetTerm(std::string("CAT\0", 4));  // text controls end at a zero byte
  EXPECT_EQ(form.Term(), "CAT");
}

TEST_F(TermFormTest, EveryShowingSelectsTheWholeText) {
  for (const char* term : {"CATS", "DOGS AND WOLVES"}) {
    form.SetTerm(term);
    // Setting the cursor drops any selection, so the one found afterwards must come from show().
    // The second term repeats this on a form that was shown before.
    form.TermEdit->setCursorPosition(1);
    form.show();
    EXPECT_EQ(form.TermEdit->selectedText(), QString::fromLatin1(term));
    form.hide();
  }
}

TEST_F(TermFormTest, OKAcceptsWhileCancelAndClosingReject) {
  const struct {
    const char* how;
    std::function<void()> end;
    QDialog::DialogCode result;
  } cases[] = {
      {"OK", [&] { form.OKButton->click(); }, QDialog::Accepted},
      {"Cancel", [&] { form.CancelButton->click(); }, QDialog::Rejected},
      {"close", [&] { form.close(); }, QDialog::Rejected},
  };
  for (const auto& c : cases) {
    // open() returns at once, unlike exec(), so the test can press the button itself. Since OK
    // goes first, the Cancel round has to replace an Accepted result.
    form.open();
    c.end();
    EXPECT_EQ(form.result(), c.result) << c.how;
    EXPECT_FALSE(form.isVisible()) << c.how;
  }
}

TEST(TthelinformLayout, HoldsTheHeadingTheLinktypeAndTheReference) {
  // The main window here has no thesaurus open; it serves only to build the form.
  TRavoWindows windows;
  TQtPrompter prompter;
  TAncillaryLists lists;
  Travoform main(windows, prompter, lists);
  Tthelinform form(main);
  EXPECT_EQ(form.size(), Scaled(form, QSize(435, 137)));
  EXPECT_EQ(form.Term1Edit->toolTip(), QStringLiteral("Heading term"));
  EXPECT_TRUE(form.Term1Edit->font().bold());
  EXPECT_TRUE(HasUpperCaseInput(*form.Term1Edit));
  EXPECT_EQ(form.Term2Edit->maxLength(), 240);
  // The spin box spans the whole signed 16-bit range, -32768 to 32767, negative values included.
  EXPECT_EQ(form.LinktypeSpinEdit->minimum(), std::numeric_limits<int16_t>::min());
  EXPECT_EQ(form.LinktypeSpinEdit->maximum(), std::numeric_limits<int16_t>::max());
  EXPECT_TRUE(form.OKButton->isDefault());
  form.open();
  form.CancelButton->click();
  EXPECT_EQ(form.result(), QDialog::Rejected);
  EXPECT_FALSE(form.isVisible());
}

}  // namespace
}  // namespace ravo
