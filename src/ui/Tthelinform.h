// Tthelinform: the reference/note dialog of Add reference/note and Modify reference/note.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <string>

namespace ravo {

class Travoform;

// Links the heading in Term1Edit to the reference or note in Term2Edit with the spin box's
// linktype. In adding mode OK leaves the dialog open for the next entry; in modifying mode it
// replaces the entry the dialog was opened on and closes. The command that opens it sets the mode,
// the initial text and the initial linktype, then runs it with exec(). The spin box and the letter
// case of Term2Edit are kept between uses.
class Tthelinform : public QDialog {
  Q_OBJECT

 public:
  enum class TMode { Adding, Modifying };

  // `main` must outlive the dialog.
  explicit Tthelinform(Travoform& main, QWidget* parent = nullptr);

  TMode Mode = TMode::Adding;
  std::string InitialText;  // shown in Term2Edit; in modifying mode, the entry replaced
  int InitialLinktype = 0;

  QLineEdit* const Term1Edit;        // the heading, upper case
  QSpinBox* const LinktypeSpinEdit;  // the linktype, any 16-bit number
  QLabel* const MnemLabel;           // the mnemonic of the spin box's linktype
  QLineEdit* const Term2Edit;        // the reference (upper case) or the note (as typed)
  QPushButton* const OKButton;
  QPushButton* const CancelButton;

 protected:
  // Sets the caption by mode and the edits from the main window's heading and the initial values.
  void showEvent(QShowEvent* event) override;

 private:
  // A reference linktype (one with a reciprocal) makes Term2Edit upper case.
  void LinktypeChanged();
  void OKClick();
  void FocusTerm2();

  Travoform& main_;
  std::string openingHeading_;  // the main window's heading when the dialog was shown
};

}  // namespace ravo
