// TQtPrintSurface: the TPrintSurface of a QPrinter, and printing the thesaurus on a printer.
#include "ui/output/QtPrintSurface.h"

#include <QDate>
#include <QLocale>
#include <QMarginsF>
#include <QPageLayout>
#include <QTime>

#include <string>

#include "platform/CodePage1252.h"
#include "storage/StorageErrors.h"

namespace ravo {
namespace {

// The surface links no window code, so it turns the code page's bytes into text itself, through
// the one table.
QString TextOf(std::string_view bytes) {
  QString text;
  text.reserve(static_cast<qsizetype>(bytes.size()));
  for (const char byte : bytes)
    text.append(QChar(static_cast<char16_t>(Cp1252ToUnicode(static_cast<uint8_t>(byte)))));
  return text;
}

std::string BytesOf(const QString& text) {
  std::string bytes;
  for (const QChar c : text) bytes.push_back(UnicodeToCp1252(c.unicode()));
  return bytes;
}

}  // namespace

TQtPrintSurface::TQtPrintSurface(QPrinter& printer)
    : printer_(printer), font_(QStringLiteral("Arial")), metrics_(font_, &printer) {}

void TQtPrintSurface::BeginDocument() {
  if (!painter_.begin(&printer_)) {
    const QString target =
        printer_.outputFileName().isEmpty() ? printer_.printerName() : printer_.outputFileName();
    throw EInOutError(BytesOf(target) + ": the printer could not be opened");
  }
}

void TQtPrintSurface::EndDocument() {
  painter_.end();
}

void TQtPrintSurface::NewPage() {
  printer_.newPage();
}

int TQtPrintSurface::PageWidth() const {
  return printer_.width();
}

int TQtPrintSurface::PageHeight() const {
  return printer_.height();
}

void TQtPrintSurface::SetFont(const TPrintFont& font) {
  font_.setPointSize(font.Points);
  font_.setBold(font.Bold);
  font_.setItalic(font.Italic);
  metrics_ = QFontMetrics(font_, &printer_);
  if (painter_.isActive()) painter_.setFont(font_);
}

int TQtPrintSurface::TextWidth(std::string_view text) {
  return metrics_.horizontalAdvance(TextOf(text));
}

int TQtPrintSurface::TextHeight(std::string_view) {
  return metrics_.ascent() + metrics_.descent();
}

void TQtPrintSurface::DrawText(int x, int y, std::string_view text) {
  painter_.setFont(font_);
  painter_.drawText(QPoint(x, y + metrics_.ascent()), TextOf(text));
}

std::unique_ptr<QPrinter> MakeThesaurusPrinter(const std::optional<QString>& pdfFile) {
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  if (pdfFile) {
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(*pdfFile);
  }
  return printer;
}

TPrintMargins PrintThesaurusOn(TThesaur& thesaurus, const TPrintOptions& options,
                               TPrompter& prompter, QPrinter& printer) {
  printer.setDocName(TextOf(options.Name));
  // A PDF page has no unprintable edge: the print options' margins are its only ones.
  if (printer.outputFormat() == QPrinter::PdfFormat)
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
  const QLocale locale = QLocale::system();
  const std::string date = BytesOf(locale.toString(QDate::currentDate(), QLocale::ShortFormat));
  const std::string time = BytesOf(locale.toString(QTime::currentTime(), QLocale::LongFormat));
  TQtPrintSurface surface(printer);
  PrintThesaurus(thesaurus, options, prompter, surface, date, time);
  return PrintMargins(options, printer.width(), printer.height());
}

}  // namespace ravo
