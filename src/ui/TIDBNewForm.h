// TIDBNewForm: the file maintenance window that packs a file and shows the report.
#pragma once

#include <string>

#include "ui/TIDBForm.h"

namespace ravo {

class TPrompter;

class TIDBNewForm : public TIDBForm {
 public:
  // `prompter` asks whether to keep a damaged file's result and warns when the replacement fails;
  // it must outlive the window.
  explicit TIDBNewForm(TPrompter& prompter, QWidget* parent = nullptr);

  // Shows the window (not modal) with `path` in PathnameEdit and packs that file. REQUIRES: the
  // file is not open in the program.
  void Pack(const std::string& path);
  // Packs the file named in PathnameEdit (as Pack was given it), reporting in OutputRichEdit. Close
  // stays disabled while it runs and afterwards unless the pack ended with the file replaced or the
  // result declined.
  void PackFile();

 private:
  TPrompter& prompter_;
  std::string path_;  // the bytes of the path PathnameEdit shows
};

}  // namespace ravo
