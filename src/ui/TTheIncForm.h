// TTheIncForm: the window of the incompatible linktype pairs, with adding and deleting them.
#pragma once

#include <QDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

namespace ravo {

class Travoform;

// Shown modally; it reads the thesaurus's pairs afresh each time it is shown, and every Add and
// Delete is stored at once. On a read-only thesaurus it only shows them.
class TTheIncForm : public QDialog {
 public:
  // `main` must outlive the window.
  explicit TTheIncForm(Travoform& main, QWidget* parent = nullptr);

  QTableWidget* const DrawGrid1;      // one row per pair: the smaller linktype, the larger
  QSpinBox* const Linktype1SpinEdit;  // the two linktypes of a new pair, as 16-bit numbers
  QSpinBox* const LInktype2SpinEdit;
  QPushButton* const AddButton;
  QPushButton* const DeleteButton;
  QPushButton* const CloseButton;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FormActivate();
  void AddButtonClick();
  void DeleteButtonClick();
  void UpdateAddButton();
  void UpdateDeleteButton();
  // The grid: one row per pair, at least one row.
  void ShowPairs();

  Travoform& main_;
};

}  // namespace ravo
