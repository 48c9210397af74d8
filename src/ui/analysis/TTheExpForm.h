// TTheExpForm: the explosion window, the ranked terms of the latest explosion.
#pragma once

#include <QTableWidget>
#include <QWidget>

namespace ravo {

class Travoform;

// Not modal. It shows the main window's explosion lists: a grid of weight and term, highest
// weight first, and one empty row; hidden until the first explosion. It refreshes whenever it is
// activated and whenever a new result arrives. A double-click on a term makes it the heading.
class TTheExpForm : public QWidget {
 public:
  // `main` must outlive the window.
  explicit TTheExpForm(Travoform& main, QWidget* parent = nullptr);

  QTableWidget* const DrawGrid1;

  // Shows the latest result (FormActivate).
  void Refresh();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void DrawGrid1DblClick(int row);

  Travoform& main_;
};

}  // namespace ravo
