// thesaurus_bench: building a thesaurus with reciprocal links and reading them, TThesaur vs SQLite.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <vector>

#include "BenchReporter.h"
#include "BenchScratch.h"
#include "ThesaurusWorkload.h"
#include "platform/RecordingPrompter.h"
#include "thesaurus/Thesaurus.h"

namespace ravo::bench {
namespace {

namespace fs = std::filesystem;

// Builds the same workload of terms and reciprocal links with TThesaur and with SQLite, reads
// every term's links back, and compares the best times. Build benchmarks leave their files in the
// scratch folder and note them in BuiltFiles, where the read benchmarks find them or else build
// their own. A third group times single links as separate units under three journaling modes.
// PrintTargets finds the results by the names that Name and UnitName compose, so registration and
// report must go through the same two functions.
constexpr size_t kSmallSize = 10000;
constexpr size_t kLargeSize = 100000;

// The targets, as TIDB / SQLite per term.
constexpr double kBuildRatioTarget = 3.0;
// At 0.5 a read by TIDB may take half of SQLite's time per term.
constexpr double kReadRatioTarget = 0.5;
// Time per term at the large size over that at the small one: 4 us at 10,000 terms and 8 us at
// 100,000 give 2.0. Perfectly linear work would give 1.0.
constexpr double kScalingTarget = 2.0;
// One unit per link through the journal (not synced) / without a journal file.
constexpr double kJournalRatioTarget = 1.3;
// Every synced unit waits for the disk: a sample of the links is enough for its figure.
constexpr size_t kSyncedLinks = 2000;

// Every term's list holds its own links and the reciprocals of the links made to it.
size_t ExpectedReadLinks(const TWorkload& workload) {
  // Three links make six list entries, one at each end. The sum holds only if ReadTerms names each
  // term once.
  return 2 * workload.Links.size();
}

const TBenchScratch& Scratch() {
  static const TBenchScratch scratch("thesaurus_bench");
  return scratch;
}

// ---- TThesaur.

size_t ReadThesaurus(TThesaur& thesaurus, const TWorkload& workload) {
  size_t links = 0;
  TStringPairList list;
  for (const std::string& term : workload.ReadTerms) {
    // FindKey makes the term current and ReadLinks then reads the current term, so the order
    // matters.
    if (!thesaurus.FindKey(term)) throw std::runtime_error("FindKey missed a term");
    // One list serves all terms; it is emptied so that its size counts this term alone.
    list.clear();
    thesaurus.ReadLinks(list);
    links += list.size();
  }
  return links;
}

// ---- SQLite: one table of terms, one of links indexed on each end.

class TSqlite {
 public:
  explicit TSqlite(const fs::path& file) {
    if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) Fail("open");
  }
  // The connection closes only if its statements are finalized by then, so each TStatement must be
  // destroyed before its TSqlite. Declaring the statements after the database ensures that.
  ~TSqlite() { sqlite3_close(db_); }
  TSqlite(const TSqlite&) = delete;
  TSqlite& operator=(const TSqlite&) = delete;

  void Exec(const char* sql) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) Fail(sql);
  }
  [[noreturn]] void Fail(const std::string& what) const {
    // sqlite3_errmsg describes the latest call on this connection, so Fail has to be called before
    // any other.
    throw std::runtime_error("sqlite " + what + ": " + sqlite3_errmsg(db_));
  }
  sqlite3* Handle() const { return db_; }

 private:
  sqlite3* db_ = nullptr;
};

// A prepared statement whose text parameters stay in place until the next Reset.
class TStatement {
 public:
  TStatement(TSqlite& db, const char* sql) : db_(db) {
    if (sqlite3_prepare_v2(db.Handle(), sql, -1, &statement_, nullptr) != SQLITE_OK) db.Fail(sql);
  }
  ~TStatement() { sqlite3_finalize(statement_); }
  TStatement(const TStatement&) = delete;
  TStatement& operator=(const TStatement&) = delete;

  TStatement& Text(int index, const std::string& text) {
    // SQLITE_STATIC makes SQLite keep the pointer instead of copying the bytes, so `text` must
    // stay alive and unchanged while the statement runs; a temporary would not do. Parameters are
    // numbered from 1.
    sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    return *this;
  }
  TStatement& Int(int index, int value) {
    sqlite3_bind_int(statement_, index, value);
    return *this;
  }
  // True while a row is available.
  bool Step() {
    const int rc = sqlite3_step(statement_);
    // An INSERT ends with SQLITE_DONE at its first step, so false means finished, not failed.
    // Anything else, such as a term inserted twice against the primary key, throws.
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) db_.Fail("step");
    return rc == SQLITE_ROW;
  }
  // Needed after stepping and before new values are bound, since SQLite refuses to bind to a
  // statement still in progress. The old bindings stay until replaced.
  void Reset() { sqlite3_reset(statement_); }
  sqlite3_stmt* Handle() const { return statement_; }

 private:
  TSqlite& db_;
  sqlite3_stmt* statement_ = nullptr;
};

