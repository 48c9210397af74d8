// TTheLtpForm: the linktype dialog, with the Define linktype and Keyword linktype commands.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

#include <cstdint>

namespace ravo {

class Travoform;

// A modal dialog on the main window's current linktype: it reads the thesaurus afresh each time it
// is shown, and OK (offered only on a writable thesaurus) stores every value and closes it.
class TTheLtpForm : public QDialog {
 public:
  // `main` must outlive the dialog.
  explicit TTheLtpForm(Travoform& main, QWidget* parent = nullptr);

  // Define linktype: refused with a message when no thesaurus is open or the current linktype is
  // 0; otherwise the dialog, modally.
  void DefineLinktype();
  // Keyword linktype: makes the current linktype the one from keywords to multiword terms, after
  // asking; on a read-only thesaurus it only tells which it is.
  void KeywordLinktype();

  QLabel* const CodeLabel;
  QLineEdit* const MnemEdit;
  QSpinBox* const CRecipSpinEdit;
  QLabel* const CRecipMnemLabel;
  QSpinBox* const RecipSpinEdit;
  QLabel* const RecipMnemLabel;
  QSpinBox* const WeightSpinEdit;
  QListWidget* const ArrowStyleListBox;
  QPushButton* const OKButton;
  QPushButton* const CancelButton;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FormActivate();
  void OKButtonClick();
  void ShowMnemonic(QLabel& label, int linktype);

  Travoform& main_;
  int16_t linktype_ = 0;    // the linktype shown, taken at activation
  int16_t arrowStyle_ = 0;  // as read: kept when the stored style has no item to select
};

}  // namespace ravo
