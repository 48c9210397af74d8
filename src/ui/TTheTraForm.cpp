// TTheTraForm: the rules grid with its pictures, adding, deleting and switching rules, and Apply.
#include "ui/TTheTraForm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>
#include <functional>
#include <iterator>
#include <utility>

#include "thesaurus/StructureTransform.h"
#include "thesaurus/Thesaurus.h"
#include "ui/DesignScale.h"
#include "ui/RavoApplication.h"
#include "ui/Travoform.h"

namespace ravo {

namespace {

// The number of entries is also the grid's column count: the switch picture, the transformation,
// then the three link types.
constexpr int kColumnWidths[] = {23, 71, 51, 47, 51};
constexpr int kRowHeight = 16;
// The largest int16_t, so the casts in AddButtonClick cannot lose part of a spin box's value.
constexpr int kLinktypeMaximum = 32767;

// A grid that reports each mouse press after it has moved its current row, and that keeps
// character keys for itself instead of searching its rows for them.
class TRulesGrid : public QTableWidget {
 public:
  TRulesGrid(std::function<void(int x)> mousePressed, std::function<void()> characterKey,
             QWidget* parent)
      : QTableWidget(1, static_cast<int>(std::size(kColumnWidths)), parent),
        mousePressed_(std::move(mousePressed)),
        characterKey_(std::move(characterKey)) {}

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    // The base class moves the current row first; the callback acts on the current row and would
    // otherwise switch the rule that was current before the press.
    QTableWidget::mousePressEvent(event);
    mousePressed_(event->position().toPoint().x());
  }
  void keyPressEvent(QKeyEvent* event) override {
    // Combinations with Control or Alt go to the base class, and so do keys without printable
    // text, such as the arrows and Enter, which keeps keyboard navigation working. A space is
    // printable and counts as a character key.
    const bool command = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    if (!command && !event->text().isEmpty() && event->text().front().isPrint()) {
      characterKey_();
      return;
    }
    QTableWidget::keyPressEvent(event);
  }

 private:
  std::function<void(int x)> mousePressed_;
  std::function<void()> characterKey_;
};

// Draws a cell's picture stretched over the whole cell; a cell without one is drawn as usual.
class TStretchedPictureDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    // The cast gives a null pixmap when the cell has no picture, which is the case for the blank
    // row shown when there are no rules.
    const QPixmap picture = qvariant_cast<QPixmap>(index.data(Qt::DecorationRole));
    if (picture.isNull()) {
      QStyledItemDelegate::paint(painter, option, index);
      return;
    }
    painter->drawPixmap(option.rect, picture);
  }
};

// A white box with a grey frame, ticked or empty.
QPixmap CheckBoxPicture(bool ticked) {
  QPixmap picture(16, 16);
  picture.fill(Qt::white);
  QPainter painter(&picture);
  painter.setPen(QPen(Qt::darkGray, 1));
  // With a pen one pixel wide this covers pixels 1 to 14 of 16, leaving a white margin of one
  // pixel on each side.
  painter.drawRect(1, 1, 13, 13);
  if (ticked) {
    // Smoothing starts only after the frame is drawn, so the frame's straight lines stay sharp.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QPointF tick[] = {{4.0, 8.0}, {7.0, 11.0}, {12.0, 4.5}};
    painter.drawPolyline(tick, static_cast<int>(std::size(tick)));
  }
  return picture;
}

QSpinBox* NewLinktypeSpinBox(const QString& name, QWidget* parent) {
  auto* spin = new QSpinBox(parent);
  spin->setObjectName(name);
  spin->setRange(0, kLinktypeMaximum);
  return spin;
}

QComboBox* NewTransformationComboBox(QWidget* parent) {
  auto* combo = new QComboBox(parent);
  combo->setObjectName(QStringLiteral("TraTypeComboBox"));
  // The order of the items must match the values of TTransformation: AddButtonClick casts the
  // chosen index to that type, and ShowRules looks a name up by the number taken from a rule's
  // Kind.
  for (const TTransformation transformation :
       {TTransformation::DeleteLink3, TTransformation::MakeVirtualNode}) {
    combo->addItem(
        QString::fromStdString(TransformationName(static_cast<int16_t>(transformation))));
  }
  combo->setCurrentIndex(0);
  return combo;
}

