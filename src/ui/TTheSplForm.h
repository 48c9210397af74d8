// TTheSplForm: the borderless splash window shown while the program starts.
#pragma once

#include <QFrame>
#include <QLabel>
#include <QWidget>

namespace ravo {

// Centred on the screen and visible from its creation; the start-up paints it at once and frees
// it once the other windows exist. It has no behaviour.
class TTheSplForm : public QWidget {
 public:
  explicit TTheSplForm(QWidget* parent = nullptr);

  QFrame* const BevelPanel;    // fills the window with the picture; holds the labels
  QLabel* const TitleLabel;    // "Ravo32", near the top
  QLabel* const TaglineLabel;  // the package's description, near the bottom
};

}  // namespace ravo
