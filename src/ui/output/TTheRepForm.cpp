// TTheRepForm: the current format on the left, the stored formats on the right.
#include "ui/output/TTheRepForm.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTextOption>
#include <QVBoxLayout>

#include <algorithm>
#include <string>
#include <vector>

#include "output/ReportFormatEditing.h"
#include "output/ReportFormats.h"
#include "thesaurus/Thesaurus.h"
#include "ui/DesignScale.h"
#include "ui/RavoApplication.h"
#include "ui/TTheTermForm.h"
#include "ui/Travoform.h"
#include "ui/WidgetText.h"

namespace ravo {

namespace {

// Keeps two views in step: the current format held by the open thesaurus, and the list of formats
// stored in it. Showing the window reloads both through FormActivate. After that the spin boxes
// and the name edit write directly to the thesaurus, while adding or deleting a linktype and
// retrieving a format change it and then call ShowCurrentFormat to read everything back. Filling a
// control must not count as editing it, so signals are blocked during a reload, and whatever a
// handler would have updated is then refreshed by hand.
constexpr int kNameEditLength = 240;
constexpr int kMaxLevels = 100;
// Upper bound of the four linktype spin boxes. The two that add members start at 1, the two
// substitution ones at 0.
constexpr int kMaxLinktype = 255;
// The tab width of the linktype lists, in dialog units (a quarter of an average character).
constexpr int kListTabWidth = 15;

// Draws an item with its tabs at every kListTabWidth dialog units, so that the mnemonics after
// the numbers line up close to them.
class TTabbedItemDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  // The style draws the item with its text removed, which leaves the background and selection to
  // it; the text is then drawn separately, because only QTextOption lets the tab distance be set
  // here.
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QString text = item.text;
    item.text.clear();
    QStyle* style = item.widget ? item.widget->style() : nullptr;
    if (style == nullptr) return;
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, item.widget);
    const QRect room = style->subElementRect(QStyle::SE_ItemViewItemText, &item, item.widget);
    QTextOption textOption(Qt::AlignLeft | Qt::AlignVCenter);
    textOption.setWrapMode(QTextOption::NoWrap);
    // Dialog units become pixels through the item's own font: with an average character 8 pixels
    // wide, the tabs stand 8 * 15 / 4 = 30 pixels apart.
    textOption.setTabStopDistance(QFontMetricsF(item.font).averageCharWidth() * kListTabWidth / 4);
    // The painter is shared with the items drawn next, so the pen and font set below must not stay
    // on it.
    painter->save();
    const bool selected = item.state & QStyle::State_Selected;
    painter->setPen(item.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter->setFont(item.font);
    painter->drawText(room, text, textOption);
    painter->restore();
  }
};

QLabel* BoldLabel(const char* text, QWidget* parent) {
  auto* label = new QLabel(QString::fromLatin1(text), parent);
  QFont bold = label->font();
  bold.setBold(true);
  label->setFont(bold);
  return label;
}

// The buddy receives the focus when the shortcut marked by & in the text is pressed; a text
// without & gives no shortcut.
QLabel* BuddyLabel(const char* text, QWidget* buddy, QWidget* parent) {
  auto* label = new QLabel(QString::fromLatin1(text), parent);
  label->setBuddy(buddy);
  return label;
}

// A new spin box holds 0, and setRange moves that into the range, so a box with minimum 1 starts
// at 1.
QSpinBox* NewSpinBox(const char* name, int minimum, int maximum, QWidget* parent) {
  auto* spin = new QSpinBox(parent);
  spin->setObjectName(QString::fromLatin1(name));
  spin->setRange(minimum, maximum);
  return spin;
}

// Single selection is what lets SelectedRow take the first selected item as the only one.
QListWidget* NewList(const char* name, QWidget* parent) {
  auto* list = new QListWidget(parent);
  list->setObjectName(QString::fromLatin1(name));
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  return list;
}

QPushButton* NewButton(const char* name, const char* caption, QWidget* parent) {
  auto* button = new QPushButton(QString::fromLatin1(caption), parent);
  button->setObjectName(QString::fromLatin1(name));
  // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in the name edit
  // would then press one of them.
  button->setAutoDefault(false);
  return button;
}