void BuildSqlite(const fs::path& file, const TWorkload& workload) {
  TSqlite db(file);
  // Without a rowid the table is itself the tree ordered by term, so a lookup needs no second
  // index.
  db.Exec("CREATE TABLE terms(term TEXT PRIMARY KEY) WITHOUT ROWID");
  db.Exec("CREATE TABLE links(from_term TEXT, to_term TEXT, linktype INTEGER)");
  // Both indexes exist before the first insert, so the build pays for keeping them up to date,
  // link by link.
  db.Exec("CREATE INDEX links_from ON links(from_term)");
  db.Exec("CREATE INDEX links_to ON links(to_term)");
  // One transaction holds the whole build; otherwise every INSERT would be committed by itself.
  db.Exec("BEGIN");
  {
    TStatement addTerm(db, "INSERT INTO terms(term) VALUES(?)");
    for (const std::string& term : workload.Terms) {
      addTerm.Text(1, term).Step();
      addTerm.Reset();
    }
    TStatement addLink(db, "INSERT INTO links(from_term, to_term, linktype) VALUES(?, ?, ?)");
    // A broader link from A to B is stored as A, B, broader and B, A, narrower; a related link has
    // the same type both ways. Another linktype would make at() throw.
    const std::map<int16_t, int16_t> reciprocal = {{kBroader, kNarrower}, {kRelated, kRelated}};
    for (const TLink& link : workload.Links) {
      const std::string& from = workload.Terms[link.From];
      const std::string& to = workload.Terms[link.To];
      addLink.Text(1, from).Text(2, to).Int(3, link.Linktype).Step();
      addLink.Reset();
      addLink.Text(1, to).Text(2, from).Int(3, reciprocal.at(link.Linktype)).Step();
      addLink.Reset();
    }
  }
  db.Exec("COMMIT");
}

size_t ReadSqlite(TSqlite& db, const TWorkload& workload) {
  TStatement findTerm(db, "SELECT 1 FROM terms WHERE term = ?");
  TStatement readLinks(db, "SELECT to_term, linktype FROM links WHERE from_term = ?");
  size_t links = 0;
  std::string target;
  for (const std::string& key : workload.ReadTerms) {
    // The lookup is not needed to find the links, but it matches the FindKey that the TThesaur
    // side makes for each term.
    if (!findTerm.Text(1, key).Step()) throw std::runtime_error("SELECT missed a term");
    findTerm.Reset();
    readLinks.Text(1, key);
    while (readLinks.Step()) {
      // The column's text belongs to the statement and is gone after the next Step, so it is
      // copied into a string, reused from row to row.
      target.assign(reinterpret_cast<const char*>(sqlite3_column_text(readLinks.Handle(), 0)),
                    static_cast<size_t>(sqlite3_column_bytes(readLinks.Handle(), 0)));
      // The linktype is read though nothing uses it, so that both columns of the row are fetched.
      benchmark::DoNotOptimize(sqlite3_column_int(readLinks.Handle(), 1));
      ++links;
    }
    readLinks.Reset();
  }
  return links;
}

// ---- The benchmarks. Each iteration handles every term of its size once.

std::string Name(const char* workload, const char* engine, size_t size) {
  // For example "build/TIDB/10000". For the unit runs the last part is the number of links instead
  // of terms.
  return std::string(workload) + "/" + engine + "/" + std::to_string(size);
}

using TBuilder = void (*)(const fs::path& file, const TWorkload& workload);

// The files whose build has ended. The read benchmarks read the file that the build benchmark of
// their engine and size made last; run on their own, they build it first.
std::set<fs::path>& BuiltFiles() {
  static std::set<fs::path> files;
  return files;
}

fs::path FileFor(const char* engine, size_t size) {
  // Gives "TIDB-10000.the" or "SQLite-10000.sqlite"; the engine's name must be exactly "TIDB" to
  // get the thesaurus extension.
  return Scratch().File(std::string(engine) + "-" + std::to_string(size) +
                        (std::string(engine) == "TIDB" ? ".the" : ".sqlite"));
}

