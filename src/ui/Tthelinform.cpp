// Tthelinform: 435 x 137 pixels; heading edit, linktype spin box with its mnemonic, reference edit.
#include "ui/Tthelinform.h"

#include <QShowEvent>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "thesaurus/Thesaurus.h"
#include "ui/DesignScale.h"
#include "ui/EditLogic.h"
#include "ui/RavoApplication.h"
#include "ui/TTheTermForm.h"
#include "ui/Travoform.h"
#include "ui/WidgetText.h"

namespace ravo {

namespace {

// The limit counts characters, and cp1252 holds each in one byte, so a reference or note from this
// edit is at most 240 bytes long.
constexpr int kReferenceLength = 240;

}  // namespace

Tthelinform::Tthelinform(Travoform& main, QWidget* parent)
    : QDialog(parent),
      Term1Edit(new QLineEdit(this)),
      LinktypeSpinEdit(new QSpinBox(this)),
      MnemLabel(new QLabel(this)),
      Term2Edit(new QLineEdit(this)),
      OKButton(new QPushButton(QStringLiteral("OK"), this)),
      CancelButton(new QPushButton(QStringLiteral("Cancel"), this)),
      main_(main) {
  setObjectName(QStringLiteral("thelinform"));
  setFixedSize(Scaled(*this, QSize(435, 137)));

  SetUpTermEdit(*Term1Edit, "Term1Edit", QRect(8, 8, 419, 21));
  Term1Edit->setToolTip(QStringLiteral("Heading term"));

  // Linktypes are 16-bit numbers wherever the thesaurus takes them.
  LinktypeSpinEdit->setObjectName(QStringLiteral("LinktypeSpinEdit"));
  LinktypeSpinEdit->setGeometry(Scaled(*LinktypeSpinEdit, QRect(8, 40, 65, 22)));
  // The range of -32768 to 32767 is what lets LinktypeChanged and OKClick cast the value to
  // int16_t without loss. An InitialLinktype outside it is clamped by setValue: 40000 would show
  // as 32767.
  LinktypeSpinEdit->setRange(std::numeric_limits<int16_t>::min(),
                             std::numeric_limits<int16_t>::max());
  MnemLabel->setObjectName(QStringLiteral("MnemLabel"));
  MnemLabel->setGeometry(Scaled(*MnemLabel, QRect(82, 40, 345, 22)));
  // A mnemonic with "<" or "&" in it is shown as it is, not read as markup.
  MnemLabel->setTextFormat(Qt::PlainText);

  Term2Edit->setObjectName(QStringLiteral("Term2Edit"));
  Term2Edit->setGeometry(Scaled(*Term2Edit, QRect(8, 72, 419, 21)));
  Term2Edit->setMaxLength(kReferenceLength);

  SetUpOKCancel(*OKButton, *CancelButton, 427, 104);

  connect(LinktypeSpinEdit, &QSpinBox::valueChanged, this, Guarded([this] { LinktypeChanged(); }));
  connect(OKButton, &QPushButton::clicked, this, Guarded([this] { OKClick(); }));
  // Cancel only closes the dialog. Entries that OK has already linked in adding mode stay linked.
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void Tthelinform::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (event->spontaneous()) return;  // restored from minimised: what was typed stays
  setWindowTitle(Mode == TMode::Modifying ? QStringLiteral("Ravo32 modifying reference/note")
                                          : QStringLiteral("Ravo32 adding references/notes"));
  // Kept apart from HeadTerm and Term1Edit because both can change while the dialog is open:
  // OKClick overwrites the first and the user can retype the second. OKClick still needs the
  // heading the dialog opened on.
  openingHeading_ = main_.HeadTerm;
  SetEditText(*Term1Edit, main_.HeadTerm);
  SetEditText(*Term2Edit, InitialText);
  LinktypeSpinEdit->setValue(InitialLinktype);
  LinktypeChanged();  // also when the value stays: the thesaurus may have changed meanwhile
  FocusTerm2();
}

// Runs on each change of the spin box and once per showing. With no thesaurus open the mnemonic is
// blank and Term2Edit takes text as typed.
void Tthelinform::LinktypeChanged() {
  const TThesaur* thesaurus = main_.Thesaurus();
  const auto linktype = static_cast<int16_t>(LinktypeSpinEdit->value());
  MnemLabel->setText(thesaurus ? FromCp1252(thesaurus->GetMnemonic(linktype)) : QString());
  SetUpperCaseInput(*Term2Edit, thesaurus && thesaurus->Reciprocal(linktype) != 0);
}

// Both texts are converted before anything is changed, so a refusal of the second leaves the first
// without effect too. Those two refusals are the only early exits. Otherwise control reaches the
// mode test at the end, even when no thesaurus is open or PrepareReferenceNote returns nothing.
void Tthelinform::OKClick() {
  if (TThesaur* thesaurus = main_.Thesaurus()) {
    // A text the thesaurus cannot hold changes nothing and stays in the dialog to be put right.
    const std::optional<std::string> typedHeading =
        StoredCp1252(Term1Edit->text(), main_.Prompter());
    if (!typedHeading) return;
    const std::optional<std::string> target = StoredCp1252(Term2Edit->text(), main_.Prompter());
    if (!target) return;
    const TReferenceNoteEntry entry{Mode == TMode::Modifying, openingHeading_, InitialText,
                                    *typedHeading};
    if (const auto heading = PrepareReferenceNote(*thesaurus, main_.Prompter(), entry)) {
      // From here on the heading that PrepareReferenceNote returned is used, not the typed one.
      // The link is made before the terms list and the references are refreshed, so that they can
      // show it.
      main_.HeadTerm = *heading;
      const int linktype = LinktypeSpinEdit->value();
      main_.SetCurrentLinktype(linktype);
      main_.LinkTerms(static_cast<int16_t>(linktype), *heading, *target);
      main_.FillTermsList();
      main_.ShowReferences();
    }
  }
  if (Mode == TMode::Modifying) {
    accept();
  } else {
    FocusTerm2();
  }
}

// With the whole text selected, the next key typed replaces it, which lets a series of entries be
// typed in adding mode without clearing the edit.
void Tthelinform::FocusTerm2() {
  Term2Edit->selectAll();
  Term2Edit->setFocus();
}

}  // namespace ravo
