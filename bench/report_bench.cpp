// report_bench: the display with its two writers and the summary of a large thesaurus, each
// against a plain loop that reads the same terms and links.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "BenchReporter.h"
#include "BenchScratch.h"
#include "ThesaurusWorkload.h"
#include "output/Display.h"
#include "output/DocumentWriters.h"
#include "thesaurus/TermWalk.h"

namespace ravo::bench {
namespace {

namespace fs = std::filesystem;

constexpr size_t kSmallSize = 10000;
constexpr size_t kLargeSize = 100000;
constexpr int kLevels = 2;

constexpr double kDisplayRatioTarget = 1.5;  // GenerateDisplay + text / the plain walk + fwrite
constexpr double kRtfRatioTarget = 2.0;      // RTF writer / text writer, each with its fwrite
constexpr double kSummaryRatioTarget = 1.3;  // GenerateSummary / a walk reading every term's links
constexpr double kScalingTarget = 2.0;       // per term at 100,000 / at 10,000

const TBenchScratch& Scratch() {
  static const TBenchScratch scratch("report_bench");
  return scratch;
}

// A thesaurus of the workload, opened with a report format of two levels following BT, NT and RT.
struct TOpened {
  TRecordingPrompter Prompter;
  std::unique_ptr<TThesaur> Thesaurus;
  TRichDocument Display;  // its display, made once for the writers and the plain walk
  size_t RtfBytes = 0;    // the size of its RTF
};

// The thesauri opened so far, by size.
std::map<size_t, std::unique_ptr<TOpened>>& OpenedSoFar() {
  static std::map<size_t, std::unique_ptr<TOpened>> opened;
  return opened;
}

TOpened& Opened(size_t size) {
  auto found = OpenedSoFar().find(size);
  if (found != OpenedSoFar().end()) return *found->second;
  const fs::path file = Scratch().File("terms-" + std::to_string(size) + ".the");
  BuildThesaurus(file, Workload(size));
  auto made = std::make_unique<TOpened>();
  made->Thesaurus = std::make_unique<TThesaur>(fs::path(file).replace_extension().string(),
                                               made->Prompter, kNoWordLists);
  TThesaur& thesaurus = *made->Thesaurus;
  thesaurus.SetMnemonic(kBroader, "BT");
  thesaurus.SetMnemonic(kNarrower, "NT");
  thesaurus.SetMnemonic(kRelated, "RT");
  thesaurus.FormatName = "ALL";
  thesaurus.Levels = kLevels;
  for (const int16_t linktype : {kBroader, kNarrower, kRelated}) thesaurus.Followed.Add(linktype);
  GenerateDisplay(thesaurus, TPrintOptions(), made->Prompter, made->Display);
  made->RtfBytes = RtfText(made->Display).size();
  RequireOnlyTheNotice(made->Prompter);
  return *OpenedSoFar().emplace(size, std::move(made)).first->second;
}

// One file written anew with what `produce` gives, as a save writes it. The file of the run
// before is removed first, the clock stopped: a file rewritten in place is written out by the file
// system when it closes, and that wait would grow with what either side wrote before.
void WriteOut(benchmark::State& state, const std::function<void(const TByteSink&)>& produce) {
  const fs::path file = Scratch().File("out");
  state.PauseTiming();
  fs::remove(file);
  state.ResumeTiming();
  std::FILE* out = std::fopen(file.c_str(), "wb");
  if (out == nullptr) throw std::runtime_error("cannot create " + file.string());
  bool written = true;
  produce([&](std::string_view bytes) {
    written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size() && written;
  });
  if (std::fclose(out) != 0 || !written) throw std::runtime_error("cannot write " + file.string());
}

// The same with one fwrite of `bytes`.
void WriteOut(benchmark::State& state, std::string_view bytes) {
  WriteOut(state, [bytes](const TByteSink& sink) { sink(bytes); });
}

// The reads of an entry of the display: the term's links and, levels allowing, each target's.
size_t ReadEntry(TThesaur& thesaurus, int level) {
  TStringPairList links;
  thesaurus.ReadLinks(links);
  size_t read = links.size();
  if (level > kLevels) return read;
  const std::string heading = thesaurus.GetKey();
  for (const TStringPair& link : links)
    if (thesaurus.FindKey(link.Text) && !thesaurus.NoData())
      read += ReadEntry(thesaurus, level + 1);
  thesaurus.FindKey(heading);
  return read;
}

void DisplayText(benchmark::State& state, size_t size) {
  TOpened& opened = Opened(size);
  TRichDocument document;
  for (auto _ : state) {
    GenerateDisplay(*opened.Thesaurus, TPrintOptions(), opened.Prompter, document);
    WriteOut(state, PlainText(document));
  }
  if (!(document == opened.Display)) throw std::runtime_error("the display changed");
}

void DisplayLoop(benchmark::State& state, size_t size) {
  TOpened& opened = Opened(size);
  TThesaur& thesaurus = *opened.Thesaurus;
  const std::string& text = opened.Display.Text();
  for (auto _ : state) {
    size_t read = 0;
    thesaurus.FindKey("A");
    for (std::string key = thesaurus.GetKey(); !key.empty(); key = thesaurus.GetKey()) {
      if (key.substr(0, 1) > "Z") break;
      if (!thesaurus.NoData()) read += ReadEntry(thesaurus, 1);
      if (!thesaurus.NextKey()) break;
    }
    benchmark::DoNotOptimize(read);
    WriteOut(state, text);
  }
}

void RtfWrite(benchmark::State& state, size_t size) {
  const TRichDocument& document = Opened(size).Display;
  for (auto _ : state)
    WriteOut(state, [&document](const TByteSink& sink) { WriteRtf(document, sink); });
}

void TextWrite(benchmark::State& state, size_t size) {
  const TRichDocument& document = Opened(size).Display;
  for (auto _ : state) WriteOut(state, PlainText(document));
}

void Summary(benchmark::State& state, size_t size) {
  TOpened& opened = Opened(size);
  TRichDocument document;
  for (auto _ : state) GenerateSummary(*opened.Thesaurus, 95, ".", document);
  if (document.Text().find("Terms: " + std::to_string(size) + "\r\n") == std::string::npos)
    throw std::runtime_error("the summary miscounted");
}

void SummaryWalk(benchmark::State& state, size_t size) {
  TThesaur& thesaurus = *Opened(size).Thesaurus;
  for (auto _ : state) ReadEveryTermsLinks(thesaurus, size);
}

const TComparison kComparisons[] = {
    {"display", "display/text", DisplayText, "display/loop", DisplayLoop, kDisplayRatioTarget},
    {"rtf", "rtf/write", RtfWrite, "text/write", TextWrite, kRtfRatioTarget},
    {"summary", "summary/generate", Summary, "summary/walk", SummaryWalk, kSummaryRatioTarget},
};

void RegisterAll() {
  RegisterComparisons(kComparisons, {kSmallSize, kLargeSize});
}

bool PrintTargets(const TBestRunReporter& reporter) {
  std::printf("\n%zu terms, levels %d following BT, NT and RT; best real time per term\n",
              kLargeSize, kLevels);
  bool hold = PrintComparisons(reporter, kComparisons, kLargeSize);
  if (const auto large = OpenedSoFar().find(kLargeSize); large != OpenedSoFar().end()) {
    // The writers' sizes: a tab of the text is four or five bytes of RTF (\tab, and its space
    // unless a backslash follows).
    const double text = static_cast<double>(large->second->Display.Text().size());
    const double rtf = static_cast<double>(large->second->RtfBytes);
    std::printf("display  text %.1f MB, RTF %.1f MB (%.2f times)\n", text / 1e6, rtf / 1e6,
                rtf / text);
  }
  std::printf("\nScaling: time per term at %zu terms / at %zu terms\n", kLargeSize, kSmallSize);
  std::printf("display/text                    ");
  hold = Verdict(reporter.Ratio(SizedName("display/text", kLargeSize),
                                SizedName("display/text", kSmallSize)),
                 kScalingTarget) &&
         hold;
  return hold;
}

}  // namespace
}  // namespace ravo::bench

int main(int argc, char** argv) {
  using namespace ravo::bench;
  return RunBenchmarks(argc, argv, RegisterAll, PrintTargets);
}
