// TTheAboutForm: the about box with the program's version and build date.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QPushButton>

#include <filesystem>

#include "platform/ProgramFolder.h"

namespace ravo {

class TPrompter;

// Shown modally from Help > About. Each time it appears, VersionLabel is set to the compiled-in
// version and the modification time of `builtFile` (the executable); when that time cannot be
// read, the information "Could not get file version info" is shown and the label keeps its text.
class TTheAboutForm : public QDialog {
 public:
  // `prompter` must outlive the window.
  explicit TTheAboutForm(TPrompter& prompter, QWidget* parent = nullptr,
                         std::filesystem::path builtFile = ExecutablePath());

  QLabel* const VersionLabel;      // top left: the six version lines
  QWidget* const ProgramIcon;      // top right: linked terms in a tile
  QLabel* const NameLabel;         // "Ravo32"
  QLabel* const DescriptionLabel;  // what the program is
  QWidget* const HierarchyImage;   // a broader term over its narrower ones
  QPushButton* const OKButton;     // closes the box

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  TPrompter& prompter_;
  const std::filesystem::path builtFile_;
};

}  // namespace ravo
