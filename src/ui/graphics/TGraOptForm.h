// TGraOptForm: the graphic options dialog, which holds every setting of the graphic display.
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <array>

#include "graphics/GraphOptions.h"

namespace ravo {

// Shown modally. Every change of a control takes effect in Options at once; the settings live
// until the program ends.
class TGraOptForm : public QDialog {
  // First, since the controls are made from it.
  TGraphOptions options_;

 public:
  explicit TGraOptForm(QWidget* parent = nullptr);

  TGraphOptions& Options() { return options_; }
  const TGraphOptions& Options() const { return options_; }

  QGroupBox* const ExtentRadioGroup;  // "&Full", "Se&lective"
  std::array<QRadioButton*, 2> ExtentItems;
  QSpinBox* const NodesSpinEdit;
  QLabel* const NodesLabel;  // "&nodes", hidden
  QGroupBox* const StyleRadioGroup;
  std::array<QRadioButton*, 6> StyleItems;  // in the order of TGraphStyle
  QGroupBox* const CompactionGroup;         // "&Text compaction"
  QCheckBox* const OmitCheckBox;
  QCheckBox* const InitialsCheckBox;
  QCheckBox* const SpeedwritingCheckBox;
  QWidget* const DrawGrid1;  // the direction preference of each arrow style
  QSpinBox* const WidthSpinEdit;
  QSpinBox* const HeightSpinEdit;
  QPushButton* const CloseButton;

 private:
  void StyleRadioGroupClick();
  void CompactionClick(QCheckBox* box, uint8_t bit);
};

}  // namespace ravo
