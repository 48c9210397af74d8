// Tests of TQtPrompter through its test seam: the boxes as set up, answers, input, progress,
// cursor.
#include "ui/QtPrompter.h"

#include <gtest/gtest.h>

#include <QApplication>

#include "UiTest.h"
#include "ui/TTheProForm.h"

namespace ravo {
namespace {

using Box = QMessageBox;

// Runs a TQtPrompter with nobody at the screen: a test queues an answer or input in the prompter's
// static test state, calls the prompter, then reads back the record of what the box held. The
// queue has to be filled before the call, because a box without a usable answer is reported to the
// unanswered handler and returns a fallback. The progress tests drive a real window handed over by
// pointer, and the cursor test reads the application's override cursor.
class TQtPrompterTest : public TUiTest {
 protected:
  TQtPrompter prompter;
};

TEST_F(TQtPrompterTest, MessageKindsAndButtonsGiveTheirIconButtonsAndAnswer) {
  const struct {
    TMsgKind kind;
    TMsgButtons buttons;
    Box::Icon icon;
    Box::StandardButtons shownButtons;
    Box::StandardButton defaultButton;
    Box::StandardButton clicked;
    TMsgAnswer answer;
  } cases[] = {
      {TMsgKind::Error, TMsgButtons::OK, Box::Critical, Box::Ok, Box::Ok, Box::Ok, TMsgAnswer::OK},
      {TMsgKind::Warning, TMsgButtons::OKCancel, Box::Warning, Box::Ok | Box::Cancel, Box::Ok,
       Box::Cancel, TMsgAnswer::Cancel},
      {TMsgKind::Information, TMsgButtons::OKCancel, Box::Information, Box::Ok | Box::Cancel,
       Box::Ok, Box::Ok, TMsgAnswer::OK},
      {TMsgKind::Confirmation, TMsgButtons::YesNo, Box::Question, Box::Yes | Box::No, Box::Yes,
       Box::Yes, TMsgAnswer::Yes},
      {TMsgKind::Confirmation, TMsgButtons::YesNo, Box::Question, Box::Yes | Box::No, Box::Yes,
       Box::No, TMsgAnswer::No},
  };
  for (const auto& c : cases) {
    // The queue and the record are static and outlive each pass; without the reset the count below
    // would be 2 on the second row.
    TQtPrompter::ResetTestState();
    TQtPrompter::SetNextAnswer(c.clicked);
    EXPECT_EQ(prompter.Message(c.kind, "Caption", "Text", c.buttons), c.answer);
    ASSERT_EQ(TQtPrompter::ShownMessages().size(), 1u);
    const auto& shown = TQtPrompter::ShownMessages().back();
    EXPECT_EQ(shown.Icon, c.icon);
    EXPECT_EQ(shown.Buttons, c.shownButtons);
    EXPECT_EQ(shown.DefaultButton, c.defaultButton);
  }
}

TEST_F(TQtPrompterTest, MessageTextsCrossTheCp1252Bridge) {
  TQtPrompter::SetNextAnswer(Box::Ok);
  // In cp1252 byte E9 is U+00E9 and byte 80 is the euro sign, so a Latin-1 conversion would pass
  // the caption but fail the text.
  prompter.Message(TMsgKind::Information, "Caf\xE9", "Cost \x80 5 for <B>", TMsgButtons::OK);
  const auto& shown = TQtPrompter::ShownMessages().back();
  EXPECT_EQ(shown.Caption, QStringLiteral("Caf\u00E9"));
  EXPECT_EQ(shown.Text, QStringLiteral("Cost \u20AC 5 for <B>"));
}

TEST_F(TQtPrompterTest, InputQueryAnswersThroughTheBridgeOrIsCancelled) {
  std::string value = "OLD\xC9";
  // U+4E2D has no cp1252 byte and comes back as a question mark, while the other two become the
  // single bytes C9 and 80.
  TQtPrompter::SetNextInput(QStringLiteral("CAF\u00C9 \u20AC \u4E2D"));
  EXPECT_TRUE(prompter.InputQuery("Seek term", "Term", value));
  EXPECT_EQ(value, "CAF\xC9 \x80 ?");
  const auto& shown = TQtPrompter::ShownInputs().back();
  EXPECT_EQ(shown.Caption, QStringLiteral("Seek term"));
  EXPECT_EQ(shown.Prompt, QStringLiteral("Term"));
  EXPECT_EQ(shown.Value, QStringLiteral("OLD\u00C9"));

  // A queued nullopt stands for Cancel: InputQuery returns false and leaves the value of the first
  // call, and InputBox returns its default.
  TQtPrompter::SetNextInput(std::nullopt);
  EXPECT_FALSE(prompter.InputQuery("Seek term", "Term", value));
  EXPECT_EQ(value, "CAF\xC9 \x80 ?");
  TQtPrompter::SetNextInput(std::nullopt);
  EXPECT_EQ(prompter.InputBox("Seek term", "Term", "DEFAULT"), "DEFAULT");
}

TEST_F(TQtPrompterTest, UnansweredOrWronglyAnsweredBoxesFailInsteadOfWaiting) {
  std::vector<QString> reported;
  // The handler writes to a local vector by reference, so it must not be called once this test has
  // returned.
  TQtPrompter::SetUnansweredHandler([&](const QString& what) { reported.push_back(what); });
  EXPECT_EQ(prompter.Message(TMsgKind::Error, "", "one", TMsgButtons::OK), TMsgAnswer::OK);
  EXPECT_EQ(prompter.Message(TMsgKind::Warning, "", "two", TMsgButtons::OKCancel),
            TMsgAnswer::Cancel);
  TQtPrompter::SetNextAnswer(Box::Yes);  // not offered by an OK and Cancel box
  EXPECT_EQ(prompter.Message(TMsgKind::Warning, "", "three", TMsgButtons::OKCancel),
            TMsgAnswer::Cancel);
  // Box four offers Yes, so it would return Yes if box three had left the refused answer in the
  // queue; No shows that it was used up.
  EXPECT_EQ(prompter.Message(TMsgKind::Confirmation, "", "four", TMsgButtons::YesNo),
            TMsgAnswer::No);
  std::string value = "KEPT";
  EXPECT_FALSE(prompter.InputQuery("", "five", value));
  EXPECT_EQ(value, "KEPT");
  FailTestOnUnansweredBox();

  // One report for each of the five calls, in call order: index 2 is the refused answer, index 4
  // the input.
  ASSERT_EQ(reported.size(), 5u);
  EXPECT_TRUE(reported[2].startsWith(QStringLiteral("queued answer not offered")))
      << reported[2].toStdString();
  EXPECT_TRUE(reported[4].endsWith(QStringLiteral("five")));
}

TEST_F(TQtPrompterTest, ProgressDrivesTheProgressWindow) {
  TTheProForm window;
  prompter.SetProgressWindow(&window);
  prompter.ShowProgress(27);
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(window.ProgressBar1->maximum(), 27);
  EXPECT_EQ(window.ProgressBar1->value(), 0);

  // Positions are held within 0 and the maximum. The row with -1 comes while the bar stands at 27,
  // so the bar must really move back to 0 and not just ignore the value.
  const struct {
    int position;
    int shown;
  } positions[] = {{5, 5}, {27, 27}, {30, 27}, {-1, 0}};
  for (const auto& p : positions) {
    prompter.SetProgress(p.position);
    EXPECT_EQ(window.ProgressBar1->value(), p.shown) << "position " << p.position;
  }

  prompter.HideProgress();
  EXPECT_FALSE(window.isVisible());
  prompter.ShowProgress(3);  // a second run starts from the beginning
  EXPECT_EQ(window.ProgressBar1->value(), 0);
  prompter.HideProgress();
}

TEST_F(TQtPrompterTest, ProgressWithoutAWindowIsAProgrammingError) {
  // The fixture gives its prompter no window, so the three calls must throw rather than use a null
  // pointer.
  EXPECT_THROW(prompter.ShowProgress(10), std::logic_error);
  EXPECT_THROW(prompter.SetProgress(1), std::logic_error);
  EXPECT_THROW(prompter.HideProgress(), std::logic_error);
}

TEST_F(TQtPrompterTest, BusyCursorIsRestoredAlsoWhenAnExceptionLeavesTheScope) {
  try {
    // Declared inside the try block, so that unwinding destroys it before the check after the
    // catch.
    TBusyScope busy(prompter);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    throw std::runtime_error("File read error");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
}  // namespace ravo
