// The `ravo pack` and `ravo verify` commands: packing an indexed database file and checking it.
#include <cstdio>
#include <string>
#include <vector>

#include "Commands.h"
#include "storage/PackFile.h"

namespace ravo::cli {
namespace {

// Runs the packing and the checking of a database file and turns their results into exit statuses.
// Both commands check their words, then hand a report object to the storage code, which sends its
// lines to standard output as the work goes on. Only packing can ask a question, so only it uses
// the prompter.
constexpr const char* kPackUsage = "FILE [--yes | --no]";
constexpr const char* kVerifyUsage = "FILE";

// Prints each report line as it comes, so that it stands before any question that follows.
class TStdoutReport : public TPackReport {
 public:
  // The line is written by its length and exactly as received; no line end is added.
  void ReportLine(const std::string& line) override {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
  }
};

int Pack(const std::vector<std::string>& words, TConsolePrompter& prompter) {
  const TArgs args(words, {}, {"yes", "no"});
  if (!args.Error().empty()) return UsageError(args.Error());
  if (args.Positional().size() != 1 || (args.Has("yes") && args.Has("no")))
    return UsageError(std::string("usage: ravo pack ") + kPackUsage);
  // With neither option the prompter is left as it is; the answer preset is true for --yes and
  // false for --no.
  if (args.Has("yes") || args.Has("no")) prompter.SetPresetAnswer(args.Has("yes"));
  TStdoutReport report;
  const TPackResult result = PackFile(args.Positional()[0], prompter, report);
  // Any outcome but a replaced file counts as failure.
  return result.Outcome == TPackOutcome::Replaced ? 0 : 1;
}

int Verify(const std::vector<std::string>& words, TConsolePrompter&) {
  const TArgs args(words, {});
  if (!args.Error().empty()) return UsageError(args.Error());
  if (args.Positional().size() != 1)
    return UsageError(std::string("usage: ravo verify ") + kVerifyUsage);
  TStdoutReport report;
  const TPackResult result = VerifyFile(args.Positional()[0], report);
  // A check that ran to its end still gives 1 if it found an error.
  return result.Outcome == TPackOutcome::Verified && !result.ErrorFound ? 0 : 1;
}

const TCommandGroup kPackCommands(
    20, {{"pack", kPackUsage,
          "rewrites FILE compactly with a balanced index; --yes / --no answers the question "
          "asked when FILE has errors; exit status 1 when FILE is not replaced",
          Pack},
         {"verify", kVerifyUsage,
          "checks FILE as pack would and reports the same lines, writing nothing; exit status "
          "1 when FILE has errors",
          Verify}});

}  // namespace
}  // namespace ravo::cli
