// TTheAscForm: the ASCII file window of "Export terms and links" and "Import terms and links".
#pragma once

#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ravo {

class Travoform;

// One window for both directions, created hidden at start-up; its fields and its mode (the one
// it was last shown in, which decides what Browse asks for) keep their values between uses.
class TTheAscForm : public QDialog {
 public:
  enum class TMode { Export, Import };

  // `main` must outlive the window.
  explicit TTheAscForm(Travoform& main, QWidget* parent = nullptr);

  // "&Export terms and links": the window with the range fields, then the export of the open
  // thesaurus when it closes with OK.
  void ExportAscii();
  // "&Import terms and links": the window without the range fields, then the import into the
  // open writable thesaurus when it closes with OK and a delimiter; the main window shows the
  // result.
  void ImportAscii();

  TMode Mode() const { return mode_; }

  QLineEdit* const DelimiterEdit;   // one character, bold, "!" at first
  QLineEdit* const PathnameEdit;    // the file
  QPushButton* const BrowseButton;  // BrowseDialog, and its choice into PathnameEdit
  QLabel* const FirstTermLabel;
  QLineEdit* const FirstTermEdit;  // upper-case input, " " at first; export only
  QLabel* const LastTermLabel;
  QLineEdit* const LastTermEdit;  // "_" at first; export only
  QPushButton* const OKButton;    // the default button
  QPushButton* const CancelButton;
  QFileDialog* const BrowseDialog;  // a save dialog in export mode, an open dialog in import mode

 private:
  // Sets the mode with its caption and range fields, and shows the window modally; true for OK.
  bool Execute(TMode mode);
  void BrowseButtonClick();

  Travoform& main_;
  TMode mode_ = TMode::Export;
};

}  // namespace ravo
