// TMisspeltWordDialog: the text with the word marked, the edit and suggestions, five buttons.
#include "ui/analysis/TMisspeltWordDialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QVBoxLayout>

#include <optional>

#include "ui/QtPrompter.h"
#include "ui/WidgetText.h"

namespace ravo {

namespace {

// The text one character a byte, as FromCp1252 makes it, with its line ends shown as breaks of
// the same length, so that the word's place in the bytes is its place in the view.
QString ShownText(const std::string& text) {
  // Each line end is replaced in place, never removed or joined. "a", CR, LF, "b" becomes "a",
  // U+200B, U+2028, "b": still four characters, with "b" at index 3 as in the bytes. Were CR LF
  // turned into one break, each later word would be marked one place too far right.
  QString shown = FromCp1252(text);
  for (qsizetype i = 0; i < shown.size(); ++i) {
    if (shown[i] == u'\r' && i + 1 < shown.size() && shown[i + 1] == u'\n')
      shown[i] = QChar(0x200B);  // zero width: the LF that follows breaks the line
    else if (shown[i] == u'\r' || shown[i] == u'\n')
      shown[i] = QChar::LineSeparator;
  }
  return shown;
}

QPushButton* NamedButton(const char* name, const char* caption, QWidget* parent) {
  auto* button = new QPushButton(QString::fromLatin1(caption), parent);
  button->setObjectName(QString::fromLatin1(name));
  // Push buttons in a dialog are auto-default unless told otherwise, and one with the focus would
  // then take the Enter key. Turning this off leaves Enter to ChangeButton, which the constructor
  // makes the default.
  button->setAutoDefault(false);
  return button;
}

}  // namespace

TMisspeltWordDialog::TMisspeltWordDialog(TQtPrompter& prompter, QWidget* parent)
    : QDialog(parent),
      TextView(new QTextEdit(this)),
      ChangeEdit(new QLineEdit(this)),
      SuggestionsList(new QListWidget(this)),
      ChangeButton(NamedButton("ChangeButton", "&Change", this)),
      IgnoreButton(NamedButton("IgnoreButton", "&Ignore", this)),
      IgnoreAllButton(NamedButton("IgnoreAllButton", "I&gnore all", this)),
      AddButton(NamedButton("AddButton", "&Add to dictionary", this)),
      CancelButton(NamedButton("CancelButton", "Cancel", this)),
      prompter_(prompter) {
  setObjectName(QStringLiteral("MisspeltWordDialog"));
  setWindowTitle(QStringLiteral("Ravo32 - Spelling"));
  setModal(true);

  TextView->setObjectName(QStringLiteral("TextView"));
  TextView->setReadOnly(true);
  TextView->setAcceptRichText(false);
  // Room for four lines and a small margin. Longer texts scroll, which is why Ask brings the
  // marked word into view.
  TextView->setFixedHeight(TextView->fontMetrics().lineSpacing() * 4 + 8);
  ChangeEdit->setObjectName(QStringLiteral("ChangeEdit"));
  SuggestionsList->setObjectName(QStringLiteral("SuggestionsList"));
  ChangeButton->setDefault(true);

  auto* notFound = new QLabel(QStringLiteral("Not in dictionary:"), this);
  auto* changeTo = new QLabel(QStringLiteral("Change &to:"), this);
  // The buddy is what makes the label's Alt+T move the focus to the edit. A label has no shortcut
  // of its own without one.
  changeTo->setBuddy(ChangeEdit);
  auto* suggestions = new QLabel(QStringLiteral("&Suggestions:"), this);
  suggestions->setBuddy(SuggestionsList);
  auto* buttons = new QVBoxLayout;
  for (QPushButton* button : {ChangeButton, IgnoreButton, IgnoreAllButton, AddButton})
    buttons->addWidget(button);
  buttons->addStretch();
  buttons->addWidget(CancelButton);
  auto* layout = new QGridLayout(this);
  layout->addWidget(notFound, 0, 0);
  layout->addWidget(TextView, 1, 0);
  layout->addWidget(changeTo, 2, 0);
  layout->addWidget(ChangeEdit, 3, 0);
  layout->addWidget(suggestions, 4, 0);
  layout->addWidget(SuggestionsList, 5, 0);
  // The button column starts at row 1, beside the text, and spans five rows down to the
  // suggestions in row 5.
  layout->addLayout(buttons, 1, 1, 5, 1);
  layout->setColumnStretch(0, 1);  // the text and the suggestions take what the window gains
  layout->setRowStretch(5, 1);

  using K = TMisspeltAnswer::TKind;
  connect(ChangeButton, &QPushButton::clicked, this, [this] { Change(); });
  connect(IgnoreButton, &QPushButton::clicked, this, [this] { Answer(K::Ignore); });
  connect(IgnoreAllButton, &QPushButton::clicked, this, [this] { Answer(K::IgnoreAll); });
  connect(AddButton, &QPushButton::clicked, this, [this] { Answer(K::AddToDictionary); });
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(SuggestionsList, &QListWidget::currentTextChanged, this, [this](const QString& text) {
    // The list also signals an empty text when it loses its current item, as on clearing. That
    // must not wipe what ChangeEdit holds.
    if (!text.isEmpty()) ChangeEdit->setText(text);
  });
  // Change reads ChangeEdit, not the list. The click that makes an item current has already copied
  // its text there.
  connect(SuggestionsList, &QListWidget::itemDoubleClicked, this, [this] { Change(); });
}

// `start` and `length` count bytes of `text` and serve unchanged as character positions in the
// view, because ShownText keeps one character per byte. The call blocks in exec() until the user
// decides, and the same dialog can be asked again for the next word.
TMisspeltAnswer TMisspeltWordDialog::Ask(const std::string& text, std::size_t start,
                                         std::size_t length,
                                         const std::vector<std::string>& suggestions) {
  markStart_ = static_cast<int>(start);
  markLength_ = static_cast<int>(length);
  TextView->setPlainText(ShownText(text));
  QTextCursor word(TextView->document());
  word.setPosition(markStart_);
  // Keeping the anchor selects the word: with start 4 and length 3 the selection runs from
  // position 4 to 7 and covers characters 4, 5 and 6.
  word.setPosition(markStart_ + markLength_, QTextCursor::KeepAnchor);
  QTextCharFormat marked;
  marked.setFontWeight(QFont::Bold);
  marked.setBackground(palette().highlight());
  marked.setForeground(palette().highlightedText());
  word.mergeCharFormat(marked);
  // The formatting stays on the word, but the selection has to go, or it would be drawn over it.
  // The cursor remains at the word's end, so making it the view's cursor leads the view there.
  word.clearSelection();
  TextView->setTextCursor(word);
  TextView->ensureCursorVisible();

  SuggestionsList->clear();
  for (const std::string& suggestion : suggestions)
    SuggestionsList->addItem(FromCp1252(suggestion));
  // Set after the list is refilled, so that no signal from the list can overwrite it. MarkedWord
  // reads the view, which therefore must already hold the new text.
  ChangeEdit->setText(suggestions.empty() ? MarkedWord() : FromCp1252(suggestions.front()));
  ChangeEdit->selectAll();
  ChangeEdit->setFocus();

  // Cancel, Escape and closing the window all leave answer_ alone, so it must start as Cancel.
  // Otherwise the answer to the previous word would be returned again.
  answer_ = {TMisspeltAnswer::TKind::Cancel, ""};
  exec();
  return answer_;
}

QString TMisspeltWordDialog::MarkedWord() const {
  return TextView->toPlainText().mid(markStart_, markLength_);
}

// For the answers that carry no replacement text. It is stored before accept() ends the exec() in
// Ask, which then returns it.
void TMisspeltWordDialog::Answer(TMisspeltAnswer::TKind kind) {
  answer_ = {kind, ""};
  accept();
}

void TMisspeltWordDialog::Change() {
  const std::optional<std::string> replacement = StoredCp1252(ChangeEdit->text(), prompter_);
  // The user has been shown the error, and the dialog stays open with the text to correct. The
  // test is for a missing value, not an empty one: an emptied edit answers Change with an empty
  // replacement.
  if (!replacement) return;
  answer_ = {TMisspeltAnswer::TKind::Change, *replacement};
  accept();
}

}  // namespace ravo
