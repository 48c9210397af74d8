// TIDBNewForm: packing the file of PathnameEdit with its report in the window.
#include "ui/TIDBNewForm.h"

#include <QFile>

#include "storage/PackFile.h"

namespace ravo {

namespace {

class TWindowReport : public TPackReport {
 public:
  explicit TWindowReport(TIDBForm& form) : form_(form) {}
  void ReportLine(const std::string& line) override { form_.AppendReportLine(line); }

 private:
  TIDBForm& form_;
};

}  // namespace

TIDBNewForm::TIDBNewForm(TPrompter& prompter, QWidget* parent)
    : TIDBForm(parent), prompter_(prompter) {}

void TIDBNewForm::Pack(const std::string& path) {
  path_ = path;
  // A path is a file-system name, not thesaurus text.
  PathnameEdit->setText(QFile::decodeName(path.c_str()));
  show();
  PackFile();
}

void TIDBNewForm::PackFile() {
  CloseButton->setEnabled(false);
  OutputRichEdit->clear();
  TWindowReport report(*this);
  const TPackOutcome outcome = ravo::PackFile(path_, prompter_, report).Outcome;
  CloseButton->setEnabled(outcome == TPackOutcome::Replaced || outcome == TPackOutcome::Declined);
}

}  // namespace ravo