// Returns -1 when nothing is selected. The selection is asked rather than the current row, since a
// list can have a current item that is not selected.
int SelectedRow(const QListWidget& list) {
  const QList<QListWidgetItem*> selected = list.selectedItems();
  return selected.isEmpty() ? -1 : list.row(selected.front());
}

// Width and height before scaling; FitList passes them through Scaled and may exceed the width,
// but not the height.
constexpr QSize kMembersListSize(97, 95);
constexpr QSize kReportsListSize(130, 250);

// The list at its design size, or wider where an item needs it: the window grows with it.
void FitList(QListWidget& list, QSize design) {
  int widest = 0;
  for (int i = 0; i < list.count(); ++i)
    widest = std::max(widest, TextWidth(list.font(), list.item(i)->text()));
  // The scroll bar is counted even while hidden, so that its appearance does not cover text. For
  // example, a text of 100, a margin of 6, a frame of 1 on each side and a bar of 17 need 125
  // pixels.
  const int needed = widest + ItemTextMargin(list) + 2 * list.frameWidth() +
                     list.verticalScrollBar()->sizeHint().width();
  // The width is worked out afresh at each call, so a list can also shrink back to its design
  // width once a long item is gone.
  list.setFixedSize(std::max(Scaled(list, design.width()), needed), Scaled(list, design.height()));
}

// Row order matters: DeleteMember passes the selected row on as the position in the set, so these
// lists must stay unsorted. Clearing drops the selection without a signal, which is why
// ShowCurrentFormat calls UpdateMemberDelete afterwards.
void ShowMembers(QListWidget& list, const TThesaur& thesaurus, const TSortedIntList& set) {
  const QSignalBlocker quiet(list);
  list.clear();
  for (const std::string& item : LinktypeItems(thesaurus, set)) list.addItem(FromCp1252(item));
  FitList(list, kMembersListSize);
}

}  // namespace

