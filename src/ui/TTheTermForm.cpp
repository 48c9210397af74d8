// TTheTermForm: 326 x 80 pixels, the edit above the OK and Cancel buttons; the upper-case input.
#include "ui/TTheTermForm.h"

#include <QShowEvent>
#include <QValidator>

#include "ui/DesignScale.h"
#include "ui/EditLogic.h"
#include "ui/WidgetText.h"

namespace ravo {

namespace {

// A validator that accepts everything, turned to upper case; QLineEdit applies it to what is
// typed or pasted and keeps the cursor where it was.
class TUpperCaseValidator : public QValidator {
 public:
  using QValidator::QValidator;
  // Returning Acceptable for every input means the validator never blocks a key or a paste. It
  // works only by rewriting `input` in place.
  State validate(QString& input, int&) const override {
    input = UpperCaseText(input);
    return Acceptable;
  }
};

}  // namespace

void SetUpperCaseInput(QLineEdit& edit, bool on) {
  // Returning when the state already matches keeps a second validator from piling up on the edit.
  // It also protects a validator of another kind, which counts as off and so is not deleted.
  if (on == HasUpperCaseInput(edit)) return;
  if (!on) {
    delete edit.validator();
    edit.setValidator(nullptr);
    return;
  }
  // QLineEdit does not take ownership of its validator, so the edit is made its parent and frees
  // it.
  edit.setValidator(new TUpperCaseValidator(&edit));
  // Text already in the edit is converted here. The comparison spares an edit that is already
  // upper case a needless setText, which would move the cursor.
  const QString upper = UpperCaseText(edit.text());
  if (upper != edit.text()) edit.setText(upper);
}

bool HasUpperCaseInput(const QLineEdit& edit) {
  return dynamic_cast<const TUpperCaseValidator*>(edit.validator()) != nullptr;
}

void SetEditText(QLineEdit& edit, const std::string& text) {
  const QString shown = FromCp1252(WindowsText(text));
  edit.setText(HasUpperCaseInput(edit) ? UpperCaseText(shown) : shown);
}

void SetUpTermEdit(QLineEdit& edit, const char* name, const QRect& geometry) {
  edit.setObjectName(QString::fromLatin1(name));
  // The rectangle is scaled before the font turns bold, so the size follows the edit's ordinary
  // font.
  edit.setGeometry(Scaled(edit, geometry));
  QFont bold = edit.font();
  bold.setBold(true);
  edit.setFont(bold);
  SetUpperCaseInput(edit, true);
}

void SetUpOKCancel(QPushButton& ok, QPushButton& cancel, int right, int top) {
  constexpr int kWidth = 75, kHeight = 25, kGap = 9;
  ok.setObjectName(QStringLiteral("OKButton"));
  // With `right` 319, OK starts at 319 - 150 - 9 = 160 and Cancel at 244, which leaves the gap of
  // 9 between them.
  ok.setGeometry(Scaled(ok, QRect(right - 2 * kWidth - kGap, top, kWidth, kHeight)));
  ok.setDefault(true);
  cancel.setObjectName(QStringLiteral("CancelButton"));
  cancel.setGeometry(Scaled(cancel, QRect(right - kWidth, top, kWidth, kHeight)));
}

TTheTermForm::TTheTermForm(QWidget* parent)
    : QDialog(parent),
      TermEdit(new QLineEdit(this)),
      OKButton(new QPushButton(QStringLiteral("OK"), this)),
      CancelButton(new QPushButton(QStringLiteral("Cancel"), this)) {
  setObjectName(QStringLiteral("TheTermForm"));
  setWindowTitle(QStringLiteral("Ravo32 add term"));
  setFixedSize(Scaled(*this, QSize(326, 80)));

  SetUpTermEdit(*TermEdit, "TermEdit", QRect(6, 8, 313, 21));
  SetUpOKCancel(*OKButton, *CancelButton, 319, 44);
  connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

std::string TTheTermForm::Term() const {
  return ToCp1252(TermEdit->text());
}

void TTheTermForm::SetTerm(const std::string& term) {
  SetEditText(*TermEdit, term);
}

void TTheTermForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (event->spontaneous()) return;  // restored from minimised: not a new use
  TermEdit->selectAll();
  TermEdit->setFocus();
}

}  // namespace ravo
