// TTheLtpForm: the linktype dialog's controls, loading and storing, and the two commands.
#include "ui/TTheLtpForm.h"

#include <QFont>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>
#include <optional>
#include <string>

#include "ui/DesignScale.h"
#include "ui/LinktypeDialogLogic.h"
#include "ui/QtPrompter.h"
#include "ui/RavoApplication.h"
#include "ui/Travoform.h"
#include "ui/WidgetText.h"

namespace ravo {

namespace {

// The arrow styles' items, in cp1252: the index of an item is the style it stands for.
constexpr const char* kArrowStyleItems[] = {
    "",
    "<\x95  \x95  \x95",
    "\x96 \x96 \x96>",
    "<\x96 \x96 \x96",
    "<\x96\x96\x96\x96",
    "\x96\x96\x96\x96>",
    "<\x96\x96\x96>",
    "\x95  \x95  \x95>",
};

QSpinBox* NewSpinBox(const QString& name, int minimum, int maximum, QWidget* parent) {
  auto* spin = new QSpinBox(parent);
  spin->setObjectName(name);
  // The range also limits values set from code: a box from 0 to 255 given 300 shows 255.
  spin->setRange(minimum, maximum);
  return spin;
}

QLabel* NewLabel(const QString& name, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  // Mnemonics come from the thesaurus; as plain text, one that looks like markup is still shown
  // letter for letter.
  label->setTextFormat(Qt::PlainText);
  return label;
}

// The list shows every style whole without scrolling, and takes what the dialog gains.
QListWidget* NewArrowStyleList(QWidget* parent) {
  auto* list = new QListWidget(parent);
  list->setObjectName(QStringLiteral("ArrowStyleListBox"));
  QFont arial(QStringLiteral("Arial"));
  arial.setPixelSize(Scaled(*list, 16));
  const QFontMetrics metrics(arial);
  // The larger of the two heights is used, so the text is not cut off where the font needs more
  // than 18 design pixels.
  const int itemHeight = std::max(Scaled(*list, 18), metrics.height());
  list->setFont(arial);
  list->setUniformItemSizes(true);
  int widest = 0;
  for (const char* style : kArrowStyleItems) {
    // Giving the list as parent appends the item, so rows follow the table and a row number is the
    // style number. FormActivate and OKButtonClick both rely on this.
    auto* item = new QListWidgetItem(FromCp1252(style), list);
    // Only the height matters here; the width is measured separately for the list's minimum size.
    item->setSizeHint(QSize(0, itemHeight));
    widest = std::max(widest, TextWidth(arial, item->text()));
  }
  // Room for the widest text with its margin and for all the items, plus the frame on both sides.
  // Eight items 18 pixels high need 144 pixels and twice the frame width.
  list->setMinimumSize(widest + ItemTextMargin(*list) + 2 * list->frameWidth(),
                       list->count() * itemHeight + 2 * list->frameWidth());
  // Sideways the size hint is ignored and the list takes whatever width it is given, though never
  // less than the minimum set above.
  list->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
  return list;
}

// A label with a mnemonic for `buddy`.
QLabel* BuddyLabel(const QString& caption, QWidget* buddy, QWidget* parent) {
  auto* label = new QLabel(caption, parent);
  label->setBuddy(buddy);
  return label;
}

}  // namespace

// The controls are only built and connected here. Their values come from FormActivate each time
// the dialog is shown, so nothing in the constructor needs an open thesaurus.
TTheLtpForm::TTheLtpForm(Travoform& main, QWidget* parent)
    : QDialog(parent),
      CodeLabel(NewLabel(QStringLiteral("CodeLabel"), this)),
      MnemEdit(new QLineEdit(this)),
      CRecipSpinEdit(NewSpinBox(QStringLiteral("CRecipSpinEdit"), 0, 255, this)),
      CRecipMnemLabel(NewLabel(QStringLiteral("CRecipMnemLabel"), this)),
      RecipSpinEdit(NewSpinBox(QStringLiteral("RecipSpinEdit"), 0, 255, this)),
      RecipMnemLabel(NewLabel(QStringLiteral("RecipMnemLabel"), this)),
      // The weight is stored in 16 bits: the box offers exactly the values that can be stored.
      WeightSpinEdit(NewSpinBox(QStringLiteral("WeightSpinEdit"),
                                std::numeric_limits<int16_t>::min(),
                                std::numeric_limits<int16_t>::max(), this)),
      ArrowStyleListBox(NewArrowStyleList(this)),
      OKButton(new QPushButton(QStringLiteral("OK"), this)),
      CancelButton(new QPushButton(QStringLiteral("Cancel"), this)),
      main_(main) {
  setObjectName(QStringLiteral("TheLtpForm"));
  setWindowTitle(QStringLiteral("Editing linktype"));
  resize(Scaled(*this, QSize(305, 242)));
  MnemEdit->setObjectName(QStringLiteral("MnemEdit"));
  // Mnemonics are a few letters: the edit need not ask for more room than the numbers do.
  MnemEdit->setMaximumWidth(WeightSpinEdit->sizeHint().width());
  OKButton->setDefault(true);

  auto* form = new QFormLayout;
  form->addRow(CodeLabel);
  form->addRow(BuddyLabel(QStringLiteral("&Mnemonic:"), MnemEdit, this), MnemEdit);
  auto* cRecip = new QHBoxLayout;
  cRecip->addWidget(CRecipSpinEdit);
  cRecip->addWidget(CRecipMnemLabel, 1);
  form->addRow(BuddyLabel(QStringLiteral("&Compound reciprocal:"), CRecipSpinEdit, this), cRecip);
  auto* recip = new QHBoxLayout;
  recip->addWidget(RecipSpinEdit);
  recip->addWidget(RecipMnemLabel, 1);
  form->addRow(BuddyLabel(QStringLiteral("&Reciprocal"), RecipSpinEdit, this), recip);
  form->addRow(BuddyLabel(QStringLiteral("&Weight:"), WeightSpinEdit, this), WeightSpinEdit);
  // The arrow styles stand beside the numbers, where all eight show at once.
  auto* arrows = new QVBoxLayout;
  arrows->addWidget(BuddyLabel(QStringLiteral("&Arrow style:"), ArrowStyleListBox, this));
  arrows->addWidget(ArrowStyleListBox, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(OKButton);
  buttons->addWidget(CancelButton);
  auto* layout = new QGridLayout(this);
  // Aligned to the top, the form's rows stay together when the dialog grows; the extra width goes
  // to the arrow styles in column 1.
  layout->addLayout(form, 0, 0, Qt::AlignTop);
  layout->addLayout(arrows, 0, 1);
  layout->setColumnStretch(1, 1);
  layout->setRowStretch(0, 1);
  layout->addLayout(buttons, 1, 0, 1, 2);

  // Each reciprocal number has its mnemonic beside it, looked up again whenever the number
  // changes, whether by the user or by FormActivate.
  connect(CRecipSpinEdit, &QSpinBox::valueChanged, this,
          Guarded([this] { ShowMnemonic(*CRecipMnemLabel, CRecipSpinEdit->value()); }));
  connect(RecipSpinEdit, &QSpinBox::valueChanged, this,
          Guarded([this] { ShowMnemonic(*RecipMnemLabel, RecipSpinEdit->value()); }));
  // OK does not accept directly, because OKButtonClick may have to keep the dialog open; Cancel
  // leaves without storing.
  connect(OKButton, &QPushButton::clicked, this, Guarded([this] { OKButtonClick(); }));
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void TTheLtpForm::DefineLinktype() {
  // The thesaurus is passed as a pointer, before any test that one is open, because the check
  // itself answers for that case with a message.
  if (!MayDefineLinktype(main_.Thesaurus(), main_.CurrentLinktype(), main_.Prompter())) return;
  // Showing the dialog triggers showEvent, which loads the values. The result is not needed: by
  // the time the dialog is accepted, OKButtonClick has stored everything.
  exec();
}

void TTheLtpForm::KeywordLinktype() {
  // Returns without a message, and must come first because the command below takes the thesaurus
  // by reference.
  if (!main_.IsOpen()) return;
  KeywordLinktypeCommand(*main_.Thesaurus(), static_cast<int16_t>(main_.CurrentLinktype()),
                         main_.Prompter());
}

void TTheLtpForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Guarded wraps the call and the trailing parentheses run it at once, after the base class has
  // handled the event.
  Guarded([this] { FormActivate(); })();
}

void TTheLtpForm::FormActivate() {
  if (!main_.IsOpen()) return;
  // OKButtonClick stores under this copy, so the values go back to the linktype they were read
  // from.
  linktype_ = static_cast<int16_t>(main_.CurrentLinktype());
  const TLinktypeSettings settings = ReadLinktypeSettings(*main_.Thesaurus(), linktype_);
  OKButton->setEnabled(main_.IsWritable());
  arrowStyle_ = settings.ArrowStyle;
  // A style without an item selects nothing. Style 3 selects row 3, while style 9 is beyond the
  // eight items and gives -1; arrowStyle_ then remembers the 9 for OKButtonClick.
  ArrowStyleListBox->setCurrentRow(
      settings.ArrowStyle < ArrowStyleListBox->count() ? settings.ArrowStyle : -1);
  CRecipSpinEdit->setValue(settings.CompoundReciprocal);
  RecipSpinEdit->setValue(settings.Reciprocal);
  WeightSpinEdit->setValue(settings.Weight);
  MnemEdit->setText(FromCp1252(settings.Mnemonic));
  CodeLabel->setText(QStringLiteral("#%1").arg(linktype_));
  // The boxes signal only a change of value. If a number is the same as at the last showing, its
  // mnemonic may still differ, so both labels are refreshed explicitly.
  ShowMnemonic(*CRecipMnemLabel, CRecipSpinEdit->value());
  ShowMnemonic(*RecipMnemLabel, RecipSpinEdit->value());
}

void TTheLtpForm::OKButtonClick() {
  // A mnemonic the thesaurus cannot hold stores nothing; the dialog stays open to put it right.
  const std::optional<std::string> mnemonic = StoredCp1252(MnemEdit->text(), main_.Prompter());
  if (!mnemonic) return;
  const int row = ArrowStyleListBox->currentRow();
  TLinktypeSettings settings;
  // With no row selected the style read at activation is written back, so pressing OK does not
  // lose a style the list cannot show.
  settings.ArrowStyle = row >= 0 ? static_cast<int16_t>(row) : arrowStyle_;
  // The ranges of the three boxes all fit in 16 bits, so these casts lose nothing.
  settings.CompoundReciprocal = static_cast<int16_t>(CRecipSpinEdit->value());
  settings.Reciprocal = static_cast<int16_t>(RecipSpinEdit->value());
  settings.Weight = static_cast<int16_t>(WeightSpinEdit->value());
  settings.Mnemonic = *mnemonic;
  // An empty string means that nothing was refused; otherwise it is the message to show.
  const std::string refusal = StoreLinktypeSettings(*main_.Thesaurus(), linktype_, settings);
  // This comes before the refusal is looked at, so the main window is given the new mnemonic even
  // when the reciprocal is refused. At most 255 bytes are passed.
  main_.SetMnemonicText(settings.Mnemonic.substr(0, 255));
  if (!refusal.empty()) {
    // The dialog stays open on the refused reciprocal, so that it can be set again or left.
    main_.Prompter().Message(TMsgKind::Error, "", refusal, TMsgButtons::OK);
    // The box goes back to the reciprocal the thesaurus holds now, and the change signal brings
    // its mnemonic label along.
    RecipSpinEdit->setValue(main_.Thesaurus()->Reciprocal(linktype_));
    return;
  }
  accept();
}

void TTheLtpForm::ShowMnemonic(QLabel& label, int linktype) {
  // The label is emptied when no thesaurus is open, since there is then nothing to look the
  // mnemonic up in.
  label.setText(main_.IsOpen()
                    ? FromCp1252(main_.Thesaurus()->GetMnemonic(static_cast<int16_t>(linktype)))
                    : QString());
}

}  // namespace ravo
