// TMisspeltWordDialog: the dialog spell checking shows for a doubtful word.
#pragma once

#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>

#include <string>
#include <vector>

#include "analysis/Speller.h"

namespace ravo {

class TQtPrompter;

// Modal over the main window. It shows the text being checked with the doubtful word marked, the
// speller's suggestions and an edit holding the first of them (or the word); a suggestion clicked
// goes into the edit, a double-click changes to it. Change takes the edit's text (a character
// the code page cannot hold is refused with its message, and the dialog stays); Ignore, Ignore
// all (for the rest of the run) and Add to dictionary leave the word; Cancel, Escape or closing
// the window end the run.
class TMisspeltWordDialog : public QDialog, public TMisspeltDialog {
  Q_OBJECT

 public:
  // `prompter` must outlive the dialog.
  TMisspeltWordDialog(TQtPrompter& prompter, QWidget* parent = nullptr);

  TMisspeltAnswer Ask(const std::string& text, std::size_t start, std::size_t length,
                      const std::vector<std::string>& suggestions) override;

  // The doubtful word, as the text view marks it.
  QString MarkedWord() const;

  QTextEdit* const TextView;
  QLineEdit* const ChangeEdit;
  QListWidget* const SuggestionsList;
  QPushButton* const ChangeButton;
  QPushButton* const IgnoreButton;
  QPushButton* const IgnoreAllButton;
  QPushButton* const AddButton;
  QPushButton* const CancelButton;

 private:
  void Answer(TMisspeltAnswer::TKind kind);
  void Change();

  TQtPrompter& prompter_;
  TMisspeltAnswer answer_;
  int markStart_ = 0;
  int markLength_ = 0;
};

}  // namespace ravo