// Each iteration builds the file anew from nothing, its closing (or commit) included.
void TimeBuilds(benchmark::State& state, const char* engine, size_t size, TBuilder build) {
  const fs::path file = FileFor(engine, size);
  for (auto _ : state) {
    state.PauseTiming();
    // Struck off before the file goes and entered again only after the build returns, so a build
    // that throws leaves no half-made file listed as finished.
    BuiltFiles().erase(file);
    fs::remove(file);
    state.ResumeTiming();
    build(file, Workload(size));
    BuiltFiles().insert(file);
  }
}

fs::path Built(const char* engine, size_t size, TBuilder build) {
  const fs::path file = FileFor(engine, size);
  if (BuiltFiles().count(file)) return file;
  // A file not listed may be the remains of a build that failed, so it is removed before building.
  fs::remove(file);
  build(file, Workload(size));
  BuiltFiles().insert(file);
  return file;
}

void CheckLinksRead(size_t read, const TWorkload& workload) {
  // Turns a read that lost or doubled links into an error, so that its time is not taken for a
  // valid result.
  if (read != ExpectedReadLinks(workload))
    throw std::runtime_error("read " + std::to_string(read) + " links instead of " +
                             std::to_string(ExpectedReadLinks(workload)));
}

void TidbBuild(benchmark::State& state, size_t size) {
  TimeBuilds(state, "TIDB", size, BuildThesaurus);
}

void SqliteBuild(benchmark::State& state, size_t size) {
  TimeBuilds(state, "SQLite", size, BuildSqlite);
}

void TidbRead(benchmark::State& state, size_t size) {
  // TThesaur takes the path without its extension: "TIDB-10000.the" becomes "TIDB-10000".
  const fs::path base = Built("TIDB", size, BuildThesaurus).replace_extension();
  TRecordingPrompter prompter;
  TThesaur thesaurus(base.string(), prompter, kNoWordLists);
  for (auto _ : state) CheckLinksRead(ReadThesaurus(thesaurus, Workload(size)), Workload(size));
  RequireOnlyTheNotice(prompter);
}

void SqliteRead(benchmark::State& state, size_t size) {
  TSqlite db(Built("SQLite", size, BuildSqlite));
  // One transaction spans all the reads, so SQLite does not take and release its file lock for
  // every SELECT.
  db.Exec("BEGIN");
  for (auto _ : state) CheckLinksRead(ReadSqlite(db, Workload(size)), Workload(size));
  db.Exec("COMMIT");
}

// The first `links` links, each a unit of its own as each command of the desktop program is, on
// a thesaurus that holds the terms already. Only the links are timed.
void TimeUnits(benchmark::State& state, TIDBJournaling journaling, size_t links) {
  const TWorkload& workload = Workload(kLargeSize);
  const fs::path file = Scratch().File("units.the");
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove(file);
    TRecordingPrompter prompter;
    {
      TThesaur thesaurus(fs::path(file).replace_extension().string(), prompter, kNoWordLists);
      // The terms go in as one unit, before the journaling under test is set, so that preparing
      // them neither costs a unit per term nor depends on that mode.
      thesaurus.BeginUnit();
      AddTerms(thesaurus, workload);
      thesaurus.EndUnit();
      thesaurus.SetJournaling(journaling);
      state.ResumeTiming();
      for (size_t i = 0; i < links; ++i) {
        thesaurus.BeginUnit();
        // `links` must not exceed the size of workload.Links, since the index is not checked.
        AddLink(thesaurus, workload, workload.Links[i]);
        thesaurus.EndUnit();
      }
      // Stops the clock before the block ends, which keeps closing the thesaurus out of the time
      // per link. The check of the prompter comes after the block, so it also covers what closing
      // reports.
      state.PauseTiming();
    }
    RequireOnlyTheNotice(prompter);
    // The clock must be running again when the iteration ends, as the next one begins by pausing
    // it.
    state.ResumeTiming();
  }
}

// The order counts: PrintTargets divides the second entry by the first. The synced run is only
// reported, with no target.
const struct TUnitRun {
  const char* Engine;
  TIDBJournaling Journaling;
  size_t Links;
} kUnitRuns[] = {{"TIDB-nojournal", TIDBJournaling::Off, kLargeSize* kLinksPerTerm},
                 {"TIDB-journal", TIDBJournaling::Unsynced, kLargeSize* kLinksPerTerm},
                 {"TIDB-synced", TIDBJournaling::Synced, kSyncedLinks}};

std::string UnitName(const TUnitRun& run) {
  return Name("units", run.Engine, run.Links);
}

struct TPair {
  const char* Workload;
  TBody Tidb;
  TBody Sqlite;
  double RatioTarget;
};

const TPair kPairs[] = {{"build", TidbBuild, SqliteBuild, kBuildRatioTarget},
                        {"read", TidbRead, SqliteRead, kReadRatioTarget}};

