// Printing the thesaurus into a PDF file without a window: what `ravo print` runs.
#include "ui/output/PdfPrinting.h"

#include <QGuiApplication>
#include <QPageSize>
#include <QTemporaryFile>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <vector>

#include "output/FileReplace.h"
#include "storage/StorageErrors.h"
#include "ui/output/QtPrintSurface.h"

namespace ravo {
namespace {

// Qt's notes about its environment (no runtime folder, an offscreen platform's limits) are not
// the tool's to show; its errors are.
void QuietHandler(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg)
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

// The application fonts and printing need; none is made when one exists already.
std::unique_ptr<QGuiApplication> GuiApplication() {
  if (QCoreApplication::instance()) return nullptr;
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  qInstallMessageHandler(QuietHandler);
  static int argc = 1;
  static char name[] = "ravo";
  static char* argv[] = {name, nullptr};
  return std::make_unique<QGuiApplication>(argc, argv);
}

}  // namespace

TPrintMargins PrintToPdf(TThesaur& thesaurus, const TPrintOptions& options, TPrompter& prompter,
                         TPaper paper, const std::string& path) {
  const std::unique_ptr<QGuiApplication> application = GuiApplication();
  // Qt writes the PDF under a name of its own; the finished bytes then replace `path` at once.
  QTemporaryFile pdf;
  if (!pdf.open()) throw EInOutError(pdf.errorString().toStdString());
  const std::unique_ptr<QPrinter> printer = MakeThesaurusPrinter(pdf.fileName());
  printer->setPageSize(QPageSize(paper == TPaper::A4 ? QPageSize::A4 : QPageSize::Letter));
  const TPrintMargins margins = PrintThesaurusOn(thesaurus, options, prompter, *printer);
  // Pages of a thesaurus that could not be read whole would pass for the thesaurus.
  if (thesaurus.ReadErrorReported())
    throw EInOutError(path + ": not written, since the thesaurus could not be read whole");
  ReplaceFile(path, [&pdf](const TByteSink& sink) {
    std::ifstream in(pdf.fileName().toStdString(), std::ios::binary);
    std::vector<char> buffer(1 << 16);
    while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0)
      sink(std::string_view(buffer.data(), static_cast<size_t>(in.gcount())));
    if (in.bad()) throw EInOutError(pdf.fileName().toStdString() + ": the PDF could not be read");
  });
  return margins;
}

}  // namespace ravo
