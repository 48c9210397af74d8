// run_bench: building a real thesaurus through `ravo run` against the same calls made through the
// library in one process.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "BenchReporter.h"
#include "BenchScratch.h"
#include "SharedData.h"
#include "platform/RecordingPrompter.h"
#include "thesaurus/Thesaurus.h"

namespace ravo::bench {
namespace {

namespace fs = std::filesystem;

// `ravo run` may cost at most this many times the library's calls.
constexpr double kRunRatioTarget = 1.5;

// One call of the build: a term added (Linktype 0), or a link from From to To.
struct TCall {
  int16_t Linktype;
  std::string From;
  std::string To;
};

struct TBuild {
  std::string Source;  // where the calls came from
  std::vector<TCall> Calls;
};

int16_t LinktypeOf(const std::string& mnemonic) {
  for (const TLinktype& linktype : kDelimitedLinktypes)
    if (mnemonic == linktype.Mnemonic) return linktype.Number;
  return -1;
}

// The calls that build unesco-full from its delimited layout (HEADING!MNEMONIC!TARGET): every
// heading added, then each link in one direction only, since its reciprocal makes the other.
std::optional<TBuild> UnescoBuild() {
  const fs::path data = SharedData();
  if (data.empty()) return std::nullopt;
  std::ifstream in(data / "thesauri" / "unesco-full.txt", std::ios::binary);
  if (!in) return std::nullopt;
  TBuild build{"unesco-full", {}};
  std::vector<TCall> links;
  std::set<std::string> added;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t first = line.find('!'), second = line.find('!', first + 1);
    if (second == std::string::npos) continue;
    const std::string heading = line.substr(0, first);
    const std::string mnemonic = line.substr(first + 1, second - first - 1);
    const std::string target = line.substr(second + 1);
    if (added.insert(heading).second) build.Calls.push_back({0, heading, ""});
    const int16_t linktype = LinktypeOf(mnemonic);
    if (linktype < 0 || mnemonic == "UF" || mnemonic == "NT" ||
        (mnemonic == "RT" && target < heading))
      continue;
    links.push_back({linktype, heading, target});
  }
  build.Calls.insert(build.Calls.end(), links.begin(), links.end());
  return build;
}

// Where ../shared/data is absent: terms of two words, each with a broader term, a related term
// and now and then a note, the same in every run.
TBuild GeneratedBuild() {
  std::mt19937_64 random(0x52A70C11);
  std::set<std::string> terms;
  while (terms.size() < 7000) {
    std::string term;
    for (int word = 0; word < 2; ++word) {
      term += word == 0 ? "" : " ";
      for (uint64_t letters = 3 + random() % 6; letters > 0; --letters)
        term += static_cast<char>('A' + random() % 26);
    }
    terms.insert(term);
  }
  const std::vector<std::string> sorted(terms.begin(), terms.end());
  TBuild build{"generated", {}};
  for (const std::string& term : sorted) build.Calls.push_back({0, term, ""});
  for (size_t i = 1; i < sorted.size(); ++i) {
    build.Calls.push_back({6, sorted[i], sorted[random() % i]});
    build.Calls.push_back({8, sorted[i], sorted[random() % i]});
    if (i % 10 == 0) build.Calls.push_back({1, sorted[i], "A note on \"" + sorted[i] + "\"."});
  }
  return build;
}

const TBuild& Build() {
  static const TBuild build = UnescoBuild().value_or(GeneratedBuild());
  return build;
}

const TBenchScratch& Scratch() {
  static const TBenchScratch scratch("run_bench");
  return scratch;
}

// A word of a script line, quoted as `ravo run` reads it.
std::string Quoted(const std::string& word) {
  std::string quoted = "\"";
  for (const char c : word) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

// The script of the build: the linktypes, then one command a call.
fs::path Script() {
  static const fs::path path = [] {
    const fs::path file = Scratch().File("build.txt");
    std::ofstream out(file, std::ios::binary);
    out << "# " << Build().Source << "\n";
    for (const TLinktype& linktype : kDelimitedLinktypes)
      out << "linktype " << linktype.Number << " --mnemonic " << linktype.Mnemonic << "\n";
    for (const TLinktype& linktype : kDelimitedLinktypes)
      if (linktype.Reciprocal != 0)
        out << "linktype " << linktype.Number << " --reciprocal " << linktype.Reciprocal << "\n";
    for (const TCall& call : Build().Calls) {
      if (call.Linktype == 0)
        out << "add " << Quoted(call.From) << "\n";
      else
        out << "link " << kDelimitedLinktypes[call.Linktype - 1].Mnemonic << " "
            << Quoted(call.From) << " " << Quoted(call.To) << "\n";
    }
    if (!out) throw std::runtime_error("cannot write " + file.string());
    return file;
  }();
  return path;
}

// The ravo program built beside this benchmark.
fs::path Ravo() {
  return fs::read_symlink("/proc/self/exe").parent_path() / "ravo";
}

std::string FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The same settings and calls as the script, straight on the library, without a journal.
void LibraryBuild(const fs::path& file) {
  TRecordingPrompter prompter;
  const TAncillaryLists noWordLists;
  TThesaur thesaurus(ThesaurusBaseName(file.string()), prompter, noWordLists);
  thesaurus.SetJournaling(TIDBJournaling::Off);
  for (const TLinktype& linktype : kDelimitedLinktypes)
    thesaurus.SetMnemonic(linktype.Number, linktype.Mnemonic);
  for (const TLinktype& linktype : kDelimitedLinktypes)
    if (linktype.Reciprocal != 0) thesaurus.SetReciprocal(linktype.Number, linktype.Reciprocal);
  for (const TCall& call : Build().Calls) {
    if (call.Linktype == 0)
      thesaurus.AddTerm(call.From);
    else
      thesaurus.SetLink(call.Linktype, call.From, call.To);
  }
  thesaurus.Flush();
}

// The script as one unit through the journal, synced at its start and end.
void RunBuild(const fs::path& file) {
  const std::string command = "'" + Ravo().string() + "' run '" + file.string() + "' '" +
                              Script().string() + "' --atomic </dev/null >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error("ravo run failed: " + command);
}

using TBuilder = void (*)(const fs::path& file);

std::string Name(const char* way) {
  return std::string("build/") + way + "/" + std::to_string(Build().Calls.size());
}

// Each iteration builds the thesaurus afresh; the two ways must make the same bytes.
void Measure(benchmark::State& state, TBuilder builder, const char* way) {
  try {
    Script();  // written before the clock runs
    const fs::path file = Scratch().File(std::string(way) + ".the");
    for (auto _ : state) {
      state.PauseTiming();
      fs::remove(file);
      state.ResumeTiming();
      builder(file);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(Build().Calls.size()));
    static std::map<std::string, std::string> made;
    made[way] = FileBytes(file);
    if (made.size() == 2 && made.begin()->second != made.rbegin()->second)
      state.SkipWithError("ravo run and the library made different files");
  } catch (const std::exception& error) {
    state.SkipWithError(error.what());
  }
}

void RegisterAll() {
  for (const auto& [way, builder] :
       {std::pair<const char*, TBuilder>{"library", LibraryBuild}, {"ravo-run", RunBuild}}) {
    benchmark::RegisterBenchmark(Name(way).c_str(), Measure, builder, way)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(5);
  }
}

bool PrintTargets(const TBestRunReporter& reporter) {
  std::printf("\n%s: %zu calls (terms added and links set)\n", Build().Source.c_str(),
              Build().Calls.size());
  const auto library = reporter.BestPerOp(Name("library"));
  const auto run = reporter.BestPerOp(Name("ravo-run"));
  if (!library || !run) {
    std::printf("not measured\n");
    return true;
  }
  const double calls = static_cast<double>(Build().Calls.size());
  std::printf("library %8.3f s   ravo run %8.3f s\n", *library * calls, *run * calls);
  const double ratio = *run / *library;
  std::printf("ravo run / library  %6.2f  target <= %.1f  %s\n", ratio, kRunRatioTarget,
              ratio <= kRunRatioTarget ? "holds" : "MISSED");
  return ratio <= kRunRatioTarget;
}

}  // namespace
}  // namespace ravo::bench

int main(int argc, char** argv) {
  using namespace ravo::bench;
  return RunBenchmarks(argc, argv, RegisterAll, PrintTargets);
}
