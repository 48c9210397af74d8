// The explosion window: a grid over the ranked list of the main window's explosion.
#include "ui/analysis/TTheExpForm.h"

#include <QHeaderView>
#include <QVBoxLayout>

#include "ui/RavoApplication.h"
#include "ui/Travoform.h"
#include "ui/WidgetText.h"

namespace ravo {

// Copies the main window's ranked explosion entries into a read-only grid and makes a
// double-clicked term the heading. The cells are copies, so Refresh must run again once the
// explosion changes. A double-click passes on only a row number, which is looked up in the current
// explosion, so row r has to stand for ranked entry r.
TTheExpForm::TTheExpForm(Travoform& main, QWidget* parent)
    : QWidget(parent, Qt::Window), DrawGrid1(new QTableWidget(this)), main_(main) {
  setObjectName(QStringLiteral("TheExpForm"));
  setWindowTitle(QStringLiteral("Ravo32 explosion"));
  DrawGrid1->setObjectName(QStringLiteral("DrawGrid1"));
  DrawGrid1->setColumnCount(2);
  DrawGrid1->setHorizontalHeaderLabels({QStringLiteral("Weight"), QStringLiteral("Term")});
  DrawGrid1->setColumnWidth(0, 46);
  DrawGrid1->setColumnWidth(1, 159);
  DrawGrid1->verticalHeader()->hide();
  DrawGrid1->verticalHeader()->setDefaultSectionSize(16);
  DrawGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  DrawGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  DrawGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DrawGrid1->setShowGrid(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(DrawGrid1);
  resize(230, 300);
  connect(DrawGrid1, &QTableWidget::cellDoubleClicked, this,
          Guarded([this] { DrawGrid1DblClick(DrawGrid1->currentRow()); }));
}

void TTheExpForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  Refresh();
}

void TTheExpForm::Refresh() {
  const TExplosion& explosion = main_.Analysis().Explosion;
  if (!explosion.Created()) {
    DrawGrid1->hide();
    return;
  }
  // One row per ranked entry and one empty row below them.
  const auto ranked = static_cast<int>(explosion.RankedCount());
  // Shrinking the row count alone would leave old cells in the rows that stay. After five entries
  // and then three, row 3, meant to be empty, would still show the former fourth entry.
  DrawGrid1->clearContents();
  DrawGrid1->setRowCount(ranked + 1);
  for (int row = 0; row < ranked; ++row) {
    const TActivation& entry = explosion.Ranked(static_cast<std::size_t>(row));
    DrawGrid1->setItem(row, 0, new QTableWidgetItem(QString::number(entry.Pair.First)));
    DrawGrid1->setItem(row, 1, new QTableWidgetItem(FromCp1252(entry.Term)));
  }
  DrawGrid1->show();
}

void TTheExpForm::DrawGrid1DblClick(int row) {
  const TExplosion& explosion = main_.Analysis().Explosion;
  // The current row is -1 when there is none, and the empty bottom row has the index
  // RankedCount(), so neither leads to an entry.
  if (row < 0 || static_cast<std::size_t>(row) >= explosion.RankedCount()) return;
  main_.ShowHeading(explosion.Ranked(static_cast<std::size_t>(row)).Term);
  main_.raise();
  main_.activateWindow();
}

}  // namespace ravo
