// TTheSkoForm: the SKOS export window, its fields and the export it runs.
#pragma once

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <vector>

#include "output/SkosMapping.h"

namespace ravo {

class Travoform;

// Modal, from File > Export > "SKOS...". Filled each time it is shown: the output path and base
// IRI from the open thesaurus's name, the language tag and syntax kept from the last use, and the
// mapping table of the thesaurus's linktypes, whose Property column may be edited.
class TTheSkoForm : public QDialog {
 public:
  // `main` must outlive the window.
  explicit TTheSkoForm(Travoform& main, QWidget* parent = nullptr);

  // Fills the fields and shows the window modally.
  void Execute();

  QLineEdit* const PathnameEdit;
  QPushButton* const BrowseButton;
  QLineEdit* const BaseEdit;
  QLineEdit* const LanguageEdit;
  QComboBox* const SyntaxComboBox;  // Turtle, RDF/XML, N-Triples
  QTableWidget* const MappingGrid;  // Linktype, Mnemonic, Property
  QPushButton* const OKButton;
  QPushButton* const CancelButton;

  // Fills the fields from the open thesaurus (Execute does it before showing).
  void Fill();
  // Checks the fields and writes the file; false, after saying why, when nothing was written.
  bool OKButtonClick();

 private:
  void BrowseButtonClick();
  std::string Syntax() const;

  Travoform& main_;
  std::vector<TSkosMappingRow> rows_;  // the mapping table as filled
};

}  // namespace ravo
