// check_bench: the consistency report of a large thesaurus against one walk reading every term's
// links.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "BenchReporter.h"
#include "BenchScratch.h"
#include "ThesaurusWorkload.h"
#include "thesaurus/Consistency.h"

namespace ravo::bench {
namespace {

namespace fs = std::filesystem;

constexpr size_t kSize = 100000;
constexpr double kCheckRatioTarget = 2.0;  // CheckConsistency / a walk reading every term's links

const TBenchScratch& Scratch() {
  static const TBenchScratch scratch("check_bench");
  return scratch;
}

// The prompter is declared before the thesaurus that is given it, so on destruction the thesaurus
// goes first and its prompter outlives it.
struct TOpened {
  TRecordingPrompter Prompter;
  std::unique_ptr<TThesaur> Thesaurus;
};

// Builds and opens a thesaurus at most once per size, so both benchmarks work on the same object.
// The entry goes into the map last; a throw on the way leaves nothing half made behind. The map
// holds pointers, so returned references stay valid when it grows.
TOpened& Opened(size_t size) {
  static std::map<size_t, std::unique_ptr<TOpened>> opened;
  auto found = opened.find(size);
  if (found != opened.end()) return *found->second;
  const fs::path file = Scratch().File("terms-" + std::to_string(size) + ".the");
  BuildThesaurus(file, Workload(size));
  auto made = std::make_unique<TOpened>();
  // The thesaurus takes a base name without extension: terms-100000.the is opened as terms-100000.
  made->Thesaurus = std::make_unique<TThesaur>(fs::path(file).replace_extension().string(),
                                               made->Prompter, kNoWordLists);
  AsOneUnit(*made->Thesaurus, [&] {
    made->Thesaurus->SetMnemonic(kBroader, "BT");
    made->Thesaurus->SetMnemonic(kNarrower, "NT");
    made->Thesaurus->SetMnemonic(kRelated, "RT");
  });
  RequireOnlyTheNotice(made->Prompter);
  return *opened.emplace(size, std::move(made)).first->second;
}

// Opening comes before the loop and is not timed. The scan of the findings is timed with the
// check; findings of kinds that are not fixable are accepted, while a fixable one means the
// generated data is not what the ratio assumes, so it throws.
void Check(benchmark::State& state, size_t size) {
  TOpened& opened = Opened(size);
  for (auto _ : state) {
    const std::vector<TFinding> findings = CheckConsistency(*opened.Thesaurus, opened.Prompter);
    for (const TFinding& finding : findings)
      if (IsFixable(finding.Kind)) throw std::runtime_error("a sound thesaurus has faults");
    benchmark::DoNotOptimize(findings.size());
  }
}

void Walk(benchmark::State& state, size_t size) {
  TThesaur& thesaurus = *Opened(size).Thesaurus;
  for (auto _ : state) ReadEveryTermsLinks(thesaurus, size);
}

// Registration and the verdict both build names here, such as check/100000, because the ratio is
// looked up by name.
std::string Name(const char* benchmark) {
  return std::string(benchmark) + "/" + std::to_string(kSize);
}

// The machine is shared, so each benchmark runs five times and its best run counts.
void RegisterAll() {
  for (const auto& [name, body] : {std::pair<const char*, TBody>{"check", Check}, {"walk", Walk}})
    benchmark::RegisterBenchmark(Name(name).c_str(), Guarded, body, kSize)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond)
        ->MinTime(0.2)
        ->Repetitions(5);
}

bool PrintTargets(const TBestRunReporter& reporter) {
  std::printf("\n%zu terms, two reciprocal links each; best real time per term\n", kSize);
  std::printf("check / walk                    ");
  return Verdict(reporter.Ratio(Name("check"), Name("walk")), kCheckRatioTarget);
}

}  // namespace
}  // namespace ravo::bench

int main(int argc, char** argv) {
  using namespace ravo::bench;
  return RunBenchmarks(argc, argv, RegisterAll, PrintTargets);
}
