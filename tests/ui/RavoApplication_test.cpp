// Tests of the general error report: an exception a command leaves is shown, then the program goes
// on.
#include "ui/RavoApplication.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QPushButton>

#include <stdexcept>

#include "UiTest.h"

namespace ravo {
namespace {

// Checks that an exception leaving a guarded command or an event handler ends in a critical box
// with its text, and that the next click or event still runs. Each test queues two answers first,
// since it provokes two failures and each opens a box.
class TRavoApplicationTest : public TUiTest {
 protected:
  void ExpectReported(std::size_t count, const QString& text) {
    ASSERT_EQ(TQtPrompter::ShownMessages().size(), count);
    const auto& shown = TQtPrompter::ShownMessages().back();
    EXPECT_EQ(shown.Icon, QMessageBox::Critical);
    EXPECT_EQ(shown.Caption, QStringLiteral("Ravo32"));
    EXPECT_EQ(shown.Text, text);
    EXPECT_EQ(shown.Buttons, QMessageBox::Ok);
  }
};

// A button clicks when Space is released, so the press alone would only leave it down.
void PressSpace(QWidget& widget) {
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
  QApplication::sendEvent(&widget, &press);
  QApplication::sendEvent(&widget, &release);
}

TEST_F(TRavoApplicationTest, GuardedCommandReportsItsExceptionAndTheButtonGoesOn) {
  QPushButton button(QStringLiteral("&Link"));
  int clicks = 0;
  // Guarded handles the exception within the slot, so it does not travel through Qt's signal code.
  QObject::connect(&button, &QPushButton::clicked, Guarded([&] {
    ++clicks;
    throw std::runtime_error("Term CAF\xC9 is damaged");
  }));
  TQtPrompter::SetNextAnswer(QMessageBox::Ok);
  TQtPrompter::SetNextAnswer(QMessageBox::Ok);

  PressSpace(button);
  PressSpace(button);

  EXPECT_EQ(clicks, 2);
  ExpectReported(2, QStringLiteral("Term CAF\u00C9 is damaged"));
  EXPECT_FALSE(button.isDown());
}

// Stands for a window whose handler of a posted message fails.
class TThrowingReceiver : public QObject {
 public:
  int Received = 0;
  bool event(QEvent* e) override {
    if (e->type() != QEvent::User) return QObject::event(e);
    ++Received;
    throw std::runtime_error("File read error");
  }
};

TEST_F(TRavoApplicationTest, ExceptionLeftByAnEventHandlerIsReportedAndLaterEventsRun) {
  TThrowingReceiver receiver;
  TQtPrompter::SetNextAnswer(QMessageBox::Ok);
  TQtPrompter::SetNextAnswer(QMessageBox::Ok);
  // The event queue takes ownership of both events, so the test does not delete them.
  QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
  QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));

  // Both events are pending already, so this one call must get past the first exception to deliver
  // the second; otherwise Received would stay at 1.
  QCoreApplication::sendPostedEvents(&receiver);

  EXPECT_EQ(receiver.Received, 2);
  ExpectReported(2, QStringLiteral("File read error"));
}

}  // namespace
}  // namespace ravo
