// TTheOptForm: range, page header, report format, HTML and print margins.
#include "ui/output/TTheOptForm.h"

#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "output/PrintOptions.h"
#include "output/ReportFormatEditing.h"
#include "thesaurus/Thesaurus.h"
#include "ui/DesignScale.h"
#include "ui/RavoApplication.h"
#include "ui/TTheTermForm.h"
#include "ui/Travoform.h"
#include "ui/WidgetText.h"
#include "ui/output/TTheRepForm.h"

namespace ravo {

namespace {

// Edits the main window's print options in place through a modal window. Each showing copies the
// options into the controls and lists the stored report formats; after that, a change in an option
// field runs ReadOptions, which writes the whole set back. The report format stands apart: it
// becomes current only when OK loads the name in the combo box. Code that fills the option fields
// must block their signals, because ReadOptions would otherwise store a window that is only half
// filled.
QLineEdit* NewEdit(const char* name, QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QString::fromLatin1(name));
  return edit;
}

// The spin box keeps typed and set values within 0 and the maximum, so ReadOptions stores value()
// without a range check.
QSpinBox* NewSpinBox(const char* name, int maximum, QWidget* parent) {
  auto* spin = new QSpinBox(parent);
  spin->setObjectName(QString::fromLatin1(name));
  spin->setRange(0, maximum);
  return spin;
}

// Describes the combo box at its size hint, so the style can be asked for the parts inside it
// before the layout has given it a real size.
QStyleOptionComboBox ComboOption(const QComboBox& combo) {
  QStyleOptionComboBox option;
  option.initFrom(&combo);
  option.editable = combo.isEditable();
  option.rect = QRect(QPoint(), combo.sizeHint());
  return option;
}

QLabel* BuddyLabel(const char* text, QWidget* buddy, QWidget* parent) {
  auto* label = new QLabel(QString::fromLatin1(text), parent);
  label->setBuddy(buddy);
  return label;
}

// Paths are file-system names; the other texts are cp1252 like every text of the core.
std::string PathText(const QLineEdit& edit) {
  return QFile::encodeName(edit.text()).toStdString();
}
// Inverse of PathText. The two must keep to the same encoding, since ReadOptions writes all three
// paths back whenever one option field changes.
QString ShownPath(const std::string& path) {
  return QFile::decodeName(path.c_str());
}

}  // namespace

