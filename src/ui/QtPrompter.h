// TQtPrompter: the desktop program's TPrompter, with message boxes, input boxes and TTheProForm.
#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Prompter.h"

namespace ravo {

class TTheProForm;

// Every text crosses the cp1252 bridge on its way to the screen and back. Boxes are modal over the
// active window; the progress window is the one given with SetProgressWindow.
class TQtPrompter : public TPrompter {
 public:
  TQtPrompter() = default;

  // The window ShowProgress, SetProgress and HideProgress drive; not owned. REQUIRES: set before
  // the first of those calls (they throw std::logic_error otherwise).
  void SetProgressWindow(TTheProForm* window) { progress_ = window; }

  // Error, warning, information and confirmation become the critical, warning, information and
  // question icons; the first button is the default one. A CR in the text is a line break.
  TMsgAnswer Message(TMsgKind kind, const std::string& caption, const std::string& text,
                     TMsgButtons buttons) override;
  // The same box for a text that may hold characters the code page cannot hold.
  TMsgAnswer UnicodeMessage(TMsgKind kind, const QString& caption, const QString& text,
                            TMsgButtons buttons);
  bool InputQuery(const std::string& caption, const std::string& prompt,
                  std::string& value) override;
  // The progress window is painted at each call without running the event loop, so that no other
  // event is handled in the middle of the operation; a position beyond the range is clamped.
  void ShowProgress(int maximum) override;
  void SetProgress(int position) override;
  void HideProgress() override;
  // On the bar, until the window is shown again.
  void SetProgressText(const std::string& text) override;
  void BeginBusy() override;
  void EndBusy() override;
  void Beep() override;

  // Test seam. A queued answer is used instead of showing the next box or input dialog; every box
  // and input dialog is recorded as it was set up, whether shown or not.
  struct TShownMessage {
    QMessageBox::Icon Icon;
    QString Caption;
    QString Text;
    QMessageBox::StandardButtons Buttons;
    QMessageBox::StandardButton DefaultButton;
  };
  struct TShownInput {
    QString Caption;
    QString Prompt;
    QString Value;  // the text the edit started with
  };
  static void SetNextAnswer(QMessageBox::StandardButton button);
  static void SetNextInput(std::optional<QString> text);  // nullopt: the dialog is cancelled
  static const std::vector<TShownMessage>& ShownMessages();
  static const std::vector<TShownInput>& ShownInputs();
  static bool AllAnswersUsed();
  // Clears the queues and the records (not the handler below).
  static void ResetTestState();
  // Once set, a box or dialog with no queued answer, or with an answer it does not offer, is not
  // shown: the handler is told what happened and the box's escape answer (OK, Cancel or No; a
  // cancelled dialog) is returned, so that a test fails instead of waiting for a click.
  static void SetUnansweredHandler(std::function<void(const QString& what)> handler);

 private:
  TTheProForm& ProgressWindow() const;

  TTheProForm* progress_ = nullptr;
};

}  // namespace ravo
