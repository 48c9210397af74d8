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

// The limit holds for each font separately, since every face has its own table of widths.
constexpr size_t kMaxKeptWidths = 200000;

// The surface links no window code, so it turns the code page's bytes into text itself, through
// the one table.
QString TextOf(std::string_view bytes) {
  QString text;
  text.reserve(static_cast<qsizetype>(bytes.size()));
  // The cast to uint8_t comes first because char may be signed: byte 0xE9 would otherwise be
  // widened as -23 instead of 233.
  for (const char byte : bytes)
    text.append(QChar(static_cast<char16_t>(Cp1252ToUnicode(static_cast<uint8_t>(byte)))));
  return text;
}

// Each UTF-16 unit gives one byte, so a character made of a surrogate pair yields two.
std::string BytesOf(const QString& text) {
  std::string bytes;
  for (const QChar c : text) bytes.push_back(UnicodeToCp1252(c.unicode()));
  return bytes;
}

}  // namespace

// face_ is declared after faces_ and printer_, which Face uses, so both are ready here. It points
// to a face from the start, and text can be measured before any SetFont.
TQtPrintSurface::TQtPrintSurface(QPrinter& printer)
    : printer_(printer), face_(&Face(TPrintFont())) {}

TQtPrintSurface::TFace& TQtPrintSurface::Face(const TPrintFont& font) {
  const auto key = std::make_tuple(font.Points, font.Bold, font.Italic);
  auto found = faces_.find(key);
  if (found == faces_.end()) {
    QFont made(QStringLiteral("Arial"));
    made.setPointSize(font.Points);
    made.setBold(font.Bold);
    made.setItalic(font.Italic);
    // Entries of a std::map keep their address when others are added, so face_ and painted_ stay
    // valid as fonts come in; a container that moves its elements would break them. The metrics
    // are made for the printer, as the screen's would give widths in other pixels.
    found = faces_.emplace(key, TFace{made, QFontMetrics(made, &printer_), {}}).first;
  }
  return found->second;
}

void TQtPrintSurface::BeginDocument() {
  if (!painter_.begin(&printer_)) {
    const QString target =
        printer_.outputFileName().isEmpty() ? printer_.printerName() : printer_.outputFileName();
    throw EInOutError(BytesOf(target) + ": the printer could not be opened");
  }
}

void TQtPrintSurface::EndDocument() {
  painter_.end();
  // A painter begun again starts with a default font, so the next DrawText has to set the font
  // anew.
  painted_ = nullptr;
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

// Only the current face changes. The painter gets its font in DrawText, so measuring needs no open
// document.
void TQtPrintSurface::SetFont(const TPrintFont& font) {
  face_ = &Face(font);
}

int TQtPrintSurface::TextWidth(std::string_view text) {
  auto& widths = face_->Widths;
  auto found = widths.find(std::string(text));
  if (found != widths.end()) return found->second;
  // Clearing invalidates `found`, which the next statement assigns afresh.
  if (widths.size() >= kMaxKeptWidths) widths.clear();  // a huge thesaurus stays in bounds
  found = widths.emplace(text, face_->Metrics.horizontalAdvance(TextOf(text))).first;
  return found->second;
}

// The height is that of the font, the same for any text, without the space between lines.
int TQtPrintSurface::TextHeight(std::string_view) {
  return face_->Metrics.ascent() + face_->Metrics.descent();
}

void TQtPrintSurface::DrawText(int x, int y, std::string_view text) {
  if (painted_ != face_) painter_.setFont(face_->Font);
  painted_ = face_;
  // `y` is the top of the text, while QPainter wants the baseline: with y = 100 and an ascent of
  // 90 it draws at 190.
  painter_.drawText(QPoint(x, y + face_->Metrics.ascent()), TextOf(text));
}

std::unique_ptr<QPrinter> MakeThesaurusPrinter(const std::optional<QString>& pdfFile) {
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  if (pdfFile) {
    // The format is set explicitly because the file name need not end in ".pdf", from which Qt
    // would otherwise tell it.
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
  // Date and time are taken once, before printing, so a long run carries the same ones throughout.
  const QLocale locale = QLocale::system();
  const std::string date = BytesOf(locale.toString(QDate::currentDate(), QLocale::ShortFormat));
  const std::string time = BytesOf(locale.toString(QTime::currentTime(), QLocale::LongFormat));
  TQtPrintSurface surface(printer);
  PrintThesaurus(thesaurus, options, prompter, surface, date, time);
  return PrintMargins(options, printer.width(), printer.height());
}

}  // namespace ravo
