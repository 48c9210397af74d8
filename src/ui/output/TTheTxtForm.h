// TTheTxtForm: the "Convert from" window, which reads a file of tagged text into the thesaurus.
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace ravo {

class Travoform;

// Created hidden at start-up; its fields keep their values between uses.
class TTheTxtForm : public QDialog {
 public:
  // `main` must outlive the window.
  explicit TTheTxtForm(Travoform& main, QWidget* parent = nullptr);

  // "TGM text format...": the window, modally.
  void Execute() { exec(); }

  QLineEdit* const PathnameEdit;    // the file to read
  QPushButton* const BrowseButton;  // an open dialog whose choice goes into PathnameEdit
  QCheckBox* const DoubleCheckBox;  // "Double spaced", checked at first
  QSpinBox* const Col2SpinEdit;     // "Linked terms start in column", 2 to 255, 10 at first
  QPushButton* const OKButton;      // the default button: imports, then closes
  QPushButton* const CancelButton;

 private:
  void BrowseButtonClick();
  void OKButtonClick();

  Travoform& main_;
};

}  // namespace ravo