// The machine is shared, so each benchmark runs several times and its best run counts: a build
// three times, one iteration a run (at 100,000 terms it takes seconds), a read five times.
void RegisterAll() {
  // Within a size the build pair is registered ahead of the read pair, so in a full run the reads
  // find their files already made.
  for (const size_t size : {kSmallSize, kLargeSize}) {
    for (const TPair& pair : kPairs) {
      for (const auto& [engine, body] : {std::pair{"TIDB", pair.Tidb}, {"SQLite", pair.Sqlite}}) {
        auto* benchmark = benchmark::RegisterBenchmark(Name(pair.Workload, engine, size).c_str(),
                                                       Guarded, body, size)
                              ->UseRealTime()
                              ->Unit(benchmark::kMillisecond);
        // The build pair is recognised by its function, so another pair would get the settings for
        // reads.
        if (pair.Tidb == TidbBuild)
          benchmark->Iterations(1)->Repetitions(3);
        else
          benchmark->MinTime(0.3)->Repetitions(5);
      }
    }
  }
  for (const TUnitRun& run : kUnitRuns) {
    // The lambda keeps a reference to `run` and is called after RegisterAll has returned, which
    // works because kUnitRuns lasts as long as the program.
    benchmark::RegisterBenchmark(UnitName(run).c_str(),
                                 [&run](benchmark::State& state) {
                                   try {
                                     TimeUnits(state, run.Journaling, run.Links);
                                   } catch (const std::exception& error) {
                                     // Reports the exception as this benchmark's error, and the
                                     // remaining benchmarks still run.
                                     state.SkipWithError(error.what());
                                   }
                                 })
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(run.Journaling == TIDBJournaling::Synced ? 1 : 3);
  }
}

bool PrintTargets(const TBestRunReporter& reporter) {
  bool hold = true;
  std::printf("\n%zu terms, %zu reciprocal links; best real time per term\n", kLargeSize,
              kLargeSize * kLinksPerTerm);
  for (const TPair& pair : kPairs) {
    const std::string tidb = Name(pair.Workload, "TIDB", kLargeSize);
    const std::string sqlite = Name(pair.Workload, "SQLite", kLargeSize);
    // Either result may be absent, for instance when a filter left its benchmark out, so both are
    // checked before they are dereferenced.
    if (reporter.BestPerOp(tidb) && reporter.BestPerOp(sqlite))
      std::printf("%-6s TIDB %8.2f us  SQLite %8.2f us\n", pair.Workload,
                  *reporter.BestPerOp(tidb) * 1e6, *reporter.BestPerOp(sqlite) * 1e6);
    std::printf("%-6s TIDB / SQLite       ", pair.Workload);
    // Verdict comes before && so that every line is completed even after a target was missed.
    hold = Verdict(reporter.Ratio(tidb, sqlite), pair.RatioTarget) && hold;
  }
  std::printf("\nScaling: time per term at %zu terms / at %zu terms\n", kLargeSize, kSmallSize);
  for (const TPair& pair : kPairs) {
    for (const char* engine : {"TIDB", "SQLite"}) {
      std::printf("%-6s %-6s              ", pair.Workload, engine);
      const auto scaling = reporter.Ratio(Name(pair.Workload, engine, kLargeSize),
                                          Name(pair.Workload, engine, kSmallSize));
      // Only TIDB's scaling counts towards the result; SQLite's is printed beside it for
      // comparison.
      if (std::string(engine) == "TIDB") {
        hold = Verdict(scaling, kScalingTarget) && hold;
      } else if (scaling) {
        std::printf("  %6.2f  (for comparison)\n", *scaling);
      } else {
        std::printf("  not measured\n");
      }
    }
  }
  std::printf("\nOne unit per link; best real time per link\n");
  for (const TUnitRun& run : kUnitRuns) {
    if (const auto perLink = reporter.BestPerOp(UnitName(run)))
      std::printf("%-15s %8.2f us  (%zu links)\n", run.Engine, *perLink * 1e6, run.Links);
  }
  std::printf("journal / no journal  ");
  // Entry 1 is the unsynced journal and entry 0 no journal, both over the same number of links.
  hold = Verdict(reporter.Ratio(UnitName(kUnitRuns[1]), UnitName(kUnitRuns[0])),
                 kJournalRatioTarget) &&
         hold;
  return hold;
}

}  // namespace
}  // namespace ravo::bench

int main(int argc, char** argv) {
  using namespace ravo::bench;
  return RunBenchmarks(argc, argv, RegisterAll, PrintTargets);
}
