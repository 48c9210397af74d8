// TTheChkForm: the consistency report window, the findings of the open thesaurus.
#pragma once

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QWidget>
#include <vector>

#include "thesaurus/Consistency.h"

namespace ravo {

class Travoform;

// Not modal. Check runs the report on the open thesaurus and lists each finding with its term; a
// double-click makes the term the heading; Fix mends the fixable findings after asking, then
// checks again.
class TTheChkForm : public QWidget {
 public:
  // `main` must outlive the window.
  explicit TTheChkForm(Travoform& main, QWidget* parent = nullptr);

  QTableWidget* const FindingsGrid;
  QLabel* const CountLabel;
  QPushButton* const CheckButton;
  QPushButton* const FixButton;

  // Runs the report and shows it (the menu item and the Check button).
  void Check();
  // The findings shown, in the grid's order.
  const std::vector<TFinding>& Findings() const { return findings_; }

 private:
  void Show();
  void FixButtonClick();
  void FindingsGridDblClick(int row);

  Travoform& main_;
  std::vector<TFinding> findings_;
};

}  // namespace ravo
