// TTheProForm: the small always-on-top window that shows the progress of a long operation.
#pragma once

#include <QDialog>
#include <QProgressBar>

namespace ravo {

// It has no behaviour of its own: an operation shows it, sets the bar's maximum and position as it
// advances and hides it at the end (through TQtPrompter).
class TTheProForm : public QDialog {
 public:
  explicit TTheProForm(QWidget* parent = nullptr);

  QProgressBar* const ProgressBar1;  // range 0 to 100 until an operation sets its maximum
};

}  // namespace ravo