// The handlers are connected at the very end, so setting up the controls writes nothing to the
// thesaurus. The widgets are children of the window, which destroys them.
TTheRepForm::TTheRepForm(Travoform& main, QWidget* parent)
    : QDialog(parent),
      NameEdit(new QLineEdit(this)),
      LevelSpinEdit(NewSpinBox("LevelSpinEdit", 0, kMaxLevels, this)),
      ExcludersListBox(NewList("ExcludersListBox", this)),
      AddExcluderButton(NewButton("AddExcluderButton", "Add", this)),
      ExcluderSpinEdit(NewSpinBox("ExcluderSpinEdit", 1, kMaxLinktype, this)),
      DeleteExcluderButton(NewButton("DeleteExcluderButton", "Delete", this)),
      FollowedListBox(NewList("FollowedListBox", this)),
      AddFollowedButton(NewButton("AddFollowedButton", "Add", this)),
      FollowedSpinEdit(NewSpinBox("FollowedSpinEdit", 1, kMaxLinktype, this)),
      DeleteFollowedButton(NewButton("DeleteFollowedButton", "Delete", this)),
      RTFSubstCodeSpinEdit(NewSpinBox("RTFSubstCodeSpinEdit", 0, kMaxLinktype, this)),
      HTMLSubstCodeSpinEdit(NewSpinBox("HTMLSubstCodeSpinEdit", 0, kMaxLinktype, this)),
      ReportsListBox(NewList("ReportsListBox", this)),
      DeleteButton(NewButton("DeleteButton", "&Delete", this)),
      RetrieveButton(NewButton("RetrieveButton", "<- &Retrieve", this)),
      SaveButton(NewButton("SaveButton", "&Save ->", this)),
      CloseButton(NewButton("CloseButton", "Close", this)),
      main_(main) {
  setObjectName(QStringLiteral("TheRepForm"));
  setWindowTitle(QStringLiteral("Ravo32 report formats"));
  NameEdit->setObjectName(QStringLiteral("NameEdit"));
  NameEdit->setMaxLength(kNameEditLength);
  SetUpperCaseInput(*NameEdit, true);
  // Sorting means that a row number says nothing about the order in which ListReportFormats gave
  // the names; delete and retrieve therefore identify a format by the text of its row.
  ReportsListBox->setSortingEnabled(true);
  for (QListWidget* list : {ExcludersListBox, FollowedListBox}) {
    // A view does not take ownership of its delegate, so the list is made its parent as well.
    list->setItemDelegate(new TTabbedItemDelegate(list));
    FitList(*list, kMembersListSize);
  }
  FitList(*ReportsListBox, kReportsListSize);
  DeleteExcluderButton->setEnabled(false);
  DeleteFollowedButton->setEnabled(false);
  RetrieveButton->setEnabled(false);

  auto* left = new QGridLayout;
  left->addWidget(BoldLabel("Current format:", this), 0, 0, 1, 4);
  left->addWidget(BuddyLabel("&Name:", NameEdit, this), 1, 0);
  left->addWidget(NameEdit, 1, 1, 1, 3);
  left->addWidget(BuddyLabel("&Levels:", LevelSpinEdit, this), 2, 0);
  left->addWidget(LevelSpinEdit, 2, 1);
  const struct {
    const char* Label;
    QListWidget* List;
    QPushButton* Add;
    QSpinBox* Value;
    QPushButton* Delete;
  } sets[] = {
      {"&Excluder linktypes:", ExcludersListBox, AddExcluderButton, ExcluderSpinEdit,
       DeleteExcluderButton},
      {"&Followed linktypes:", FollowedListBox, AddFollowedButton, FollowedSpinEdit,
       DeleteFollowedButton},
  };
  for (int i = 0; i < 2; ++i) {
    // Each set takes two grid columns: 0 and 1 for the excluders, 2 and 3 for the followed
    // linktypes. The heading, the name edit and the substitution box are placed to match these
    // four columns.
    const int column = 2 * i;
    left->addWidget(BuddyLabel(sets[i].Label, sets[i].List, this), 3, column, 1, 2);
    left->addWidget(sets[i].List, 4, column, 1, 2);
    left->addWidget(sets[i].Add, 5, column);
    left->addWidget(sets[i].Value, 5, column + 1);
    left->addWidget(sets[i].Delete, 6, column, 1, 2);
  }
  auto* substitution = new QGroupBox(QStringLiteral("Substitution linktypes:"), this);
  auto* substitutionLayout = new QGridLayout(substitution);
  substitutionLayout->addWidget(BuddyLabel("for RTF:", RTFSubstCodeSpinEdit, substitution), 0, 0);
  substitutionLayout->addWidget(RTFSubstCodeSpinEdit, 0, 1);
  substitutionLayout->addWidget(BuddyLabel("for HTML:", HTMLSubstCodeSpinEdit, substitution), 0, 2);
  substitutionLayout->addWidget(HTMLSubstCodeSpinEdit, 0, 3);
  left->addWidget(substitution, 7, 0, 1, 4);

  auto* middle = new QVBoxLayout;
  middle->addStretch();
  middle->addWidget(SaveButton);
  middle->addWidget(RetrieveButton);
  middle->addStretch();

  auto* right = new QVBoxLayout;
  right->addWidget(BoldLabel("Stored formats:", this));
  right->addWidget(ReportsListBox);
  right->addWidget(DeleteButton);
  right->addStretch();
  right->addWidget(CloseButton);

  auto* layout = new QGridLayout(this);
  layout->addLayout(left, 0, 0);
  layout->addLayout(middle, 0, 1);
  layout->addLayout(right, 0, 2);
  // The window always takes the size its contents ask for, so it follows when FitList widens a
  // list, and the user cannot resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // textChanged fires for text set by code as well as for typing, so code that loads a name has to
  // block the edit's signals.
  connect(NameEdit, &QLineEdit::textChanged, this, Guarded([this] { NameEditChange(); }));
  // The spin box's range of 0 to 100 makes the cast to a byte lossless.
  connect(LevelSpinEdit, &QSpinBox::valueChanged, this, Guarded([this] {
            if (main_.IsOpen())
              main_.Thesaurus()->Levels = static_cast<uint8_t>(LevelSpinEdit->value());
          }));
  connect(RTFSubstCodeSpinEdit, &QSpinBox::valueChanged, this, Guarded([this] {
            if (main_.IsOpen())
              main_.Thesaurus()->RtfSubst = static_cast<int16_t>(RTFSubstCodeSpinEdit->value());
          }));
  connect(HTMLSubstCodeSpinEdit, &QSpinBox::valueChanged, this, Guarded([this] {
            if (main_.IsOpen())
              main_.Thesaurus()->HtmlSubst = static_cast<int16_t>(HTMLSubstCodeSpinEdit->value());
          }));
  connect(AddExcluderButton, &QPushButton::clicked, this,
          Guarded([this] { AddMember(main_.Thesaurus()->Excluders, *ExcluderSpinEdit); }));
  connect(AddFollowedButton, &QPushButton::clicked, this,
          Guarded([this] { AddMember(main_.Thesaurus()->Followed, *FollowedSpinEdit); }));
  connect(DeleteExcluderButton, &QPushButton::clicked, this,
          Guarded([this] { DeleteMember(main_.Thesaurus()->Excluders, *ExcludersListBox); }));
  connect(DeleteFollowedButton, &QPushButton::clicked, this,
          Guarded([this] { DeleteMember(main_.Thesaurus()->Followed, *FollowedListBox); }));
  connect(ExcludersListBox, &QListWidget::itemSelectionChanged, this,
          [this] { UpdateMemberDelete(*ExcludersListBox, *DeleteExcluderButton); });
  connect(FollowedListBox, &QListWidget::itemSelectionChanged, this,
          [this] { UpdateMemberDelete(*FollowedListBox, *DeleteFollowedButton); });
  // The selection signal also covers the keyboard, so the buttons follow the arrow keys as well as
  // a click.
  connect(ReportsListBox, &QListWidget::itemSelectionChanged, this,
          [this] { ReportsListBoxClick(); });
  connect(DeleteButton, &QPushButton::clicked, this, Guarded([this] { DeleteButtonClick(); }));
  connect(RetrieveButton, &QPushButton::clicked, this, Guarded([this] { RetrieveButtonClick(); }));
  connect(SaveButton, &QPushButton::clicked, this, Guarded([this] { SaveButtonClick(); }));
  // Closing undoes nothing: edits are already in the current format, whether or not it was saved.
  connect(CloseButton, &QPushButton::clicked, this, &QDialog::reject);
}