TTheOptForm::TTheOptForm(Travoform& main, QWidget* parent)
    : QDialog(parent),
      NameEdit(NewEdit("NameEdit", this)),
      PriFrom(NewEdit("PriFrom", this)),
      PriTo(NewEdit("PriTo", this)),
      PriReportName(new QComboBox(this)),
      RepModifyButton(new QPushButton(QStringLiteral("&Modify"), this)),
      PriPathname(NewEdit("PriPathname", this)),
      SpinEdit1(NewSpinBox("SpinEdit1", TPrintOptions::kMaxSplit, this)),
      TargetListEdit(NewEdit("TargetListEdit", this)),
      TargetList2Edit(NewEdit("TargetList2Edit", this)),
      LeftMarginEdit(NewSpinBox("LeftMarginEdit", TPrintOptions::kMaxMargin, this)),
      TopMarginEdit(NewSpinBox("TopMarginEdit", TPrintOptions::kMaxMargin, this)),
      RightMarginEdit(NewSpinBox("RightMarginEdit", TPrintOptions::kMaxMargin, this)),
      BottomMarginEdit(NewSpinBox("BottomMarginEdit", TPrintOptions::kMaxMargin, this)),
      OKButton(new QPushButton(QStringLiteral("OK"), this)),
      main_(main) {
  setObjectName(QStringLiteral("TheOptForm"));
  setWindowTitle(QStringLiteral("Ravo options"));
  PriReportName->setObjectName(QStringLiteral("PriReportName"));
  PriReportName->setEditable(true);
  // Pressing Enter on a typed name must not add it to the list, which holds only formats the
  // thesaurus has stored.
  PriReportName->setInsertPolicy(QComboBox::NoInsert);
  // Its edit as high as a line of text needs, whatever the style puts around it.
  const QStyleOptionComboBox frame = ComboOption(*PriReportName);
  // The difference between the combo's height and its edit field's height is what the style draws
  // around the text. With a line edit needing 20 pixels, a combo of 24 and a field of 18, the
  // minimum becomes 20 + 24 - 18 = 26.
  PriReportName->setMinimumHeight(
      PriReportName->lineEdit()->minimumSizeHint().height() + frame.rect.height() -
      style()
          ->subControlRect(QStyle::CC_ComboBox, &frame, QStyle::SC_ComboBoxEditField, PriReportName)
          .height());
  RepModifyButton->setObjectName(QStringLiteral("RepModifyButton"));
  // Keeps Enter on OK: an auto-default button takes over as the default button while it has the
  // focus.
  RepModifyButton->setAutoDefault(false);
  OKButton->setObjectName(QStringLiteral("OKButton"));
  OKButton->setDefault(true);
  SetUpperCaseInput(*PriFrom, true);
  SetUpperCaseInput(*PriTo, true);

  auto* layout = new QGridLayout(this);
  layout->addWidget(BuddyLabel("&Name:", NameEdit, this), 0, 0);
  layout->addWidget(NameEdit, 0, 1, 1, 3);
  layout->addWidget(BuddyLabel("&From:", PriFrom, this), 1, 0);
  layout->addWidget(PriFrom, 1, 1);
  layout->addWidget(BuddyLabel("&To:", PriTo, this), 1, 2);
  layout->addWidget(PriTo, 1, 3);
  layout->addWidget(BuddyLabel("&Report format:", PriReportName, this), 2, 0);
  layout->addWidget(PriReportName, 2, 1, 1, 2);
  layout->addWidget(RepModifyButton, 2, 3);

  auto* html = new QGroupBox(QStringLiteral("HTML:"), this);
  auto* htmlLayout = new QGridLayout(html);
  htmlLayout->addWidget(BuddyLabel("&Pathname:", PriPathname, html), 0, 0);
  htmlLayout->addWidget(PriPathname, 0, 1, 1, 3);
  htmlLayout->addWidget(BuddyLabel("&Split on", SpinEdit1, html), 1, 0);
  htmlLayout->addWidget(SpinEdit1, 1, 1);
  htmlLayout->addWidget(new QLabel(QStringLiteral("first characters"), html), 1, 2, 1, 2);
  htmlLayout->addWidget(BuddyLabel("Use target list:", TargetListEdit, html), 2, 0);
  htmlLayout->addWidget(TargetListEdit, 2, 1, 1, 3);
  htmlLayout->addWidget(BuddyLabel("Create target list:", TargetList2Edit, html), 3, 0);
  htmlLayout->addWidget(TargetList2Edit, 3, 1, 1, 3);
  layout->addWidget(html, 3, 0, 1, 4);

  auto* margins = new QGroupBox(QStringLiteral("Print margins"), this);
  auto* marginsLayout = new QGridLayout(margins);
  const std::pair<const char*, QSpinBox*> marginRows[] = {{"Left:", LeftMarginEdit},
                                                          {"Top:", TopMarginEdit},
                                                          {"Right:", RightMarginEdit},
                                                          {"Bottom:", BottomMarginEdit}};
  for (int i = 0; i < 4; ++i) {
    // Two margins share a row, and each takes three columns: label, box and per cent sign. Bottom,
    // with i = 3, goes to row 1 and columns 3 to 5.
    const int row = i / 2;
    const int column = 3 * (i % 2);
    marginsLayout->addWidget(BuddyLabel(marginRows[i].first, marginRows[i].second, margins), row,
                             column);
    marginsLayout->addWidget(marginRows[i].second, row, column + 1);
    marginsLayout->addWidget(new QLabel(QStringLiteral("%"), margins), row, column + 2);
  }
  layout->addWidget(margins, 4, 0, 1, 4);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OKButton);
  layout->addLayout(buttons, 5, 0, 1, 4);
  // Holds the window at its size hint, so it follows when ShowReportNames changes the minimum
  // width of the combo box. The user cannot resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // textChanged also fires on setText, not just on typing, which is why ShowOptions blocks
  // signals. PriReportName is not connected, so a name typed there has no effect before OK.
  for (QLineEdit* edit : {NameEdit, PriFrom, PriTo, PriPathname, TargetListEdit, TargetList2Edit})
    connect(edit, &QLineEdit::textChanged, this, Guarded([this] { ReadOptions(); }));
  for (QSpinBox* spin :
       {SpinEdit1, LeftMarginEdit, TopMarginEdit, RightMarginEdit, BottomMarginEdit})
    connect(spin, &QSpinBox::valueChanged, this, Guarded([this] { ReadOptions(); }));
  connect(RepModifyButton, &QPushButton::clicked, this,
          Guarded([this] { RepModifyButtonClick(); }));
  connect(OKButton, &QPushButton::clicked, this, Guarded([this] { OKButtonClick(); }));
}

void TTheOptForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The options, the open thesaurus and its formats can change while the window is hidden, so the
  // controls are filled at each showing. Guarded returns a callable, and the last parentheses run
  // it.
  Guarded([this] { FormActivate(); })();
}

