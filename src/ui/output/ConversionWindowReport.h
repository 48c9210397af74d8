// TConversionWindowReport: a conversion's running texts shown in the file maintenance window.
#pragma once

#include <QElapsedTimer>

#include <functional>
#include <string>

#include "output/ConversionReport.h"

namespace ravo {

class TIDBNewForm;

// Shows the window with the new file's path while the conversion runs, with "Close" disabled, and
// hides it at the end. The running count is repainted at most 20 times a second; `made` runs
// when the new thesaurus is complete.
class TConversionWindowReport : public TConversionReport {
 public:
  TConversionWindowReport(TIDBNewForm& window, std::function<void(const std::string&)> made)
      : window_(window), made_(std::move(made)) {}

  void Begin(const std::string& newPath) override;
  void AppendText(const std::string& text) override;
  void ReplaceText(const std::string& text) override;
  void End() override;
  void Made(const std::string& newPath) override { made_(newPath); }

 private:
  TIDBNewForm& window_;
  std::function<void(const std::string&)> made_;
  QElapsedTimer sinceShown_;
};

}  // namespace ravo