// The grid's design columns scaled to its font; the transformation's column is at least as wide
// as the longest name `names` offers, so that no name is cut.
void ArrangeGrid(QTableWidget& grid, const QComboBox& names) {
  grid.setObjectName(QStringLiteral("DrawGrid1"));
  grid.horizontalHeader()->hide();
  grid.verticalHeader()->hide();
  // The header makes no section narrower than its minimum, so the minimum is lowered to the
  // narrowest column before the widths are set.
  grid.horizontalHeader()->setMinimumSectionSize(Scaled(grid, kColumnWidths[0]));
  for (int column = 0; column < grid.columnCount(); ++column) {
    grid.setColumnWidth(column, Scaled(grid, kColumnWidths[column]));
  }
  // Column 1 only ever grows here: each name is measured in the grid's font with the item margin
  // added, and the widest need wins.
  for (int i = 0; i < names.count(); ++i) {
    const int needed = TextWidth(grid.font(), names.itemText(i)) + ItemTextMargin(grid);
    grid.setColumnWidth(1, std::max(grid.columnWidth(1), needed));
  }
  // The sum uses the final widths, so it has to follow the widening of column 1. The frame counts
  // twice, for the left and right sides.
  int columnsWidth = 2 * grid.frameWidth();
  for (int column = 0; column < grid.columnCount(); ++column)
    columnsWidth += grid.columnWidth(column);
  grid.setMinimumWidth(columnsWidth);
  grid.verticalHeader()->setMinimumSectionSize(Scaled(grid, kRowHeight));
  grid.verticalHeader()->setDefaultSectionSize(Scaled(grid, kRowHeight));
  grid.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grid.setShowGrid(true);
  grid.setSelectionBehavior(QAbstractItemView::SelectRows);
  grid.setSelectionMode(QAbstractItemView::SingleSelection);
  grid.setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid.setWordWrap(false);
  // A view does not own its delegates; the grid as parent frees this one.
  grid.setItemDelegateForColumn(0, new TStretchedPictureDelegate(&grid));
}

}  // namespace

