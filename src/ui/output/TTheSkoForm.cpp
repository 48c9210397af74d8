// TTheSkoForm: the fields of a SKOS export and its OK, which runs it.
#include "ui/output/TTheSkoForm.h"

#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>
#include <filesystem>

#include "output/SkosExport.h"
#include "storage/StorageErrors.h"
#include "ui/RavoApplication.h"
#include "ui/Travoform.h"
#include "ui/WidgetText.h"

namespace ravo {
namespace {

// Gathers the settings of a SKOS export and runs it, staying open for correction when something is
// refused. Execute calls Fill, which derives the path and base from the thesaurus's file and loads
// rows_ and the grid in the same order. OKButtonClick joins each entry of rows_ with the property
// now in its grid row, has SkosOptionsFromFields turn the fields into options, and calls
// ExportSkos if there was no error. A true result closes the window.
constexpr const char* kCaption = "Ravo32 - Export to SKOS";

// Name goes into the export fields, Shown into the combo box, and Suffix onto the proposed file
// name.
struct TSyntax {
  const char* Name;
  const char* Shown;
  const char* Suffix;
};
// The combo box is filled in this order and its index is used directly as an index here: index 1
// shows RDF/XML and yields "rdfxml" and ".rdf".
constexpr TSyntax kSyntaxes[] = {
    {"turtle", "Turtle", ".ttl"}, {"rdfxml", "RDF/XML", ".rdf"}, {"ntriples", "N-Triples", ".nt"}};

}  // namespace

TTheSkoForm::TTheSkoForm(Travoform& main, QWidget* parent)
    : QDialog(parent),
      PathnameEdit(new QLineEdit(this)),
      BrowseButton(new QPushButton(QStringLiteral("..."), this)),
      BaseEdit(new QLineEdit(this)),
      LanguageEdit(new QLineEdit(QStringLiteral("en"), this)),
      SyntaxComboBox(new QComboBox(this)),
      MappingGrid(new QTableWidget(this)),
      OKButton(new QPushButton(QStringLiteral("OK"), this)),
      CancelButton(new QPushButton(QStringLiteral("Cancel"), this)),
      main_(main) {
  setObjectName(QStringLiteral("TheSkoForm"));
  setWindowTitle(QString::fromLatin1(kCaption));
  PathnameEdit->setObjectName(QStringLiteral("PathnameEdit"));
  BrowseButton->setObjectName(QStringLiteral("BrowseButton"));
  BrowseButton->setToolTip(QStringLiteral("Browse"));
  BaseEdit->setObjectName(QStringLiteral("BaseEdit"));
  LanguageEdit->setObjectName(QStringLiteral("LanguageEdit"));
  SyntaxComboBox->setObjectName(QStringLiteral("SyntaxComboBox"));
  for (const TSyntax& syntax : kSyntaxes)
    SyntaxComboBox->addItem(QString::fromLatin1(syntax.Shown));
  MappingGrid->setObjectName(QStringLiteral("MappingGrid"));
  MappingGrid->setColumnCount(3);
  MappingGrid->setHorizontalHeaderLabels(
      {QStringLiteral("Linktype"), QStringLiteral("Mnemonic"), QStringLiteral("Property")});
  MappingGrid->horizontalHeader()->setStretchLastSection(true);
  MappingGrid->verticalHeader()->hide();
  MappingGrid->setToolTip(QStringLiteral("skos:NAME, a full IRI, or - to leave the linktype out"));
  OKButton->setObjectName(QStringLiteral("OKButton"));
  OKButton->setDefault(true);
  CancelButton->setObjectName(QStringLiteral("CancelButton"));

  auto* pathRow = new QHBoxLayout;
  pathRow->addWidget(PathnameEdit, 1);
  pathRow->addWidget(BrowseButton);
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("&Pathname:"), pathRow);
  form->addRow(QStringLiteral("&Base URI:"), BaseEdit);
  form->addRow(QStringLiteral("&Language tag:"), LanguageEdit);
  form->addRow(QStringLiteral("&Syntax:"), SyntaxComboBox);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(OKButton);
  buttons->addWidget(CancelButton);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(MappingGrid, 1);
  layout->addLayout(buttons);
  resize(480, 420);