// Reloading at each show event means that a window used again picks up what has changed since.
void TTheRepForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  Guarded([this] { FormActivate(); })();
}

bool TTheRepForm::ReadOnly() const {
  return !main_.IsWritable();
}

void TTheRepForm::FormActivate() {
  DeleteButton->setEnabled(!ReadOnly());
  // ShowCurrentFormat decides on Save again, taking the format's name into account, so it has to
  // run after this line.
  SaveButton->setEnabled(!ReadOnly());
  ShowStoredFormats();
  ShowCurrentFormat();
}

void TTheRepForm::ShowStoredFormats() {
  const QSignalBlocker quiet(ReportsListBox);
  ReportsListBox->clear();
  // Tested after the clear, so that the names of a closed thesaurus do not stay in the list.
  if (!main_.IsOpen()) return;
  std::vector<std::string> names;
  main_.Thesaurus()->ListReportFormats(names);
  for (const std::string& name : names) ReportsListBox->addItem(FromCp1252(name));
  FitList(*ReportsListBox, kReportsListSize);
}

// The controls show the current format without changing it: a stored level above the spin
// edit's 100 is shown as 100 but kept.
void TTheRepForm::ShowCurrentFormat() {
  if (!main_.IsOpen()) return;
  const TThesaur& thesaurus = *main_.Thesaurus();
  {
    // Otherwise loading the name would run NameEditChange, which writes the name back to the
    // thesaurus.
    const QSignalBlocker quiet(NameEdit);
    SetEditText(*NameEdit, thesaurus.FormatName);
  }
  // Done here because NameEditChange, which otherwise keeps Save up to date, is blocked while the
  // name is loaded.
  SaveButton->setEnabled(MaySaveReportFormat(thesaurus.FormatName, ReadOnly()));
  // The valueChanged handlers store what the box holds. With a stored level of 150 the box clamps
  // to 100, and without the block that 100 would replace the 150. A substitution linktype outside
  // 0 to 255 is protected in the same way.
  for (QSpinBox* spin : {LevelSpinEdit, RTFSubstCodeSpinEdit, HTMLSubstCodeSpinEdit})
    spin->blockSignals(true);
  LevelSpinEdit->setValue(thesaurus.Levels);
  RTFSubstCodeSpinEdit->setValue(thesaurus.RtfSubst);
  HTMLSubstCodeSpinEdit->setValue(thesaurus.HtmlSubst);
  for (QSpinBox* spin : {LevelSpinEdit, RTFSubstCodeSpinEdit, HTMLSubstCodeSpinEdit})
    spin->blockSignals(false);
  ShowMembers(*ExcludersListBox, thesaurus, thesaurus.Excluders);
  ShowMembers(*FollowedListBox, thesaurus, thesaurus.Followed);
  // Has to follow the refilling, which removed the selection while the lists' signals were
  // blocked.
  UpdateMemberDelete(*ExcludersListBox, *DeleteExcluderButton);
  UpdateMemberDelete(*FollowedListBox, *DeleteFollowedButton);
}

