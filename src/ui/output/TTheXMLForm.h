// TTheXMLForm: the "Export to XML..." window, whose fields say what the vocabulary file holds.
#pragma once

#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "output/XmlExport.h"

namespace ravo {

class Travoform;

// Created hidden at start-up. Each showing sets workNum, displayTitle and the output file from the
// open thesaurus's name; the DTD URL and the rules keep what was typed.
class TTheXMLForm : public QDialog {
 public:
  // `main` must outlive the window.
  explicit TTheXMLForm(Travoform& main, QWidget* parent = nullptr);

  // "Export to XML...": the window, modally. REQUIRES: a thesaurus is open.
  void Execute() { exec(); }

  // What the fields ask for, as ExportXml takes it.
  TXmlExportSettings Settings() const;

  QLineEdit* const DTDURLEdit;
  QLineEdit* const WorkNumEdit;
  QLineEdit* const DisplayTitleEdit;
  QPlainTextEdit* const RulesMemo;  // a rule a line
  QLineEdit* const PathnameEdit;
  QPushButton* const OKBtn;  // exports to a path not empty, then closes
  QPushButton* const CancelBtn;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void OKBtnClick();

  Travoform& main_;
};

}  // namespace ravo
