// TAncForm: the window of the stop list and the suffix list, edited in memory for the run.
#pragma once

#include <QDialog>
#include <QPlainTextEdit>

#include <string>
#include <vector>

#include "thesaurus/WordLists.h"

namespace ravo {

// The lines of StopMemo and SuffMemo are the lists: every edit changes them at once, and nothing
// is written back to the list files.
class TAncForm : public QDialog {
 public:
  // Loads "stoplist.txt" and "suffixes.txt" into `lists` (the working folder first, then the
  // program's folders; an unreadable file leaves its list as it was) and shows them. `lists` must
  // outlive the window.
  explicit TAncForm(TAncillaryLists& lists, QWidget* parent = nullptr);

  QPlainTextEdit* const StopMemo;
  QPlainTextEdit* const SuffMemo;

 protected:
  // Typing into either memo gives capitals, so that entries match the upper-case words of terms.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormCreate();
  void ShowLines(QPlainTextEdit& memo, const std::vector<std::string>& lines);
  void ConnectLines(QPlainTextEdit& memo, std::vector<std::string>& lines);

  TAncillaryLists& lists_;
};

}  // namespace ravo