// The grid's callbacks capture `this` while the members are still being built, which works because
// they run only on later mouse and key events. The callable that Guarded returns is invoked
// without arguments, so the mouse callback captures `x` in an inner lambda and calls the guarded
// result at once.
TTheTraForm::TTheTraForm(Travoform& mainWindow, QWidget* parent)
    : QDialog(parent),
      DrawGrid1(new TRulesGrid([this](int x) { Guarded([this, x] { GridMousePress(x); })(); },
                               Guarded([this] { SwitchCurrentRule(); }), this)),
      TraTypeComboBox(NewTransformationComboBox(this)),
      Linktype1SpinEdit(NewLinktypeSpinBox(QStringLiteral("Linktype1SpinEdit"), this)),
      LInktype2SpinEdit(NewLinktypeSpinBox(QStringLiteral("LInktype2SpinEdit"), this)),
      Linktype3SpinEdit(NewLinktypeSpinBox(QStringLiteral("Linktype3SpinEdit"), this)),
      AddButton(new QPushButton(QStringLiteral("&Add"), this)),
      DeleteButton(new QPushButton(QStringLiteral("&Delete"), this)),
      ApplyButton(new QPushButton(QStringLiteral("Apply"), this)),
      CloseButton(new QPushButton(QStringLiteral("Close"), this)),
      CheckedImage(CheckBoxPicture(true)),
      UnchckdImage(CheckBoxPicture(false)),
      mainWindow_(mainWindow) {
  setObjectName(QStringLiteral("TheTraForm"));
  setWindowTitle(QStringLiteral("Ravo32 - Structure transformation"));
  resize(Scaled(*this, QSize(360, 243)));
  // This needs the combo box already filled, because its item texts decide the width of column 1.
  ArrangeGrid(*DrawGrid1, *TraTypeComboBox);
  AddButton->setObjectName(QStringLiteral("AddButton"));
  DeleteButton->setObjectName(QStringLiteral("DeleteButton"));
  ApplyButton->setObjectName(QStringLiteral("ApplyButton"));
  AddButton->setEnabled(false);
  CloseButton->setDefault(true);  // Escape closes the dialog as well

  // Each control follows the label whose mnemonic reaches it.
  const auto addLabelled = [this](QHBoxLayout& row, const QString& caption, QWidget* control) {
    auto* label = new QLabel(caption, this);
    label->setBuddy(control);
    row.addWidget(label);
    row.addWidget(control, 1);
  };
  auto* transformation = new QHBoxLayout;
  addLabelled(*transformation, QStringLiteral("&Transformation"), TraTypeComboBox);
  auto* linktypes = new QHBoxLayout;
  linktypes->addWidget(new QLabel(QStringLiteral("Link types:"), this));
  addLabelled(*linktypes, QStringLiteral("&1"), Linktype1SpinEdit);
  addLabelled(*linktypes, QStringLiteral("&2"), LInktype2SpinEdit);
  addLabelled(*linktypes, QStringLiteral("&3"), Linktype3SpinEdit);
  auto* layout = new QGridLayout(this);
  // The grid spans the five rows beside the buttons. The empty row 3 takes the spare height, which
  // pushes Close to the bottom.
  layout->addWidget(DrawGrid1, 0, 0, 5, 1);
  layout->addWidget(AddButton, 0, 1);
  layout->addWidget(DeleteButton, 1, 1);
  layout->addWidget(ApplyButton, 2, 1);
  layout->setRowStretch(3, 1);
  layout->addWidget(CloseButton, 4, 1);
  layout->addLayout(transformation, 5, 0, 1, 2);
  layout->addLayout(linktypes, 6, 0, 1, 2);

  // Add depends on all three values together, so a change in one of them rechecks the whole
  // condition.
  for (QSpinBox* spin : {Linktype1SpinEdit, LInktype2SpinEdit, Linktype3SpinEdit}) {
    connect(spin, &QSpinBox::valueChanged, this, [this] { UpdateButtons(); });
  }
  connect(AddButton, &QPushButton::clicked, this, Guarded([this] { AddButtonClick(); }));
  connect(DeleteButton, &QPushButton::clicked, this, Guarded([this] { DeleteButtonClick(); }));
  connect(ApplyButton, &QPushButton::clicked, this, Guarded([this] { Apply(); }));
  connect(CloseButton, &QPushButton::clicked, this, &QDialog::accept);
}

void TTheTraForm::Apply() {
  // The check stands here as well as in the button's state, since a call from the main menu does
  // not pass through ApplyButton.
  if (!mainWindow_.IsWritable()) return;
  ApplyTransformRules(*mainWindow_.Thesaurus(), mainWindow_.Prompter());
  // The rules can change the thesaurus's links, so the terms list and the references are both
  // rebuilt from it.
  mainWindow_.FillTermsList();
  mainWindow_.ShowReferences();
}

void TTheTraForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // This runs for each show event, including a restore from minimised, which does no more than
  // read the rules again.
  Guarded([this] { FormActivate(); })();
}

void TTheTraForm::FormActivate() {
  // ShowRules leaves at least one row, so cell (0, 0) exists when it is made current below.
  ShowRules();
  // Like a drawing grid, the window always has a current row.
  if (DrawGrid1->currentRow() < 0) DrawGrid1->setCurrentCell(0, 0);
  UpdateButtons();
}

void TTheTraForm::UpdateButtons() {
  const bool writable = mainWindow_.IsWritable();
  // Delete stays enabled on a writable thesaurus even when there is no rule; DeleteButtonClick
  // then finds no current rule and does nothing.
  DeleteButton->setEnabled(writable);
  ApplyButton->setEnabled(writable);
  // A rule needs three link types above zero: 5, 3 and 0 leave Add disabled.
  AddButton->setEnabled(writable && Linktype1SpinEdit->value() > 0 &&
                        LInktype2SpinEdit->value() > 0 && Linktype3SpinEdit->value() > 0);
}

