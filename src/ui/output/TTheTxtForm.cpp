// TTheTxtForm: the fields of a tagged text import and its OK, which runs it.
#include "ui/output/TTheTxtForm.h"

#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "ui/output/ImportCommands.h"

namespace ravo {

// Collects a file name, the line spacing and the column where linked terms start, and passes them
// to ImportTaggedTextInto. The starting values are set here and nowhere else, so the window comes
// back with whatever was entered last. The spin box keeps the column within 2 to 255, so the
// import is never given column 1. OK closes the window before the import begins, and Cancel closes
// it without one.
TTheTxtForm::TTheTxtForm(Travoform& main, QWidget* parent)
    : QDialog(parent),
      PathnameEdit(new QLineEdit(this)),
      BrowseButton(new QPushButton(QStringLiteral("..."), this)),
      DoubleCheckBox(new QCheckBox(QStringLiteral("Double spaced"), this)),
      Col2SpinEdit(new QSpinBox(this)),
      OKButton(new QPushButton(QStringLiteral("OK"), this)),
      CancelButton(new QPushButton(QStringLiteral("Cancel"), this)),
      main_(main) {
  setWindowTitle(QStringLiteral("Ravo32 - Convert from"));
  PathnameEdit->setObjectName(QStringLiteral("PathnameEdit"));
  BrowseButton->setObjectName(QStringLiteral("BrowseButton"));
  BrowseButton->setToolTip(QStringLiteral("Browse"));
  DoubleCheckBox->setObjectName(QStringLiteral("DoubleCheckBox"));
  DoubleCheckBox->setToolTip(QStringLiteral("Ignores every second line if checked"));
  DoubleCheckBox->setChecked(true);
  Col2SpinEdit->setObjectName(QStringLiteral("Col2SpinEdit"));
  Col2SpinEdit->setRange(2, 255);
  Col2SpinEdit->setValue(10);
  OKButton->setObjectName(QStringLiteral("OKButton"));
  OKButton->setDefault(true);
  CancelButton->setObjectName(QStringLiteral("CancelButton"));

  auto* pathRow = new QHBoxLayout;
  auto* pathLabel = new QLabel(QStringLiteral("&Pathname:"), this);
  pathLabel->setBuddy(PathnameEdit);
  pathRow->addWidget(pathLabel);
  pathRow->addWidget(PathnameEdit, 1);
  pathRow->addWidget(BrowseButton);
  auto* columnRow = new QHBoxLayout;
  columnRow->addWidget(new QLabel(QStringLiteral("Linked terms start in column"), this));
  columnRow->addWidget(Col2SpinEdit);
  columnRow->addStretch(1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(OKButton);
  buttons->addWidget(CancelButton);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(pathRow);
  layout->addWidget(DoubleCheckBox);
  layout->addLayout(columnRow);
  layout->addLayout(buttons);

  connect(BrowseButton, &QPushButton::clicked, this, [this] { BrowseButtonClick(); });
  connect(OKButton, &QPushButton::clicked, this, [this] { OKButtonClick(); });
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void TTheTxtForm::BrowseButtonClick() {
  const QString path = QFileDialog::getOpenFileName(this);
  // Cancelling the file dialog gives an empty string, which must not wipe out a path entered
  // earlier.
  if (!path.isEmpty()) PathnameEdit->setText(path);
}

void TTheTxtForm::OKButtonClick() {
  // Closed first, so that the questions and the linktype dialog stand over the main window.
  accept();
  // accept() hides the window without destroying it, so the fields can still be read here.
  // encodeName turns the path into the bytes the file system expects, and the braces fill the
  // settings by position: path, double spacing, column.
  ImportTaggedTextInto(main_, {QFile::encodeName(PathnameEdit->text()).toStdString(),
                               DoubleCheckBox->isChecked(), Col2SpinEdit->value()});
}

}  // namespace ravo
