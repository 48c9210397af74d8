// The consistency report window: a grid of findings over the core's report and its mending.
#include "ui/TTheChkForm.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/RavoApplication.h"
#include "ui/Travoform.h"
#include "ui/WidgetText.h"

namespace ravo {

// Lists the findings of CheckConsistency in a grid and, on request, has the fixable ones mended.
// findings_ is the state everything shares: Check and FixButtonClick fill it, Show copies it to
// the grid, the count and the Fix button, and a double click looks up its heading there. Grid row
// i stands for findings_[i], so the grid must not be sorted or filtered on its own. The thesaurus
// is asked of the main window at each use and may be null.
TTheChkForm::TTheChkForm(Travoform& main, QWidget* parent)
    : QWidget(parent, Qt::Window),
      FindingsGrid(new QTableWidget(this)),
      CountLabel(new QLabel(this)),
      CheckButton(new QPushButton(QStringLiteral("&Check"), this)),
      FixButton(new QPushButton(QStringLiteral("&Fix"), this)),
      main_(main) {
  setObjectName(QStringLiteral("TheChkForm"));
  setWindowTitle(QStringLiteral("Ravo32 consistency"));
  FindingsGrid->setObjectName(QStringLiteral("FindingsGrid"));
  FindingsGrid->setColumnCount(3);
  FindingsGrid->setHorizontalHeaderLabels(
      {QStringLiteral("Kind"), QStringLiteral("Term"), QStringLiteral("What is wrong")});
  FindingsGrid->setColumnWidth(0, 150);
  FindingsGrid->setColumnWidth(1, 150);
  FindingsGrid->horizontalHeader()->setStretchLastSection(true);
  FindingsGrid->verticalHeader()->hide();
  FindingsGrid->verticalHeader()->setDefaultSectionSize(16);
  FindingsGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  FindingsGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  FindingsGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  CountLabel->setObjectName(QStringLiteral("CountLabel"));
  CheckButton->setObjectName(QStringLiteral("CheckButton"));
  FixButton->setObjectName(QStringLiteral("FixButton"));
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(CountLabel, 1);
  buttons->addWidget(CheckButton);
  buttons->addWidget(FixButton);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(FindingsGrid);
  layout->addLayout(buttons);
  resize(640, 360);
  connect(CheckButton, &QPushButton::clicked, this, Guarded([this] { Check(); }));
  connect(FixButton, &QPushButton::clicked, this, Guarded([this] { FixButtonClick(); }));
  connect(FindingsGrid, &QTableWidget::cellDoubleClicked, this,
          Guarded([this] { FindingsGridDblClick(FindingsGrid->currentRow()); }));
}

// Clears the old findings first, so that those of a thesaurus since closed do not remain. Show()
// fills the controls; the lower-case show() is QWidget's and makes the window visible, after which
// it is brought to the front.
void TTheChkForm::Check() {
  findings_.clear();
  if (TThesaur* thesaurus = main_.Thesaurus())
    findings_ = CheckConsistency(*thesaurus, main_.Prompter());
  Show();
  show();
  raise();
  activateWindow();
}

void TTheChkForm::Show() {
  FindingsGrid->clearContents();
  FindingsGrid->setRowCount(static_cast<int>(findings_.size()));
  const TThesaur* thesaurus = main_.Thesaurus();
  // Describing a finding needs the thesaurus, so with none open no cells are filled.
  for (size_t i = 0; i < findings_.size() && thesaurus; ++i) {
    const TFinding& finding = findings_[i];
    const int row = static_cast<int>(i);
    FindingsGrid->setItem(row, 0, new QTableWidgetItem(FindingKindName(finding.Kind)));
    FindingsGrid->setItem(row, 1, new QTableWidgetItem(FromCp1252(finding.Term)));
    FindingsGrid->setItem(row, 2,
                          new QTableWidgetItem(FromCp1252(DescribeFinding(*thesaurus, finding))));
  }
  // Five findings of which three have a fixable kind read "5 findings, 3 fixable".
  const auto fixable = std::count_if(findings_.begin(), findings_.end(),
                                     [](const TFinding& f) { return IsFixable(f.Kind); });
  CountLabel->setText(
      findings_.empty()
          ? QStringLiteral("No faults found")
          : QStringLiteral("%1 findings, %2 fixable").arg(findings_.size()).arg(fixable));
  FixButton->setEnabled(fixable > 0 && main_.IsWritable());
}

void TTheChkForm::FixButtonClick() {
  TThesaur* thesaurus = main_.Thesaurus();
  // The button's state dates from the last Show(), and the thesaurus may have been closed or
  // become read-only since, so both are tested again.
  if (thesaurus == nullptr || !main_.IsWritable()) return;
  const auto fixable = std::count_if(findings_.begin(), findings_.end(),
                                     [](const TFinding& f) { return IsFixable(f.Kind); });
  const std::string question = "Add the missing reciprocals and remove the dangling references (" +
                               std::to_string(fixable) + " findings)?";
  if (main_.Prompter().Message(TMsgKind::Confirmation, "Ravo32 consistency", question,
                               TMsgButtons::YesNo) != TMsgAnswer::Yes)
    return;
  // The whole list is handed over, though the question counts only the fixable findings.
  FixFindings(*thesaurus, findings_);
  // The main window's term list and references are refreshed after the mending, since it can
  // change what they show.
  main_.FillTermsList();
  main_.ShowReferences();
  // The old findings describe the thesaurus before the mending; a new check leaves in the grid
  // what is still wrong.
  findings_ = CheckConsistency(*thesaurus, main_.Prompter());
  Show();
}

void TTheChkForm::FindingsGridDblClick(int row) {
  // currentRow() is -1 when no cell is current. With three findings, rows 0 to 2 pass.
  if (row < 0 || static_cast<size_t>(row) >= findings_.size()) return;
  main_.ShowHeading(findings_[static_cast<size_t>(row)].Term);
  main_.raise();
  main_.activateWindow();
}

}  // namespace ravo
