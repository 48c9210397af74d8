// TTheAscForm: the fields of an ASCII export or import, and the commands that run them.
#include "ui/output/TTheAscForm.h"

#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <initializer_list>
#include <string>

#include "output/AsciiExchange.h"
#include "ui/QtPrompter.h"
#include "ui/TTheTermForm.h"
#include "ui/Travoform.h"
#include "ui/WidgetText.h"
#include "ui/output/ImportCommands.h"

namespace ravo {

// Runs one modal dialog for both the ASCII export and the ASCII import. Each command first checks
// the main window's thesaurus, then calls Execute, which sets the mode and blocks until the dialog
// closes; only after OK are the fields converted to bytes and handed to the core. The mode
// outlasts the dialog, and BrowseButtonClick reads it to choose between saving and opening. The
// widgets live as long as the form, so the next use starts with the texts the last one left.
TTheAscForm::TTheAscForm(Travoform& main, QWidget* parent)
    : QDialog(parent),
      DelimiterEdit(new QLineEdit(QStringLiteral("!"), this)),
      PathnameEdit(new QLineEdit(this)),
      BrowseButton(new QPushButton(QStringLiteral("..."), this)),
      FirstTermLabel(new QLabel(QStringLiteral("&First term:"), this)),
      FirstTermEdit(new QLineEdit(QStringLiteral(" "), this)),
      LastTermLabel(new QLabel(QStringLiteral("&Last term:"), this)),
      LastTermEdit(new QLineEdit(QStringLiteral("_"), this)),
      OKButton(new QPushButton(QStringLiteral("OK"), this)),
      CancelButton(new QPushButton(QStringLiteral("Cancel"), this)),
      BrowseDialog(new QFileDialog(this)),
      main_(main) {
  // Stands only until the first Execute, which sets the caption for its direction.
  setWindowTitle(QStringLiteral("Ravo32 ASCII file"));
  DelimiterEdit->setObjectName(QStringLiteral("DelimiterEdit"));
  DelimiterEdit->setMaxLength(1);
  QFont bold = DelimiterEdit->font();
  bold.setBold(true);
  DelimiterEdit->setFont(bold);
  PathnameEdit->setObjectName(QStringLiteral("PathnameEdit"));
  BrowseButton->setObjectName(QStringLiteral("BrowseButton"));
  BrowseButton->setToolTip(QStringLiteral("Browse"));
  FirstTermEdit->setObjectName(QStringLiteral("FirstTermEdit"));
  SetUpperCaseInput(*FirstTermEdit, true);
  LastTermEdit->setObjectName(QStringLiteral("LastTermEdit"));
  OKButton->setObjectName(QStringLiteral("OKButton"));
  OKButton->setDefault(true);
  CancelButton->setObjectName(QStringLiteral("CancelButton"));
  BrowseDialog->setObjectName(QStringLiteral("BrowseDialog"));
  // The export replaces a file it is given without asking, so choosing one asks nothing either.
  BrowseDialog->setOption(QFileDialog::DontConfirmOverwrite);

  auto* delimiterLabel = new QLabel(QStringLiteral("&Delimiter:"), this);
  // The "&" letter of a label moves the focus only through a buddy, so a new field needs this call
  // as well.
  delimiterLabel->setBuddy(DelimiterEdit);
  auto* pathLabel = new QLabel(QStringLiteral("&Pathname:"), this);
  pathLabel->setBuddy(PathnameEdit);
  FirstTermLabel->setBuddy(FirstTermEdit);
  LastTermLabel->setBuddy(LastTermEdit);
  auto* fields = new QGridLayout;
  fields->addWidget(delimiterLabel, 0, 0);
  fields->addWidget(DelimiterEdit, 0, 1, Qt::AlignLeft);
  fields->addWidget(pathLabel, 1, 0);
  fields->addWidget(PathnameEdit, 1, 1);
  fields->addWidget(BrowseButton, 1, 2);
  fields->addWidget(FirstTermLabel, 2, 0);
  fields->addWidget(FirstTermEdit, 2, 1);
  fields->addWidget(LastTermLabel, 3, 0);
  fields->addWidget(LastTermEdit, 3, 1);
  // Measured after the bold font is set, since the metrics follow the edit's current font.
  DelimiterEdit->setMaximumWidth(DelimiterEdit->fontMetrics().horizontalAdvance(QLatin1Char('W')) *
                                 4);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(OKButton);
  buttons->addWidget(CancelButton);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addLayout(buttons);

  connect(BrowseButton, &QPushButton::clicked, this, [this] { BrowseButtonClick(); });
  connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

bool TTheAscForm::Execute(TMode mode) {
  mode_ = mode;
  const bool exporting = mode == TMode::Export;
  setWindowTitle(exporting ? QStringLiteral("Ravo32 ASCII export of terms and links")
                           : QStringLiteral("Ravo32 ASCII import of terms and links"));
  // The labels are hidden along with their edits. Hiding keeps the text, so a range typed for one
  // export is there again at the next, even with an import in between.
  for (QWidget* rangeField :
       std::initializer_list<QWidget*>{FirstTermLabel, FirstTermEdit, LastTermLabel, LastTermEdit})
    rangeField->setVisible(exporting);
  return exec() == QDialog::Accepted;
}

void TTheAscForm::BrowseButtonClick() {
  const bool exporting = mode_ == TMode::Export;
  BrowseDialog->setAcceptMode(exporting ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // AnyFile accepts a name that does not exist yet, which a new export needs; an import can only
  // read a file that is there.
  BrowseDialog->setFileMode(exporting ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  // Cancelling leaves the path in PathnameEdit as it was.
  if (BrowseDialog->exec() == QDialog::Accepted && !BrowseDialog->selectedFiles().isEmpty())
    PathnameEdit->setText(BrowseDialog->selectedFiles().front());
}

void TTheAscForm::ExportAscii() {
  // The order matters: without an open thesaurus the function returns before any window is shown.
  if (!main_.IsOpen() || !Execute(TMode::Export)) return;
  TAsciiExportOptions options;
  // The path goes out in the file system's encoding and the other fields in cp1252. Mixing the two
  // would garble names with letters outside ASCII.
  options.Path = QFile::encodeName(PathnameEdit->text()).toStdString();
  options.Delimiter = ToCp1252(DelimiterEdit->text());
  options.FirstTerm = ToCp1252(FirstTermEdit->text());
  options.LastTerm = ToCp1252(LastTermEdit->text());
  // The qualifier is needed because the member of the same name hides the free function.
  ravo::ExportAscii(*main_.Thesaurus(), options, main_.Prompter());
}

void TTheAscForm::ImportAscii() {
  // The delimiter is tested last because it is only known once the window has closed, and front()
  // below must not be called on an empty string.
  if (!main_.IsWritable() || !Execute(TMode::Import) || DelimiterEdit->text().isEmpty()) return;
  const std::string path = QFile::encodeName(PathnameEdit->text()).toStdString();
  const char delimiter = ToCp1252(DelimiterEdit->text()).front();
  // The lambda holds path and delimiter by reference, so it has to run before ImportAscii returns.
  RunImport(main_, [&](TThesaur& thesaurus, const TLinktypeAsker& ask) {
    TAsciiImportHooks hooks;
    hooks.Ask = ask;
    hooks.Recorded = [this](int16_t linktype) { CompleteRecordedLinktype(main_, linktype); };
    ravo::ImportAscii(thesaurus, path, delimiter, main_.Prompter(), hooks);
  });
}

}  // namespace ravo
