// TTheXMLForm: the fields of an XML export, filled from the open thesaurus, and its OK.
#include "ui/output/TTheXMLForm.h"

#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <filesystem>

#include "ui/Travoform.h"

namespace ravo {

// Collects the settings of an XML export and runs it once the window has closed. The DTD URL and
// the conversion rules are filled in once, here, so edits to them last as long as the window
// object. The work number, title and output path are instead derived again in showEvent from the
// open thesaurus's file name. On OK, Settings gathers the fields for ExportXml.
TTheXMLForm::TTheXMLForm(Travoform& main, QWidget* parent)
    : QDialog(parent),
      DTDURLEdit(new QLineEdit(QString::fromStdString(std::string(kDefaultDtdUrl)), this)),
      WorkNumEdit(new QLineEdit(this)),
      DisplayTitleEdit(new QLineEdit(this)),
      RulesMemo(new QPlainTextEdit(this)),
      PathnameEdit(new QLineEdit(this)),
      OKBtn(new QPushButton(QStringLiteral("&OK"), this)),
      CancelBtn(new QPushButton(QStringLiteral("&Cancel"), this)),
      main_(main) {
  setWindowTitle(QStringLiteral("Ravo32 - Export to XML"));
  DTDURLEdit->setObjectName(QStringLiteral("DTDURLEdit"));
  WorkNumEdit->setObjectName(QStringLiteral("WorkNumEdit"));
  DisplayTitleEdit->setObjectName(QStringLiteral("DisplayTitleEdit"));
  RulesMemo->setObjectName(QStringLiteral("RulesMemo"));
  PathnameEdit->setObjectName(QStringLiteral("PathnameEdit"));
  OKBtn->setObjectName(QStringLiteral("OKBtn"));
  OKBtn->setDefault(true);
  CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
  // One rule per line; Settings splits the memo at the same newline character.
  QStringList rules;
  for (const std::string& rule : kDefaultXmlRules) rules << QString::fromStdString(rule);
  RulesMemo->setPlainText(rules.join(QLatin1Char('\n')));

  auto* fields = new QFormLayout;
  fields->addRow(QStringLiteral("DTD URL:"), DTDURLEdit);
  fields->addRow(QStringLiteral("workNum:"), WorkNumEdit);
  fields->addRow(QStringLiteral("displayTitle:"), DisplayTitleEdit);
  fields->addRow(QStringLiteral("Linktype conversion:"), RulesMemo);
  fields->addRow(QStringLiteral("Output file:"), PathnameEdit);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addLayout(buttons);

  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TTheXMLForm::showEvent(QShowEvent* event) {
  // With no thesaurus open, the three fields keep their earlier contents.
  if (const TThesaur* thesaurus = main_.Thesaurus()) {
    const std::string& file = thesaurus->FileName();
    const std::string name = XmlWorkName(file);
    const QString shown = QFile::decodeName(name.c_str());
    WorkNumEdit->setText(shown);
    DisplayTitleEdit->setText(shown);
    const std::string folder = std::filesystem::path(file).parent_path().string();
    // A bare file name has no parent folder, and adding the slash regardless would point to the
    // root. For the name "work", the folder "data" gives data/work.xml and no folder gives
    // work.xml.
    PathnameEdit->setText(QFile::decodeName((folder.empty() ? name : folder + "/" + name).c_str()) +
                          QStringLiteral(".xml"));
  }
  QDialog::showEvent(event);
}

TXmlExportSettings TTheXMLForm::Settings() const {
  TXmlExportSettings settings;
  settings.DtdUrl = DTDURLEdit->text().toStdString();
  settings.WorkNum = WorkNumEdit->text().toStdString();
  settings.DisplayTitle = DisplayTitleEdit->text().toStdString();
  // Cleared so that the memo's lines alone make up the rules, whatever a new settings object
  // starts with.
  settings.Rules.clear();
  // Empty lines are kept by the split, so a blank line becomes an empty rule, and an empty memo
  // gives one empty rule.
  for (const QString& line : RulesMemo->toPlainText().split(QLatin1Char('\n')))
    settings.Rules.push_back(line.toStdString());
  return settings;
}

void TTheXMLForm::OKBtnClick() {
  // Closed first, so that the progress window and any message stand over the main window.
  accept();
  const QString path = PathnameEdit->text();
  if (path.isEmpty() || !main_.Thesaurus()) return;
  // encodeName reverses the decodeName used in showEvent, so a proposed path goes back to the file
  // system's own encoding.
  ExportXml(*main_.Thesaurus(), Settings(), QFile::encodeName(path).toStdString(),
            main_.Prompter());
}

}  // namespace ravo
