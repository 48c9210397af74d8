// TQtPrompter: QMessageBox, QInputDialog, the progress window and the override cursor.
#include "ui/QtPrompter.h"

#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <deque>
#include <stdexcept>
#include <utility>

#include "ui/TTheProForm.h"
#include "ui/WidgetText.h"

namespace ravo {

namespace {

// Shows the core's messages, questions and progress with Qt widgets, turning cp1252 text into
// QString on the way in and the typed answer back on the way out. Each box or input dialog is set
// up in full, recorded, and then answered from a queue, by the handler's refusal, or by really
// being shown. Queues, records and handler are one state shared by every TQtPrompter, which is why
// the test functions are static. The progress calls use none of it and drive the window set
// beforehand.
struct TTestSeam {
  // Answers are used in the order they were queued. Boxes and input dialogs have separate queues,
  // so the order between the two kinds is not checked.
  std::deque<QMessageBox::StandardButton> answers;
  std::deque<std::optional<QString>> inputs;
  std::vector<TQtPrompter::TShownMessage> shownMessages;
  std::vector<TQtPrompter::TShownInput> shownInputs;
  std::function<void(const QString&)> unanswered;
};

// Built at first use and kept until the program ends, so a test may queue answers before any
// prompter exists.
TTestSeam& Seam() {
  static TTestSeam seam;
  return seam;
}

QMessageBox::Icon IconOf(TMsgKind kind) {
  switch (kind) {
    case TMsgKind::Error:
      return QMessageBox::Critical;
    case TMsgKind::Warning:
      return QMessageBox::Warning;
    case TMsgKind::Information:
      return QMessageBox::Information;
    case TMsgKind::Confirmation:
      return QMessageBox::Question;
  }
  return QMessageBox::NoIcon;
}

QMessageBox::StandardButton FirstButtonOf(TMsgButtons buttons) {
  return buttons == TMsgButtons::YesNo ? QMessageBox::Yes : QMessageBox::Ok;
}

QMessageBox::StandardButtons ButtonsOf(TMsgButtons buttons) {
  switch (buttons) {
    case TMsgButtons::OK:
      return QMessageBox::Ok;
    case TMsgButtons::OKCancel:
      return QMessageBox::Ok | QMessageBox::Cancel;
    case TMsgButtons::YesNo:
      return QMessageBox::Yes | QMessageBox::No;
  }
  return QMessageBox::Ok;
}

// What closing the box without a button means: its last button.
TMsgAnswer EscapeAnswerOf(TMsgButtons buttons) {
  switch (buttons) {
    case TMsgButtons::OK:
      return TMsgAnswer::OK;
    case TMsgButtons::OKCancel:
      return TMsgAnswer::Cancel;
    case TMsgButtons::YesNo:
      return TMsgAnswer::No;
  }
  return TMsgAnswer::OK;
}

// NoButton lands in the default case. It comes from ScriptedAnswer, or from a box whose loop ended
// without a click, as when a termination signal ends the loops: an OK/Cancel box then counts as
// cancelled.
TMsgAnswer AnswerOf(QMessageBox::StandardButton chosen, TMsgButtons buttons) {
  switch (chosen) {
    case QMessageBox::Ok:
      return TMsgAnswer::OK;
    case QMessageBox::Cancel:
      return TMsgAnswer::Cancel;
    case QMessageBox::Yes:
      return TMsgAnswer::Yes;
    case QMessageBox::No:
      return TMsgAnswer::No;
    default:
      return EscapeAnswerOf(buttons);
  }
}

// The button a test queued for this box, or NoButton (after telling the handler) when there is
// none or the box does not offer it; nullopt when the box is to be shown.
std::optional<QMessageBox::StandardButton> ScriptedAnswer(const QMessageBox& box) {
  TTestSeam& seam = Seam();
  if (seam.answers.empty()) {
    // An empty queue with no handler is the one case in which the box is really shown.
    if (!seam.unanswered) return std::nullopt;
    seam.unanswered(QStringLiteral("message box without a queued answer: ") + box.text());
    return QMessageBox::NoButton;
  }
  const QMessageBox::StandardButton chosen = seam.answers.front();
  // Taken off the queue before it is checked, so that an answer that does not fit is not left for
  // the next box. A queued Yes for an OK/Cancel box is used up, and the caller gets Cancel.
  seam.answers.pop_front();
  if (box.standardButtons().testFlag(chosen)) return chosen;
  if (seam.unanswered) {
    seam.unanswered(QStringLiteral("queued answer not offered by the message box: ") + box.text());
  }
  return QMessageBox::NoButton;
}

}  // namespace

TMsgAnswer TQtPrompter::Message(TMsgKind kind, const std::string& caption, const std::string& text,
                                TMsgButtons buttons) {
  // A label breaks lines at LF only.
  QString lines = FromCp1252(text);
  // CR LF pairs go first: replacing single CRs first would turn each pair into two line breaks.
  lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
  return UnicodeMessage(kind, FromCp1252(caption), lines, buttons);
}

TMsgAnswer TQtPrompter::UnicodeMessage(TMsgKind kind, const QString& caption, const QString& text,
                                       TMsgButtons buttons) {
  QMessageBox box(IconOf(kind), caption, text, ButtonsOf(buttons), QApplication::activeWindow());
  box.setTextFormat(Qt::PlainText);  // a term such as "<B>" is not markup
  box.setDefaultButton(FirstButtonOf(buttons));
  // Recorded before the answer is sought, and read back from the box itself, so the record holds
  // what the box would show.
  Seam().shownMessages.push_back({box.icon(), box.windowTitle(), box.text(), box.standardButtons(),
                                  box.standardButton(box.defaultButton())});

  std::optional<QMessageBox::StandardButton> chosen = ScriptedAnswer(box);
  if (!chosen) {
    box.exec();
    // Without a clicked button this gives NoButton, which AnswerOf turns into the escape answer.
    chosen = box.standardButton(box.clickedButton());
  }
  return AnswerOf(*chosen, buttons);
}

bool TQtPrompter::InputQuery(const std::string& caption, const std::string& prompt,
                             std::string& value) {
  QInputDialog dialog(QApplication::activeWindow());
  dialog.setInputMode(QInputDialog::TextInput);
  dialog.setWindowTitle(FromCp1252(caption));
  dialog.setLabelText(FromCp1252(prompt));
  // QInputDialog has no setter for its label's text format, so the label is looked up among the
  // children once setLabelText has made it.
  if (auto* label = dialog.findChild<QLabel*>()) label->setTextFormat(Qt::PlainText);
  dialog.setTextValue(FromCp1252(value));
  TTestSeam& seam = Seam();
  seam.shownInputs.push_back({dialog.windowTitle(), dialog.labelText(), dialog.textValue()});

  std::optional<QString> answer;
  if (!seam.inputs.empty()) {
    // A queued nullopt leaves `answer` empty, just as a cancelled dialog does.
    answer = std::move(seam.inputs.front());
    seam.inputs.pop_front();
  } else if (seam.unanswered) {
    seam.unanswered(QStringLiteral("input dialog without a queued answer: ") + dialog.labelText());
  } else if (dialog.exec() == QDialog::Accepted) {
    answer = dialog.textValue();
  }
  // On cancel `value` keeps what the caller put there. An empty text that was accepted is still an
  // answer: it returns true and empties `value`.
  if (!answer) return false;
  value = ToCp1252(*answer);
  return true;
}

TTheProForm& TQtPrompter::ProgressWindow() const {
  if (!progress_) throw std::logic_error("TQtPrompter: no progress window set");
  return *progress_;
}

void TQtPrompter::ShowProgress(int maximum) {
  TTheProForm& window = ProgressWindow();
  // A maximum of 0 makes the range 0 to 0, which Qt draws as a busy indicator without a
  // percentage.
  window.ProgressBar1->setRange(0, maximum);
  window.ProgressBar1->setValue(0);
  // Hides the text an earlier operation may have left on the bar.
  window.ProgressBar1->setTextVisible(false);
  window.show();  // always on top, so never behind the window that started the operation
  window.repaint();
}

void TQtPrompter::SetProgress(int position) {
  QProgressBar* bar = ProgressWindow().ProgressBar1;
  // QProgressBar ignores a value outside its range, so without the clamp the bar would stay where
  // it was: 120 in a range of 0 to 100 is shown as 100.
  bar->setValue(std::clamp(position, bar->minimum(), bar->maximum()));
  bar->repaint();
}

void TQtPrompter::SetProgressText(const std::string& text) {
  QProgressBar* bar = ProgressWindow().ProgressBar1;
  QString format = FromCp1252(text);
  bar->setFormat(format.replace(u'%', QStringLiteral("%%")));  // the bar's own codes start with %
  bar->setTextVisible(true);
  bar->repaint();
}

void TQtPrompter::HideProgress() {
  ProgressWindow().hide();
}

void TQtPrompter::BeginBusy() {
  // Qt keeps override cursors on a stack, so busy sections may nest, but each BeginBusy needs its
  // own EndBusy or the wait cursor stays.
  QApplication::setOverrideCursor(Qt::WaitCursor);
}

void TQtPrompter::EndBusy() {
  QApplication::restoreOverrideCursor();
}

void TQtPrompter::Beep() {
  QApplication::beep();
}

void TQtPrompter::SetNextAnswer(QMessageBox::StandardButton button) {
  Seam().answers.push_back(button);
}

void TQtPrompter::SetNextInput(std::optional<QString> text) {
  Seam().inputs.push_back(std::move(text));
}

// The reference is to the live record: later boxes add to it and ResetTestState empties it. A
// reference to one of its elements may dangle after the next box.
const std::vector<TQtPrompter::TShownMessage>& TQtPrompter::ShownMessages() {
  return Seam().shownMessages;
}

const std::vector<TQtPrompter::TShownInput>& TQtPrompter::ShownInputs() {
  return Seam().shownInputs;
}

// False at the end of a test means that a box or dialog the test expected never came.
bool TQtPrompter::AllAnswersUsed() {
  return Seam().answers.empty() && Seam().inputs.empty();
}

void TQtPrompter::ResetTestState() {
  TTestSeam& seam = Seam();
  seam.answers.clear();
  seam.inputs.clear();
  seam.shownMessages.clear();
  seam.shownInputs.clear();
}

// An empty function removes the handler, and boxes without a queued answer are shown again.
void TQtPrompter::SetUnansweredHandler(std::function<void(const QString& what)> handler) {
  Seam().unanswered = std::move(handler);
}

}  // namespace ravo
