// TTheTraForm: the window of the structure-transformation rules, and Apply, which runs them.
#pragma once

#include <QComboBox>
#include <QDialog>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

namespace ravo {

class Travoform;

// Shown modally; it reads the thesaurus's rules afresh each time it is shown, and every Add,
// Delete and switch of a rule is stored at once. On a read-only thesaurus it only shows them.
class TTheTraForm : public QDialog {
 public:
  // `mainWindow` must outlive the window.
  explicit TTheTraForm(Travoform& mainWindow, QWidget* parent = nullptr);

  // Runs every switched-on rule on the open thesaurus and refreshes the main window's views;
  // nothing without a writable thesaurus. The main menu runs it without showing the window.
  void Apply();

  // One row per rule: switched on or off (a picture), the transformation, the three link types.
  // A mouse press in column 0 or a character key switches the current row's rule.
  QTableWidget* const DrawGrid1;
  QComboBox* const TraTypeComboBox;   // the transformation of a new rule
  QSpinBox* const Linktype1SpinEdit;  // the three link types of a new rule
  QSpinBox* const LInktype2SpinEdit;
  QSpinBox* const Linktype3SpinEdit;
  QPushButton* const AddButton;
  QPushButton* const DeleteButton;
  QPushButton* const ApplyButton;
  QPushButton* const CloseButton;
  const QPixmap CheckedImage;  // a ticked and an empty check box, 16 x 16
  const QPixmap UnchckdImage;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FormActivate();
  void UpdateButtons();
  void AddButtonClick();
  void DeleteButtonClick();
  // Switches the current row's rule on or off and stores the rules.
  void SwitchCurrentRule();
  void GridMousePress(int x);
  // The grid: one row per rule, at least one row; rows without a rule are blank.
  void ShowRules();
  // The index of the current row's rule, or -1 when that row has none.
  int CurrentRule() const;

  Travoform& mainWindow_;
};

}  // namespace ravo
