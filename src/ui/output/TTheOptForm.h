// TTheOptForm: the print options window, which edits the print options of the program run and
// chooses the current report format.
#pragma once

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace ravo {

class Travoform;

// Shown modally. Its controls edit the main window's TPrintOptions as they change, so that every
// output reads them as they stand; "OK" also makes the format named in PriReportName current,
// and closing the window by its frame does not.
class TTheOptForm : public QDialog {
 public:
  // `main` must outlive the window.
  explicit TTheOptForm(Travoform& main, QWidget* parent = nullptr);

  QLineEdit* const NameEdit;           // the page header's title
  QLineEdit* const PriFrom;            // upper case
  QLineEdit* const PriTo;              // upper case
  QComboBox* const PriReportName;      // editable: the stored formats, or a typed name
  QPushButton* const RepModifyButton;  // opens the report formats window
  QLineEdit* const PriPathname;        // the HTML output file
  QSpinBox* const SpinEdit1;           // HTML pages split on 0 to 7 first characters
  QLineEdit* const TargetListEdit;
  QLineEdit* const TargetList2Edit;
  QSpinBox* const LeftMarginEdit;  // per cent of the page, 0 to 99 each
  QSpinBox* const TopMarginEdit;
  QSpinBox* const RightMarginEdit;
  QSpinBox* const BottomMarginEdit;
  QPushButton* const OKButton;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FormActivate();
  // PriReportName's items := the stored formats, the current one selected (or none).
  void ShowReportNames();
  void ShowOptions();
  void ReadOptions();
  void OKButtonClick();
  void RepModifyButtonClick();

  Travoform& main_;
};

}  // namespace ravo
