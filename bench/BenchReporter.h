// TBestRunReporter: the console reporter of our benchmarks, keeping each one's best time per item.
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <exception>
#include <initializer_list>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace ravo::bench {

// Keeps each benchmark's best real time per operation and shows only that repetition (and any
// failed one) on the console.
class TBestRunReporter : public benchmark::ConsoleReporter {
 public:
  // Colours only on a terminal, so that a saved run reads cleanly.
  TBestRunReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_Defaults : OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    std::vector<Run> shown;
    const Run* best = nullptr;
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration) continue;
      if (run.error_occurred) {
        failed_ = true;
        shown.push_back(run);
      } else if (best == nullptr || PerOp(run) < PerOp(*best)) {
        best = &run;
      }
    }
    if (best != nullptr) {
      auto [at, added] = bestPerOp_.emplace(best->run_name.function_name, PerOp(*best));
      if (!added) at->second = std::min(at->second, PerOp(*best));
      shown.push_back(*best);
    }
    if (!shown.empty()) ConsoleReporter::ReportRuns(shown);
  }

  bool Failed() const { return failed_; }
  // The best seconds per operation of the benchmark registered as `name`, if it ran.
  std::optional<double> BestPerOp(const std::string& name) const {
    auto found = bestPerOp_.find(name);
    if (found == bestPerOp_.end()) return std::nullopt;
    return found->second;
  }
  // BestPerOp(top) / BestPerOp(bottom), when both ran.
  std::optional<double> Ratio(const std::string& top, const std::string& bottom) const {
    const auto a = BestPerOp(top), b = BestPerOp(bottom);
    return a && b ? std::optional<double>(*a / *b) : std::nullopt;
  }

 private:
  // Every benchmark's name ends in its size, which is also its items per iteration.
  static double PerOp(const Run& run) {
    const std::string& name = run.run_name.function_name;
    const double size = std::stod(name.substr(name.rfind('/') + 1));
    return run.real_accumulated_time / static_cast<double>(run.iterations) / size;
  }

  std::map<std::string, double> bestPerOp_;
  bool failed_ = false;
};

using TBody = void (*)(benchmark::State&, size_t);

// Runs `body` for `size` items; a fault it raises ends that benchmark with an error rather than
// the program.
inline void Guarded(benchmark::State& state, TBody body, size_t size) {
  try {
    body(state, size);
  } catch (const std::exception& error) {
    state.SkipWithError(error.what());
  }
}

// Prints `value` against its target; false when it misses it (a figure a filter left out
// misses nothing).
inline bool Verdict(std::optional<double> value, double target) {
  if (!value) {
    std::printf("  not measured\n");
    return true;
  }
  std::printf("  %6.2f  target <= %.1f  %s\n", *value, target,
              *value <= target ? "holds" : "MISSED");
  return *value <= target;
}

// A benchmark of ours against the plain code that does the same work, and the most the ratio of
// their times may be.
struct TComparison {
  const char* Name;
  const char* Ours;
  TBody OursBody;
  const char* Plain;
  TBody PlainBody;
  double RatioTarget;
};

// The name a benchmark runs under for `size` items: "BENCHMARK/SIZE".
inline std::string SizedName(const char* benchmark, size_t size) {
  return std::string(benchmark) + "/" + std::to_string(size);
}

// Registers both sides of every comparison for every size. The machine is shared, so each
// benchmark runs five times and its best run counts.
inline void RegisterComparisons(std::span<const TComparison> comparisons,
                                std::initializer_list<size_t> sizes) {
  for (const size_t size : sizes)
    for (const TComparison& comparison : comparisons)
      for (const auto& [name, body] : {std::pair{comparison.Ours, comparison.OursBody},
                                       {comparison.Plain, comparison.PlainBody}})
        benchmark::RegisterBenchmark(SizedName(name, size).c_str(), Guarded, body, size)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond)
            ->MinTime(0.2)
            ->Repetitions(5);
}

// Prints both sides' best time per item at `size` and their ratio against its target; false when
// a target is missed.
inline bool PrintComparisons(const TBestRunReporter& reporter,
                             std::span<const TComparison> comparisons, size_t size) {
  bool hold = true;
  for (const TComparison& comparison : comparisons) {
    const std::string ours = SizedName(comparison.Ours, size);
    const std::string plain = SizedName(comparison.Plain, size);
    if (reporter.BestPerOp(ours) && reporter.BestPerOp(plain))
      std::printf("%-8s %-16s %8.2f us  %-14s %8.2f us\n", comparison.Name, comparison.Ours,
                  *reporter.BestPerOp(ours) * 1e6, comparison.Plain,
                  *reporter.BestPerOp(plain) * 1e6);
    std::printf("%-8s ratio                  ", comparison.Name);
    hold = Verdict(reporter.Ratio(ours, plain), comparison.RatioTarget) && hold;
  }
  return hold;
}

// The main program of a benchmark: registers its benchmarks, runs them (command-line options as
// Google Benchmark takes them), prints its targets and whether they all hold; 1 when a benchmark
// failed or a target is missed.
inline int RunBenchmarks(int argc, char** argv, void (*registerAll)(),
                         bool (*printTargets)(const TBestRunReporter&)) {
  registerAll();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  TBestRunReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const bool hold = printTargets(reporter);
  std::printf("\n%s\n", hold ? "Every target holds." : "Some target is MISSED.");
  return reporter.Failed() || !hold ? 1 : 0;
}

}  // namespace ravo::bench
