// TQtPrintSurface: the TPrintSurface of a QPrinter, and printing the thesaurus on a printer.
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>

#include "output/Printing.h"

namespace ravo {

// Draws with a QPainter on the printer's paintable area, in Arial (fontconfig gives its
// metric-compatible stand-in where it is missing). The printer must outlive the surface.
class TQtPrintSurface : public TPrintSurface {
 public:
  explicit TQtPrintSurface(QPrinter& printer);

  // Raises EInOutError when the printer (or its output file) cannot be opened.
  void BeginDocument() override;
  void EndDocument() override;
  void NewPage() override;
  int PageWidth() const override;
  int PageHeight() const override;
  void SetFont(const TPrintFont& font) override;
  int TextWidth(std::string_view text) override;
  int TextHeight(std::string_view text) override;
  void DrawText(int x, int y, std::string_view text) override;

 private:
  // A font of the run with its measures on the printer, in its device pixels. A run uses a
  // handful of fonts, each many times, and measures the same few texts again and again (the
  // unit "_", each term wherever it is printed): both are made once.
  struct TFace {
    QFont Font;
    QFontMetrics Metrics;
    std::unordered_map<std::string, int> Widths;
  };
  TFace& Face(const TPrintFont& font);

  QPrinter& printer_;
  QPainter painter_;
  std::map<std::tuple<int, bool, bool>, TFace> faces_;
  TFace* face_;
  const TFace* painted_ = nullptr;  // the painter's font
};

// A printer as printing wants it: high resolution (the printer's own; 1200 dpi for PDF); with
// `pdfFile` one that writes a PDF there.
std::unique_ptr<QPrinter> MakeThesaurusPrinter(const std::optional<QString>& pdfFile = {});

// PrintThesaurus onto `printer` (its document name the print options' Name; a PDF without page
// margins of its own, the print options' being the only ones), the header's date and time as the
// system's locale writes them (short date, long time). Returns the margins it printed within.
TPrintMargins PrintThesaurusOn(TThesaur& thesaurus, const TPrintOptions& options,
                               TPrompter& prompter, QPrinter& printer);

}  // namespace ravo
