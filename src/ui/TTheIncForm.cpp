// TTheIncForm: the grid of incompatible pairs, adding and deleting them.
#include "ui/TTheIncForm.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>

#include <algorithm>
#include <limits>

#include "thesaurus/Thesaurus.h"
#include "ui/DesignScale.h"
#include "ui/LinktypeDialogLogic.h"
#include "ui/RavoApplication.h"
#include "ui/Travoform.h"

namespace ravo {

namespace {

QSpinBox* NewLinktypeSpinBox(const QString& name, QWidget* parent) {
  auto* spin = new QSpinBox(parent);
  spin->setObjectName(name);
  // The limits are those of int16_t, -32768 to 32767, the width in which a pair's linktypes are
  // shown and stored.
  spin->setRange(std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max());
  return spin;
}

QTableWidget* NewGrid(QWidget* parent) {
  auto* grid = new QTableWidget(1, 2, parent);
  grid->setObjectName(QStringLiteral("DrawGrid1"));
  grid->horizontalHeader()->hide();
  grid->verticalHeader()->hide();
  grid->horizontalHeader()->setDefaultSectionSize(Scaled(*grid, 56));
  // The style's own minimum can be larger than the wanted row height, so the minimum is set to
  // that height as well.
  grid->verticalHeader()->setMinimumSectionSize(Scaled(*grid, 16));
  grid->verticalHeader()->setDefaultSectionSize(Scaled(*grid, 16));
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  // Cells cannot be typed into; pairs change only through the Add and Delete buttons.
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setWordWrap(false);
  return grid;
}

QTableWidgetItem* NumberItem(int16_t number) {
  auto* item = new QTableWidgetItem(QString::number(number));
  item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  return item;
}

}  // namespace

TTheIncForm::TTheIncForm(Travoform& main, QWidget* parent)
    : QDialog(parent),
      DrawGrid1(NewGrid(this)),
      Linktype1SpinEdit(NewLinktypeSpinBox(QStringLiteral("Linktype1SpinEdit"), this)),
      LInktype2SpinEdit(NewLinktypeSpinBox(QStringLiteral("LInktype2SpinEdit"), this)),
      AddButton(new QPushButton(QStringLiteral("&Add"), this)),
      DeleteButton(new QPushButton(QStringLiteral("&Delete"), this)),
      CloseButton(new QPushButton(QStringLiteral("Close"), this)),
      main_(main) {
  setObjectName(QStringLiteral("TheIncForm"));
  setWindowTitle(QStringLiteral("Ravo32 incompatible linktypes"));
  resize(Scaled(*this, QSize(267, 244)));
  // Add stays off until UpdateAddButton has looked at the two numbers, first when the dialog is
  // shown.
  AddButton->setEnabled(false);
  CloseButton->setDefault(true);  // Escape closes the dialog as well

  auto* label1 = new QLabel(QStringLiteral("&1"), this);
  label1->setBuddy(Linktype1SpinEdit);
  auto* label2 = new QLabel(QStringLiteral("&2"), this);
  label2->setBuddy(LInktype2SpinEdit);
  auto* layout = new QGridLayout(this);
  layout->addWidget(DrawGrid1, 0, 0, 6, 1);
  layout->addWidget(label1, 0, 1);
  layout->addWidget(Linktype1SpinEdit, 0, 2);
  layout->addWidget(label2, 1, 1);
  layout->addWidget(LInktype2SpinEdit, 1, 2);
  layout->addWidget(AddButton, 2, 1, 1, 2);
  layout->addWidget(DeleteButton, 3, 1, 1, 2);
  // The empty row 4 takes the spare height, which keeps Close at the bottom beside the grid.
  layout->setRowStretch(4, 1);
  layout->addWidget(CloseButton, 5, 1, 1, 2);

  connect(Linktype1SpinEdit, &QSpinBox::valueChanged, this, [this] { UpdateAddButton(); });
  connect(LInktype2SpinEdit, &QSpinBox::valueChanged, this, [this] { UpdateAddButton(); });
  connect(DrawGrid1, &QTableWidget::cellClicked, this, [this] { UpdateDeleteButton(); });
  connect(AddButton, &QPushButton::clicked, this, Guarded([this] { AddButtonClick(); }));
  connect(DeleteButton, &QPushButton::clicked, this, Guarded([this] { DeleteButtonClick(); }));
  // Closing has nothing left to store, since Add and Delete work on the thesaurus directly.
  connect(CloseButton, &QPushButton::clicked, this, &QDialog::accept);
}

void TTheIncForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  Guarded([this] { FormActivate(); })();
}

void TTheIncForm::FormActivate() {
  // The rows must be in place before a current cell is set. ShowPairs leaves at least one row, so
  // cell (0, 0) exists even without pairs.
  ShowPairs();
  // Like a drawing grid, the window always has a current row.
  if (DrawGrid1->currentRow() < 0) DrawGrid1->setCurrentCell(0, 0);
  DeleteButton->setEnabled(main_.IsWritable());
  // The spin boxes keep their numbers between showings and signal only changes, so the button has
  // to be worked out here for the thesaurus now open.
  UpdateAddButton();
}

void TTheIncForm::AddButtonClick() {
  // The numbers are not checked here: the button is enabled only while MayAddIncompatible accepts
  // them.
  AddIncompatiblePair(*main_.Thesaurus(), Linktype1SpinEdit->value(), LInktype2SpinEdit->value());
  ShowPairs();
}

void TTheIncForm::DeleteButtonClick() {
  const TNumPairList& pairs = main_.Thesaurus()->Incompatibles;
  const int row = DrawGrid1->currentRow();
  // Covers both a missing current row and the blank row shown when there are no pairs: then row is
  // 0 and the size is 0, so nothing is deleted. Delete may therefore stay enabled on an empty
  // grid.
  if (row < 0 || row >= static_cast<int>(pairs.size())) return;
  // A copy, not a reference: the deletion changes the very list that a reference would point into.
  const TNumPair pair = pairs[static_cast<std::size_t>(row)];
  main_.Thesaurus()->DeleteIncompatible(pair.First, pair.Second);
  ShowPairs();
}

// Runs at activation and after each change of either number, so the button follows what the boxes
// hold.
void TTheIncForm::UpdateAddButton() {
  AddButton->setEnabled(MayAddIncompatible(main_.IsWritable(), Linktype1SpinEdit->value(),
                                           LInktype2SpinEdit->value()));
}

void TTheIncForm::UpdateDeleteButton() {
  DeleteButton->setEnabled(main_.IsWritable() && DrawGrid1->currentRow() >= 0);
}

void TTheIncForm::ShowPairs() {
  // Without an open thesaurus the pointer is null and the count 0, which gives a blank grid.
  const TNumPairList* pairs = main_.IsOpen() ? &main_.Thesaurus()->Incompatibles : nullptr;
  const int count = pairs != nullptr ? static_cast<int>(pairs->size()) : 0;
  // Changing the row count keeps the cells of the rows that remain. Without this, deleting the
  // last pair would leave it visible in the one row that stays.
  DrawGrid1->clearContents();
  DrawGrid1->setRowCount(std::max(count, 1));
  for (int row = 0; row < count; ++row) {
    const TNumPair& pair = (*pairs)[static_cast<std::size_t>(row)];
    // Row n shows pair n, and DeleteButtonClick depends on that to find the pair again. The grid
    // takes ownership of the items.
    DrawGrid1->setItem(row, 0, NumberItem(pair.First));
    DrawGrid1->setItem(row, 1, NumberItem(pair.Second));
  }
}

}  // namespace ravo
