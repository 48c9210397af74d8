// preview_bench: loading the display into the shown preview against setPlainText of its text, and
// printing the thesaurus into a PDF against drawing the same texts at positions known beforehand.
#include <benchmark/benchmark.h>

#include <QFont>
#include <QPainter>
#include <QPrinter>
#include <QString>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "BenchReporter.h"
#include "BenchScratch.h"
#include "ThesaurusWorkload.h"
#include "output/Display.h"
#include "output/DocumentWriters.h"
#include "ui/RavoApplication.h"
#include "ui/TTheProForm.h"
#include "ui/Travoform.h"
#include "ui/WidgetText.h"
#include "ui/output/QtPrintSurface.h"
#include "ui/output/TThePreForm.h"

namespace ravo::bench {
namespace {

namespace fs = std::filesystem;

constexpr size_t kSize = 10000;
constexpr int kLevels = 2;

constexpr double kLoadRatioTarget = 2.5;   // preview load + layout / setPlainText + layout
constexpr double kPrintRatioTarget = 2.0;  // PrintThesaurus to PDF / the same drawText calls

const TBenchScratch& Scratch() {
  static const TBenchScratch scratch("preview_bench");
  return scratch;
}

// One text drawn by a print run, with what it was drawn in and where.
struct TDrawn {
  TPrintFont Font;
  int X;
  int Y;
  QString Text;
  bool NewPageFirst;
};

// A Qt print surface that also keeps what it draws, for the plain drawing to repeat.
class TKeepingSurface : public TQtPrintSurface {
 public:
  explicit TKeepingSurface(QPrinter& printer) : TQtPrintSurface(printer) {}
  std::vector<TDrawn> Drawn;

  void NewPage() override {
    newPage_ = true;
    TQtPrintSurface::NewPage();
  }
  void SetFont(const TPrintFont& font) override {
    font_ = font;
    TQtPrintSurface::SetFont(font);
  }
  void DrawText(int x, int y, std::string_view text) override {
    Drawn.push_back({font_, x, y, FromCp1252(text), newPage_});
    newPage_ = false;
    TQtPrintSurface::DrawText(x, y, text);
  }

 private:
  TPrintFont font_;
  bool newPage_ = false;
};

// The program's windows over the workload's thesaurus, opened with a format of two levels
// following BT, NT and RT, and its display.
struct TPreview {
  TRavoWindows Windows;
  TTheProForm Progress;
  std::unique_ptr<Travoform> Main;
  std::unique_ptr<TThePreForm> Preview;
  TRichDocument Display;
  QString DisplayText;
  std::vector<TDrawn> Printed;
};

// Made once and kept to the end of the program: windows must not outlive the application, which
// a static object's destructor would make them do.
TPreview& Preview() {
  static TPreview* made = [] {
    const fs::path file = Scratch().File("terms.the");
    BuildThesaurus(file, Workload(kSize));
    auto* preview = new TPreview;
    TQtPrompter& prompter = TRavoApplication::Instance().Prompter();
    prompter.SetProgressWindow(&preview->Progress);
    preview->Main = std::make_unique<Travoform>(preview->Windows, prompter, kNoWordLists);
    preview->Main->OpenThesaurus(file.string());
    TThesaur& thesaurus = *preview->Main->Thesaurus();
    thesaurus.SetMnemonic(kBroader, "BT");
    thesaurus.SetMnemonic(kNarrower, "NT");
    thesaurus.SetMnemonic(kRelated, "RT");
    thesaurus.FormatName = "ALL";
    thesaurus.Levels = kLevels;
    for (const int16_t linktype : {kBroader, kNarrower, kRelated}) thesaurus.Followed.Add(linktype);
    preview->Preview = std::make_unique<TThePreForm>(*preview->Main);
    preview->Preview->show();
    TRecordingPrompter quiet;
    GenerateDisplay(thesaurus, TPrintOptions(), quiet, preview->Display);
    preview->DisplayText = FromCp1252(PlainText(preview->Display));

    const std::unique_ptr<QPrinter> printer =
        MakeThesaurusPrinter(QString::fromStdString(Scratch().File("kept.pdf").string()));
    TKeepingSurface surface(*printer);
    PrintThesaurus(thesaurus, TPrintOptions(), quiet, surface, "22/12/2026", "12:00:00");
    preview->Printed = std::move(surface.Drawn);
    return preview;
  }();
  return *made;
}

void PreviewLoad(benchmark::State& state, size_t) {
  TPreview& preview = Preview();
  QTextEdit& edit = *preview.Preview->PreRichEdit;
  for (auto _ : state) {
    preview.Preview->ShowDocument(preview.Display);
    benchmark::DoNotOptimize(edit.document()->size());  // the whole layout
  }
  if (!(preview.Preview->EditedDocument() == preview.Display))
    throw std::runtime_error("the preview changed the display");
}

void PlainLoad(benchmark::State& state, size_t) {
  TPreview& preview = Preview();
  QTextEdit& edit = *preview.Preview->PreRichEdit;
  for (auto _ : state) {
    edit.setPlainText(preview.DisplayText);
    benchmark::DoNotOptimize(edit.document()->size());
  }
}

void PrintToPdf(benchmark::State& state, size_t) {
  TPreview& preview = Preview();
  const QString file = QString::fromStdString(Scratch().File("printed.pdf").string());
  for (auto _ : state) {
    const std::unique_ptr<QPrinter> printer = MakeThesaurusPrinter(file);
    PrintThesaurusOn(*preview.Main->Thesaurus(), TPrintOptions(), preview.Main->Prompter(),
                     *printer);
  }
}

void DrawToPdf(benchmark::State& state, size_t) {
  const TPreview& preview = Preview();
  const QString file = QString::fromStdString(Scratch().File("drawn.pdf").string());
  for (auto _ : state) {
    const std::unique_ptr<QPrinter> printer = MakeThesaurusPrinter(file);
    QPainter painter(printer.get());
    QFont font(QStringLiteral("Arial"));
    for (const TDrawn& drawn : preview.Printed) {
      if (drawn.NewPageFirst) printer->newPage();
      font.setPointSize(drawn.Font.Points);
      font.setBold(drawn.Font.Bold);
      font.setItalic(drawn.Font.Italic);
      painter.setFont(font);
      painter.drawText(drawn.X, drawn.Y, drawn.Text);
    }
  }
}

const TComparison kComparisons[] = {
    {"preview", "preview/load", PreviewLoad, "preview/plain", PlainLoad, kLoadRatioTarget},
    {"print", "print/pdf", PrintToPdf, "print/drawtext", DrawToPdf, kPrintRatioTarget},
};

void RegisterAll() {
  RegisterComparisons(kComparisons, {kSize});
}

bool PrintTargets(const TBestRunReporter& reporter) {
  std::printf("\n%zu terms, levels %d following BT, NT and RT; best real time per term\n", kSize,
              kLevels);
  return PrintComparisons(reporter, kComparisons, kSize);
}

}  // namespace
}  // namespace ravo::bench

int main(int argc, char** argv) {
  using namespace ravo::bench;
  // Windows are made and laid out without a display.
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  ravo::TRavoApplication app(argc, argv);
  return RunBenchmarks(argc, argv, RegisterAll, PrintTargets);
}
