// TIDBNewForm: packing the file of PathnameEdit with its report in the window.
#include "ui/TIDBNewForm.h"

#include <QFile>

#include "storage/PackFile.h"

namespace ravo {

namespace {

class TWindowReport : public TPackReport {
 public:
  TWindowReport(TIDBForm& form, const std::string& path) : form_(form), path_(path) {}
  void ReportLine(const std::string& line) override { form_.AppendReportLine(line, path_); }

 private:
  TIDBForm& form_;
  const std::string& path_;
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
  TWindowReport report(*this, path_);
  const TPackOutcome outcome = ravo::PackFile(path_, prompter_, report).Outcome;
  CloseButton->setEnabled(outcome == TPackOutcome::Replaced || outcome == TPackOutcome::Declined);
}

}  // namespace ravo
