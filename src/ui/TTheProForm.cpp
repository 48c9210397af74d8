// TTheProForm: a fixed dialog frame of 245 x 30 design pixels holding one progress bar.
#include "ui/TTheProForm.h"

#include "ui/DesignScale.h"

namespace ravo {

TTheProForm::TTheProForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint),
      ProgressBar1(new QProgressBar(this)) {
  setWindowTitle(QStringLiteral("Ravo32 - Processing"));
  setFixedSize(Scaled(*this, QSize(245, 30)));
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setValue(0);
  ProgressBar1->setTextVisible(false);
  ProgressBar1->setGeometry(Scaled(*ProgressBar1, QRect(8, 7, 229, 16)));
}

}  // namespace ravo
