// TConversionReport and TConversionResult: what a conversion shows while it runs and what it made.
#pragma once

#include <cstdint>
#include <string>

namespace ravo {

// The bulk writer window's side of a conversion: the desktop shows it, the tool prints it.
class TConversionReport {
 public:
  virtual ~TConversionReport() = default;
  // The window shown with `newPath` in its path field, its output empty, "Close" disabled.
  virtual void Begin(const std::string& newPath) = 0;
  virtual void AppendText(const std::string& text) = 0;
  // The whole output replaced by `text` (the delimited conversion's running count).
  virtual void ReplaceText(const std::string& text) = 0;
  // "Close" enabled and the window hidden.
  virtual void End() = 0;
  // The new thesaurus stands complete at `newPath`; the desktop opens it here, before the
  // conversion's closing message.
  virtual void Made(const std::string& newPath) { (void)newPath; }
};

// A report with no window to show: where the result line says what was made (the tool, a
// benchmark).
class TSilentConversionReport : public TConversionReport {
 public:
  void Begin(const std::string&) override {}
  void AppendText(const std::string&) override {}
  void ReplaceText(const std::string&) override {}
  void End() override {}
};

struct TConversionResult {
  bool Made = false;    // the new thesaurus stands complete under NewPath
  std::string NewPath;  // the file beside the input
  int32_t Keys = 0;
  int64_t Links = 0;
  int32_t Discarded = 0;  // TGM headings, or delimited lines, dropped as errors
};

}  // namespace ravo