void TTheTraForm::AddButtonClick() {
  // There is no check for a writable thesaurus here; the method relies on UpdateButtons to keep
  // Add disabled without one.
  TThesaur& thesaurus = *mainWindow_.Thesaurus();
  const auto transformation = static_cast<TTransformation>(TraTypeComboBox->currentIndex());
  // The new rule goes to the end and becomes the last row, so the rows of the existing rules do
  // not shift.
  thesaurus.TransformRules.push_back({NewRuleKind(transformation),
                                      static_cast<int16_t>(Linktype1SpinEdit->value()),
                                      static_cast<int16_t>(LInktype2SpinEdit->value()),
                                      static_cast<int16_t>(Linktype3SpinEdit->value())});
  thesaurus.SaveTransformRules();
  ShowRules();
}

void TTheTraForm::DeleteButtonClick() {
  const int rule = CurrentRule();
  if (rule < 0) return;
  TThesaur& thesaurus = *mainWindow_.Thesaurus();
  // Row numbers are indexes into TransformRules. After deleting rule 1 of rules 0 to 2, the former
  // rule 2 moves to row 1, which stays current, so a second Delete removes that one.
  thesaurus.TransformRules.erase(thesaurus.TransformRules.begin() + rule);
  thesaurus.SaveTransformRules();
  ShowRules();
}

void TTheTraForm::SwitchCurrentRule() {
  const int rule = CurrentRule();
  // The grid still takes presses and keys on a read-only thesaurus, so the test is made here and
  // not through a disabled control.
  if (rule < 0 || !mainWindow_.IsWritable()) return;
  TThesaur& thesaurus = *mainWindow_.Thesaurus();
  int16_t& kind = thesaurus.TransformRules[static_cast<std::size_t>(rule)].Kind;
  // Bit 0 of Kind is the switch and the rest is the transformation. Kind 2 becomes 3 and then 2
  // again, while Kind / 2 stays 1 throughout. The cast is needed because the operator works in
  // int.
  kind = static_cast<int16_t>(kind ^ 1);
  thesaurus.SaveTransformRules();
  ShowRules();
}

void TTheTraForm::GridMousePress(int x) {
  // A press in another column only selects its row.
  if (x < DrawGrid1->columnWidth(0)) SwitchCurrentRule();
}

void TTheTraForm::ShowRules() {
  // Without an open thesaurus the list counts as empty, so the grid shows its single blank row.
  const TTraRuleList* rules =
      mainWindow_.IsOpen() ? &mainWindow_.Thesaurus()->TransformRules : nullptr;
  const int count = rules != nullptr ? static_cast<int>(rules->size()) : 0;
  // Items are replaced one by one: clearing the grid would reset it and lose its current row.
  DrawGrid1->setRowCount(std::max(count, 1));
  if (count == 0) {
    for (int column = 0; column < DrawGrid1->columnCount(); ++column) {
      // takeItem hands the item over to the caller, so it is deleted here. A cell without an item
      // gives null, which delete accepts.
      delete DrawGrid1->takeItem(0, column);
    }
  }
  for (int row = 0; row < count; ++row) {
    const TTraRule& rule = (*rules)[static_cast<std::size_t>(row)];
    auto* picture = new QTableWidgetItem;
    // Kind 3 gives a ticked box and, as 3 / 2 = 1, the combo box's second name. setItem takes
    // ownership of the new item and deletes the one it replaces.
    picture->setData(Qt::DecorationRole, (rule.Kind & 1) != 0 ? CheckedImage : UnchckdImage);
    DrawGrid1->setItem(row, 0, picture);
    // A transformation without an item (a damaged record) shows no name.
    DrawGrid1->setItem(row, 1, new QTableWidgetItem(TraTypeComboBox->itemText(rule.Kind / 2)));
    const int16_t linktypes[] = {rule.Linktype1, rule.Linktype2, rule.Linktype3};
    for (int i = 0; i < 3; ++i) {
      DrawGrid1->setItem(row, 2 + i, new QTableWidgetItem(QString::number(linktypes[i])));
    }
  }
}

int TTheTraForm::CurrentRule() const {
  if (!mainWindow_.IsOpen()) return -1;
  const int row = DrawGrid1->currentRow();
  const int count = static_cast<int>(mainWindow_.Thesaurus()->TransformRules.size());
  // The blank row of an empty list is row 0 with a count of 0, so it gives -1 and callers never
  // index an empty vector with it.
  return row >= 0 && row < count ? row : -1;
}

}  // namespace ravo
