// convert_bench: the conversions of the largest real thesaurus against reading and writing its
// bytes, and the imports against the same model calls made from lines held in memory.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "BenchReporter.h"
#include "BenchScratch.h"
#include "SharedData.h"
#include "output/DelimitedConversion.h"
#include "output/TabbedImport.h"
#include "output/TaggedImport.h"
#include "output/TgmConversion.h"
#include "platform/RecordingPrompter.h"
#include "thesaurus/Thesaurus.h"

namespace ravo::bench {
namespace {

namespace fs = std::filesystem;

constexpr double kConversionTarget = 10.0;  // times the floor of reading and writing the bytes
constexpr double kImportTarget = 1.5;       // times the same model calls

// The six usual linktypes, as the settings file gives them; the note tags beyond them are
// answered as the imports ask.
constexpr TLinktype kLinktypes[] = {{1, "SN", 0}, {2, "USE", 3}, {3, "UF", 2},
                                    {4, "BT", 5}, {5, "NT", 4},  {6, "RT", 6}};
const std::map<std::string, int16_t> kNoteAnswers = {{"HN", 7}, {"CN", 8}};

const TBenchScratch& Scratch() {
  static const TBenchScratch scratch("convert_bench");
  return scratch;
}

// The input `name` of the real data, copied into the scratch folder once.
std::string Input(const std::string& name) {
  const fs::path copy = Scratch().File(name);
  if (!fs::exists(copy)) fs::copy_file(SharedData() / "thesauri" / name, copy);
  return copy.string();
}

TRecordingPrompter& Prompter() {
  static TRecordingPrompter prompter;
  prompter.Calls.clear();
  return prompter;
}

const TAncillaryLists& NoWordLists() {
  static const TAncillaryLists lists;
  return lists;
}

// A new thesaurus at `base` with the six linktypes.
std::unique_ptr<TThesaur> SixLinktypes(const std::string& base) {
  fs::remove(base + ".the");
  auto thesaurus = std::make_unique<TThesaur>(base, Prompter(), NoWordLists());
  for (const TLinktype& linktype : kLinktypes)
    thesaurus->SetMnemonic(linktype.Number, linktype.Mnemonic);
  for (const TLinktype& linktype : kLinktypes)
    if (linktype.Reciprocal != 0) thesaurus->SetReciprocal(linktype.Number, linktype.Reciprocal);
  return thesaurus;
}

std::string SettingsFile() {
  static const std::string path = [] {
    const std::string base = Scratch().File("six").string();
    SixLinktypes(base)->Flush();
    return base + ".the";
  }();
  return path;
}

TConversionResult ConvertDelimited() {
  TSilentConversionReport report;
  return ConvertDelimitedFile(Input("stw-full.txt"), '!', SettingsFile(), Prompter(), report,
                              NoWordLists());
}

TConversionResult ConvertTgm() {
  TSilentConversionReport report;
  return ConvertTgmFile(Input("stw-full.tgm"), Prompter(), report, NoWordLists());
}

// Each run, of a conversion and of the floor, writes a new file where the one of the run before
// was removed outside the clock. Replacing it instead would measure the file system: ext4 starts
// writing out a file renamed over another (the conversions) or one cut to nothing and written
// again (the floor) at once, and the next run waits for that writing when it drops the file.
std::string FloorFile() {
  return Scratch().File("floor.out").string();
}

void RemoveOutputs() {
  fs::remove(Scratch().File("stw-full.the"));  // what both conversions make
  fs::remove(FloorFile());
}

// Reads `input` with read in 64 KiB buffers and writes `size` bytes with write into a new file.
void Floor(const std::string& input, int64_t size) {
  std::vector<char> buffer(64 * 1024);
  const int in = ::open(input.c_str(), O_RDONLY | O_CLOEXEC);
  const int out = ::open(FloorFile().c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (in < 0 || out < 0) throw std::runtime_error("cannot open the floor's files");
  while (::read(in, buffer.data(), buffer.size()) > 0) {
  }
  for (int64_t left = size; left > 0;) {
    const ssize_t n =
        ::write(out, buffer.data(), static_cast<size_t>(std::min<int64_t>(left, 64 * 1024)));
    if (n <= 0) throw std::runtime_error("cannot write the floor's file");
    left -= n;
  }
  ::close(in);
  ::close(out);
}

// The size of the file a conversion makes, from a run outside the clock.
int64_t MadeSize(TConversionResult (*convert)()) {
  RemoveOutputs();
  const TConversionResult result = convert();
  if (!result.Made) throw std::runtime_error("the conversion failed");
  return static_cast<int64_t>(fs::file_size(result.NewPath));
}

TLinktypeAsker Answers() {
  return [](const std::string& mnemonic) {
    const auto it = kNoteAnswers.find(mnemonic);
    return it == kNoteAnswers.end() ? int16_t{0} : it->second;
  };
}

// The lines of stw-full.txt as the calls they make: a heading added, then its links.
struct TCall {
  std::string Heading;
  int16_t Linktype;  // 0: the heading alone
  std::string Target;
};

const std::vector<TCall>& Calls() {
  static const std::vector<TCall> calls = [] {
    std::map<std::string, int16_t> linktypes = kNoteAnswers;
    std::map<int16_t, bool> termTargets;
    for (const TLinktype& linktype : kLinktypes) {
      linktypes[linktype.Mnemonic] = linktype.Number;
      termTargets[linktype.Number] = linktype.Reciprocal != 0;
    }
    std::vector<TCall> made;
    std::ifstream in(SharedData() / "thesauri" / "stw-full.txt", std::ios::binary);
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      const size_t first = line.find('!'), second = line.find('!', first + 1);
      if (second == std::string::npos) continue;
      const auto found = linktypes.find(line.substr(first + 1, second - first - 1));
      const int16_t linktype = found == linktypes.end() ? 0 : found->second;
      made.push_back({line.substr(0, first), linktype, line.substr(second + 1)});
    }
    return made;
  }();
  return calls;
}

// One unit, as each import is.
void ModelCalls(TThesaur& thesaurus) {
  AsOneUnit(thesaurus, [&] {
    std::string last;
    for (const TCall& call : Calls()) {
      if (call.Heading != last) thesaurus.AddKey(call.Heading);
      last = call.Heading;
      if (call.Linktype != 0) thesaurus.SetLink(call.Linktype, call.Heading, call.Target);
    }
  });
}

using TWork = void (*)(benchmark::State&);

void MeasureConversion(benchmark::State& state, TConversionResult (*convert)()) {
  for (auto _ : state) {
    state.PauseTiming();
    RemoveOutputs();
    state.ResumeTiming();
    if (!convert().Made) state.SkipWithError("the conversion failed");
  }
}

void MeasureFloor(benchmark::State& state, const char* input, TConversionResult (*convert)()) {
  const int64_t size = MadeSize(convert);
  const std::string path = Input(input);
  for (auto _ : state) {
    state.PauseTiming();
    RemoveOutputs();
    state.ResumeTiming();
    Floor(path, size);
  }
}

// Each run imports into a new thesaurus with the six linktypes, made outside the clock.
void MeasureIntoThesaurus(benchmark::State& state, void (*work)(TThesaur&)) {
  for (auto _ : state) {
    state.PauseTiming();
    auto thesaurus = SixLinktypes(Scratch().File("import").string());
    state.ResumeTiming();
    work(*thesaurus);
    thesaurus->Flush();
  }
}

void ImportTagged(TThesaur& thesaurus) {
  ImportTaggedText(thesaurus, {Input("stw-full.tgm"), true, 10}, Prompter(), Answers(), nullptr);
}

void ImportTabbed(TThesaur& thesaurus) {
  ImportTabbedText(thesaurus, Input("stw-full.tab"), Prompter(), Answers());
}

void Register(const char* name, std::function<void(benchmark::State&)> work) {
  benchmark::RegisterBenchmark((std::string(name) + "/1").c_str(), std::move(work))
      ->UseRealTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(1)
      ->Repetitions(10);
}

void RegisterAll() {
  if (SharedData().empty()) return;
  Register("convert/delimited",
           [](benchmark::State& s) { MeasureConversion(s, ConvertDelimited); });
  Register("floor/delimited",
           [](benchmark::State& s) { MeasureFloor(s, "stw-full.txt", ConvertDelimited); });
  Register("convert/tgm", [](benchmark::State& s) { MeasureConversion(s, ConvertTgm); });
  Register("floor/tgm", [](benchmark::State& s) { MeasureFloor(s, "stw-full.tgm", ConvertTgm); });
  Register("import/tagged", [](benchmark::State& s) { MeasureIntoThesaurus(s, ImportTagged); });
  Register("import/tabbed", [](benchmark::State& s) { MeasureIntoThesaurus(s, ImportTabbed); });
  Register("import/calls", [](benchmark::State& s) { MeasureIntoThesaurus(s, ModelCalls); });
}

bool Holds(const TBestRunReporter& reporter, const char* label, const std::string& top,
           const std::string& bottom, double target) {
  const auto ratio = reporter.Ratio(top + "/1", bottom + "/1");
  if (!ratio) {
    std::printf("  %-36s not measured\n", label);
    return true;
  }
  std::printf("  %-36s %6.2f  target <= %.1f  %s\n", label, *ratio, target,
              *ratio <= target ? "holds" : "MISSED");
  return *ratio <= target;
}

bool PrintTargets(const TBestRunReporter& reporter) {
  if (SharedData().empty()) {
    std::printf("skipped: no ../shared/data with stw-full\n");
    return true;
  }
  std::printf("\nstw-full, best of ten runs\n");
  bool hold = Holds(reporter, "delimited conversion / floor", "convert/delimited",
                    "floor/delimited", kConversionTarget);
  hold &= Holds(reporter, "TGM conversion / floor", "convert/tgm", "floor/tgm", kConversionTarget);
  hold &= Holds(reporter, "tagged import / model calls", "import/tagged", "import/calls",
                kImportTarget);
  hold &= Holds(reporter, "tabbed import / model calls", "import/tabbed", "import/calls",
                kImportTarget);
  return hold;
}

}  // namespace
}  // namespace ravo::bench

int main(int argc, char** argv) {
  using namespace ravo::bench;
  return RunBenchmarks(argc, argv, RegisterAll, PrintTargets);
}