void TTheOptForm::FormActivate() {
  ShowOptions();
  ShowReportNames();
}

void TTheOptForm::ShowReportNames() {
  const QSignalBlocker quiet(PriReportName);
  PriReportName->clear();
  // With no thesaurus open the list stays empty.
  if (!main_.IsOpen()) return;
  std::vector<std::string> names;
  main_.Thesaurus()->ListReportFormats(names);
  int widest = 0;
  for (const std::string& name : names) {
    PriReportName->addItem(FromCp1252(name));
    // Measures the text of the item just added, as the combo box will draw it, and not the cp1252
    // bytes.
    widest = std::max(widest, TextWidth(PriReportName->font(),
                                        PriReportName->itemText(PriReportName->count() - 1)));
  }
  // Every name shows whole: the window grows with the widest.
  QStyleOptionComboBox option;
  option.initFrom(PriReportName);
  option.editable = true;
  // Asked for the size of empty contents, the style gives just the frame and the arrow. With a
  // widest name of 140 pixels and 30 around it, the minimum is 170. It is set anew at each
  // listing, so it also shrinks once a long name is gone.
  PriReportName->setMinimumWidth(
      widest +
      style()->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(0, 0), PriReportName).width());
  // The index is found in names but used on the items, so the loop above must add every name in
  // the same order.
  PriReportName->setCurrentIndex(CurrentFormatIndex(names, main_.Thesaurus()->FormatName));
}

// The controls show the options as they stand: the main window sets Name when it opens a
// thesaurus.
void TTheOptForm::ShowOptions() {
  const TPrintOptions& options = main_.PrintOptions();
  const std::pair<QLineEdit*, QString> edits[] = {
      {NameEdit, FromCp1252(options.Name)},
      {PriFrom, FromCp1252(options.From)},
      {PriTo, FromCp1252(options.To)},
      {PriPathname, ShownPath(options.Pathname)},
      {TargetListEdit, ShownPath(options.TargetList)},
      {TargetList2Edit, ShownPath(options.TargetList2)},
  };
  for (const auto& [edit, text] : edits) {
    // Without the blocker setText would run ReadOptions, which stores the spin boxes too: a Split
    // of 3 would be replaced by the 0 still in SpinEdit1 before the list of spin values below is
    // read.
    const QSignalBlocker quiet(edit);
    edit->setText(text);
  }
  const std::pair<QSpinBox*, int> spins[] = {
      {SpinEdit1, options.Split},
      {LeftMarginEdit, options.LeftMargin},
      {TopMarginEdit, options.TopMargin},
      {RightMarginEdit, options.RightMargin},
      {BottomMarginEdit, options.BottomMargin},
  };
  for (const auto& [spin, value] : spins) {
    const QSignalBlocker quiet(spin);
    // A value outside the box's range shows as the nearest bound, while the option itself keeps
    // its value until the next ReadOptions.
    spin->setValue(value);
  }
}

// Stores every control and not only the one that changed, so it relies on ShowOptions having
// filled them all first. A new option needs a line in both functions, and its control a connection
// in the constructor.
void TTheOptForm::ReadOptions() {
  TPrintOptions& options = main_.PrintOptions();
  options.Name = ToCp1252(NameEdit->text());
  options.From = ToCp1252(PriFrom->text());
  options.To = ToCp1252(PriTo->text());
  options.Pathname = PathText(*PriPathname);
  options.Split = SpinEdit1->value();
  options.TargetList = PathText(*TargetListEdit);
  options.TargetList2 = PathText(*TargetList2Edit);
  options.LeftMargin = LeftMarginEdit->value();
  options.TopMargin = TopMarginEdit->value();
  options.RightMargin = RightMarginEdit->value();
  options.BottomMargin = BottomMarginEdit->value();
}

// The name typed or chosen; one the code page cannot hold is refused and the window stays.
void TTheOptForm::OKButtonClick() {
  if (main_.IsOpen()) {
    // An empty result means the name was refused. Returning before accept() keeps the window open
    // for another try, and edits to the other options stay stored, as ReadOptions has already
    // written them.
    const std::optional<std::string> name =
        StoredCp1252(PriReportName->currentText(), main_.Prompter());
    if (!name) return;
    main_.Thesaurus()->LoadReportFormat(*name);
  }
  // Without an open thesaurus there is no format to load, and OK just closes the window.
  accept();
}

// The report formats window may have stored, deleted or retrieved formats.
void TTheOptForm::RepModifyButtonClick() {
  // exec() returns only when the formats window has closed, so the list made next includes what
  // was done there.
  if (TTheRepForm* formats = main_.Windows().TheRepForm) formats->exec();
  ShowReportNames();
}

}  // namespace ravo
