// TIDBForm: the file maintenance window, a path, a report and a Close button.
#pragma once

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

#include <string>

namespace ravo {

// Created hidden at start-up; Close only hides it, so the report stays until it is next filled.
class TIDBForm : public QDialog {
 public:
  explicit TIDBForm(QWidget* parent = nullptr);

  QLineEdit* const PathnameEdit;    // read-only: the path of the file being maintained
  QTextEdit* const OutputRichEdit;  // read-only report, tab stops at 70 and 140 pixels
  QPushButton* const CloseButton;   // "Close", the default button

  // Adds one report line at the end of the report; its CR LF ends the paragraph. Where `path`
  // occurs in the line it is shown as a file name, the rest as thesaurus text.
  void AppendReportLine(const std::string& line, const std::string& path = {});

 private:
  void CloseButtonClick() { hide(); }
};

}  // namespace ravo