  connect(BrowseButton, &QPushButton::clicked, this, Guarded([this] { BrowseButtonClick(); }));
  connect(OKButton, &QPushButton::clicked, this, Guarded([this] {
            if (OKButtonClick()) accept();
          }));
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void TTheSkoForm::Execute() {
  Fill();
  exec();
}

void TTheSkoForm::Fill() {
  const TThesaur* thesaurus = main_.Thesaurus();
  if (thesaurus == nullptr) return;
  const std::filesystem::path file = thesaurus->FileName();
  // replace_extension alters the path it is called on, so it works on a copy, and DefaultSkosBase
  // still gets the real file name. With Turtle selected, data/terms.abc is proposed as
  // data/terms.ttl.
  PathnameEdit->setText(QString::fromStdString(
      std::filesystem::path(file)
          .replace_extension(kSyntaxes[SyntaxComboBox->currentIndex()].Suffix)
          .string()));
  BaseEdit->setText(QString::fromStdString(DefaultSkosBase(file.string())));
  // The rows come from a newly made mapping each time, so properties edited during an earlier use
  // are replaced. They are kept in rows_ because OKButtonClick needs the other values of each row
  // again.
  rows_ = TSkosMapping().Rows(*thesaurus);
  const std::vector<TSkosMappingRow>& rows = rows_;
  // The rows have to exist before setItem can place anything in them; a smaller count also drops
  // rows left from an earlier fill.
  MappingGrid->setRowCount(static_cast<int>(rows.size()));
  for (size_t i = 0; i < rows.size(); ++i) {
    const int row = static_cast<int>(i);
    auto* number = new QTableWidgetItem(QString::number(rows[i].Linktype));
    auto* mnemonic = new QTableWidgetItem(FromCp1252(rows[i].Mnemonic));
    // OKButtonClick reads back the third column alone, so a change to the number or mnemonic would
    // have no effect.
    for (QTableWidgetItem* fixed : {number, mnemonic})
      fixed->setFlags(fixed->flags() & ~Qt::ItemIsEditable);
    // The grid takes ownership of the items and deletes those they replace.
    MappingGrid->setItem(row, 0, number);
    MappingGrid->setItem(row, 1, mnemonic);
    MappingGrid->setItem(row, 2, new QTableWidgetItem(QString::fromStdString(rows[i].Property)));
  }
}

std::string TTheSkoForm::Syntax() const {
  return kSyntaxes[SyntaxComboBox->currentIndex()].Name;
}

void TTheSkoForm::BrowseButtonClick() {
  const QString chosen = QFileDialog::getSaveFileName(
      this, QStringLiteral("Save thesaurus as SKOS"), PathnameEdit->text(),
      QStringLiteral("Turtle (*.ttl);;RDF/XML (*.rdf);;N-Triples (*.nt);;All files (*)"));
  // A cancelled dialog returns an empty string and leaves the path as it was. The filter picked
  // there is not passed on: the syntax still comes from the combo box.
  if (!chosen.isEmpty()) PathnameEdit->setText(chosen);
}

bool TTheSkoForm::OKButtonClick() {
  TThesaur* thesaurus = main_.Thesaurus();
  if (thesaurus == nullptr) return false;
  TPrompter& prompter = main_.Prompter();
  TSkosFields fields{BaseEdit->text().trimmed().toStdString(),
                     LanguageEdit->text().trimmed().toStdString(),
                     Syntax(),
                     {}};
  for (size_t i = 0; i < rows_.size(); ++i) {
    // A copy is changed, so rows_ stays as filled and OK can be pressed again after an error.
    TSkosMappingRow row = rows_[i];
    // Fill put an item in this column for each entry of rows_, and the grid is not sorted, so the
    // item exists and belongs to the same linktype.
    row.Property = MappingGrid->item(static_cast<int>(i), 2)->text().trimmed().toStdString();
    fields.Rows.push_back(std::move(row));
  }
  TSkosExportOptions options;
  const std::string path = PathnameEdit->text().toStdString();
  std::string error = SkosOptionsFromFields(*thesaurus, fields, options);
  // An error in the fields comes first; the missing path is reported once they pass, so one
  // message appears at a time.
  if (error.empty() && path.empty()) error = "No file to write to";
  if (!error.empty()) {
    prompter.Message(TMsgKind::Error, kCaption, error, TMsgButtons::OK);
    return false;
  }
  // A std::runtime_error, or a type derived from it, is shown and keeps the window open; other
  // exceptions pass on to the Guarded wrapper around the click.
  try {
    const TSkosExportCounts counts = ExportSkos(*thesaurus, options, path, prompter);
    prompter.Message(TMsgKind::Information, kCaption,
                     std::to_string(counts.Concepts) + " concepts written to " + path,
                     TMsgButtons::OK);
    return true;
  } catch (const std::runtime_error& failure) {  // EInOutError is one
    prompter.Message(TMsgKind::Error, kCaption, failure.what(), TMsgButtons::OK);
    return false;
  }
}

}  // namespace ravo
