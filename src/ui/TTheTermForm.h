// TTheTermForm: the term entry dialog several commands share, and the upper-case term edits.
#pragma once

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

#include <string>

namespace ravo {

// While on, every letter that reaches `edit` (typed, pasted or set through SetEditText) is turned
// to upper case as UpperCaseCp1252 does; switching it on turns the edit's text as well.
void SetUpperCaseInput(QLineEdit& edit, bool on);
bool HasUpperCaseInput(const QLineEdit& edit);
// Sets the edit's text from cp1252 bytes (up to a zero byte, where text controls end), upper-cased
// while the edit has upper-case input.
void SetEditText(QLineEdit& edit, const std::string& text);

// The look the dialogs give a term edit: named, placed at the design rectangle `geometry` scaled to
// its font, bold, with upper-case input.
void SetUpTermEdit(QLineEdit& edit, const char* name, const QRect& geometry);
// Names the dialog's OK and Cancel buttons and places them side by side, Cancel's right edge at
// `right` and their tops at `top` (design pixels, scaled to their font); OK is the default button.
void SetUpOKCancel(QPushButton& ok, QPushButton& cancel, int right, int top);

// One bold upper-case edit with OK and Cancel. Each command sets the caption (by default
// "Ravo32 add term") and the text, and runs the dialog with exec(): Accepted is OK, Rejected is
// Cancel or the window closed. The text is kept between uses.
class TTheTermForm : public QDialog {
  Q_OBJECT

 public:
  explicit TTheTermForm(QWidget* parent = nullptr);

  // TermEdit's text in cp1252, "?" for a character the code page cannot hold: the text of the
  // term clipboard. A term for the thesaurus is taken with StoredCp1252 instead.
  std::string Term() const;
  void SetTerm(const std::string& term);  // through SetEditText

  QLineEdit* const TermEdit;
  QPushButton* const OKButton;
  QPushButton* const CancelButton;

 protected:
  // Selects the whole text each time the dialog appears, so that typing replaces it.
  void showEvent(QShowEvent* event) override;
};

}  // namespace ravo
