// TAncForm: the two memos, their loading at creation, upper-case typing and the lists they edit.
#include "ui/TAncForm.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>

#include "ui/DesignScale.h"
#include "ui/WidgetText.h"

namespace ravo {

namespace {

// Shows the two word lists in a pair of plain text memos and keeps the lists equal to what the
// memos hold. FormCreate loads the lists, fills the memos and only then connects them; after that
// each change rebuilds the whole list from the memo's text through LinesOf. Key presses pass
// through eventFilter first, which sends lower-case ones again as capitals. Text is cp1252 in the
// lists and Unicode in the memos, converted in both directions.
QPlainTextEdit* NewMemo(const QString& name, QWidget* parent) {
  auto* memo = new QPlainTextEdit(parent);
  memo->setObjectName(name);
  memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  return memo;
}

// The memo's lines as a list: a last line left empty by a final line end is not an entry.
std::vector<std::string> LinesOf(const QPlainTextEdit& memo) {
  // Splitting gives at least one element even for an empty memo, so back() has something to read.
  // "A\nB\n" splits into "A", "B" and "", and becomes two entries; only one empty line is dropped.
  QStringList lines = memo.toPlainText().split(QLatin1Char('\n'));
  if (lines.back().isEmpty()) lines.removeLast();
  std::vector<std::string> result;
  result.reserve(static_cast<std::size_t>(lines.size()));
  for (const QString& line : lines) result.push_back(ToCp1252(line));
  return result;
}

// Only the ASCII letters a-z change.
QString AsciiUpper(const QString& text) {
  QString upper = text;
  for (QChar& c : upper) {
    // 'a' is 0x61 and becomes 0x41, 'A'; an accented letter lies outside the range and stays as
    // typed.
    if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = QChar(c.unicode() - 0x20);
  }
  return upper;
}

}  // namespace

TAncForm::TAncForm(TAncillaryLists& lists, QWidget* parent)
    : QDialog(parent),
      StopMemo(NewMemo(QStringLiteral("StopMemo"), this)),
      SuffMemo(NewMemo(QStringLiteral("SuffMemo"), this)),
      lists_(lists) {
  setWindowTitle(QStringLiteral("Ravo32 Ancillary Lists"));
  resize(Scaled(*this, QSize(398, 160)));
  // rect() must already have its final size here, so the resize comes first.
  move(QGuiApplication::primaryScreen()->availableGeometry().center() - rect().center());

  auto* layout = new QGridLayout(this);
  const int side = Scaled(*this, 8);
  layout->setContentsMargins(side, Scaled(*this, 4), side, side);
  layout->addWidget(new QLabel(QStringLiteral("Stoplist:"), this), 0, 0);
  layout->addWidget(new QLabel(QStringLiteral("Suffixes:"), this), 0, 1);
  layout->addWidget(StopMemo, 1, 0);
  layout->addWidget(SuffMemo, 1, 1);
  StopMemo->installEventFilter(this);
  SuffMemo->installEventFilter(this);

  FormCreate();
}

void TAncForm::FormCreate() {
  LoadAncillaryLists(lists_);
  ShowLines(*StopMemo, lists_.StopList);
  ShowLines(*SuffMemo, lists_.SuffixList);
  // Connected after the memos are filled, so that showing a list does not write it back over
  // itself.
  ConnectLines(*StopMemo, lists_.StopList);
  ConnectLines(*SuffMemo, lists_.SuffixList);
}

void TAncForm::ShowLines(QPlainTextEdit& memo, const std::vector<std::string>& lines) {
  QStringList texts;
  for (const std::string& line : lines) texts.append(FromCp1252(line));
  memo.setPlainText(texts.join(QLatin1Char('\n')));
}

void TAncForm::ConnectLines(QPlainTextEdit& memo, std::vector<std::string>& lines) {
  connect(&memo, &QPlainTextEdit::textChanged, this, [&memo, &lines] { lines = LinesOf(memo); });
}

bool TAncForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && (watched == StopMemo || watched == SuffMemo)) {
    auto* key = static_cast<QKeyEvent*>(event);
    const QString upper = AsciiUpper(key->text());
    // The event sent again comes through this filter too. Its text has no a-z left, so it compares
    // equal and goes on to the memo; without this test the filter would call itself without end.
    if (upper != key->text()) {
      QKeyEvent typed(QEvent::KeyPress, key->key(), key->modifiers(), upper, key->isAutoRepeat(),
                      static_cast<quint16>(key->count()));
      QCoreApplication::sendEvent(watched, &typed);
      // Swallows the original key press, or the letter would be entered twice.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace ravo