// A name the code page cannot hold is refused; the edit shows the current name again.
void TTheRepForm::NameEditChange() {
  if (!main_.IsOpen()) return;
  TThesaur& thesaurus = *main_.Thesaurus();
  const std::optional<std::string> name = StoredCp1252(NameEdit->text(), main_.Prompter());
  if (!name) {
    // Putting the old name back would otherwise call this handler again from within itself.
    const QSignalBlocker quiet(NameEdit);
    SetEditText(*NameEdit, thesaurus.FormatName);
    return;
  }
  SetReportFormatName(thesaurus, *name);
  // The edit itself is left alone on success, so the cursor does not move while the user types.
  SaveButton->setEnabled(MaySaveReportFormat(*name, ReadOnly()));
}

// The set belongs to the current format and is changed in place. Both lists are then rebuilt from
// the thesaurus, so they show what the set really holds, whatever Add did with the value.
void TTheRepForm::AddMember(TSortedIntList& set, const QSpinBox& value) {
  set.Add(value.value());
  ShowCurrentFormat();
}

void TTheRepForm::DeleteMember(TSortedIntList& set, const QListWidget& list) {
  DeleteMemberAt(set, SelectedRow(list));
  ShowCurrentFormat();
}

void TTheRepForm::UpdateMemberDelete(const QListWidget& list, QPushButton& deleteButton) {
  deleteButton.setEnabled(MayDeleteMember(list.count(), SelectedRow(list)));
}

// Retrieving changes only the format in memory and needs just a selection, whereas deleting also
// depends on the thesaurus being writable.
void TTheRepForm::ReportsListBoxClick() {
  const bool selected = SelectedRow(*ReportsListBox) >= 0;
  DeleteButton->setEnabled(MayDeleteStoredFormat(selected, ReadOnly()));
  RetrieveButton->setEnabled(selected);
}

void TTheRepForm::DeleteButtonClick() {
  const int row = SelectedRow(*ReportsListBox);
  // FormActivate enables Delete by writability alone, so a click can arrive with no row selected.
  if (row < 0 || ReadOnly()) return;
  main_.Thesaurus()->DeleteReportFormat(ToCp1252(ReportsListBox->item(row)->text()));
  // The stored format is deleted first, so the row stays if that call throws. takeItem hands the
  // item over to the caller, who has to delete it.
  delete ReportsListBox->takeItem(row);
}

// Replaces the current format in memory, including edits not saved, and then shows the result. It
// has no read-only test because nothing is stored.
void TTheRepForm::RetrieveButtonClick() {
  const int row = SelectedRow(*ReportsListBox);
  if (row < 0 || !main_.IsOpen()) return;
  main_.Thesaurus()->LoadReportFormat(ToCp1252(ReportsListBox->item(row)->text()));
  ShowCurrentFormat();
}

void TTheRepForm::SaveButtonClick() {
  if (ReadOnly() || main_.Thesaurus()->FormatName.empty()) return;
  main_.Thesaurus()->SaveReportFormat();
  // The list is read again rather than appended to, so it shows what the thesaurus now reports as
  // stored.
  ShowStoredFormats();
}

}  // namespace ravo
