// pack_bench: packing a 100,000-key file against a plain copy of it and SQLite's VACUUM.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "BenchData.h"
#include "BenchScratch.h"
#include "platform/RecordingPrompter.h"
#include "storage/IndexedFile.h"
#include "storage/PackFile.h"

namespace ravo::bench {
namespace {

namespace fs = std::filesystem;

constexpr size_t kKeys = 100000;
constexpr size_t kCopyBuffer = 64 * 1024;
constexpr double kCopyTarget = 4.0;    // pack time / copy time
constexpr double kVacuumTarget = 1.0;  // pack time / VACUUM time

const TBenchScratch& Folder() {
  static const TBenchScratch folder("pack_bench");
  return folder;
}

void Sqlite(sqlite3* db, const char* sql) {
  if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
    throw std::runtime_error(std::string("sqlite: ") + sqlite3_errmsg(db));
}

// Opens a SQLite file without syncs: packing does not sync either, so both pay the same writes.
sqlite3* OpenSqlite(const fs::path& file) {
  sqlite3* db = nullptr;
  if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) {
    sqlite3_close(db);
    throw std::runtime_error("cannot open " + file.string());
  }
  Sqlite(db, "PRAGMA synchronous=OFF");
  return db;
}

// The same records, added in the same random order, to a TIDB file and a SQLite table.
struct TSources {
  fs::path Tidb = Folder().File("source.the");
  fs::path Sqlite = Folder().File("source.sqlite");
  int32_t DataBytes = 0;
};

const TSources& Sources() {
  static const TSources sources = [] {
    TSources made;
    const std::vector<TBenchRecord> records = MakeBenchRecords(kKeys);
    TRecordingPrompter prompter;
    {
      TIDB db(made.Tidb.string(), prompter);
      for (const TBenchRecord& record : records) {
        db.AddKey(record.Key);
        db.WriteData(record.Data.data(), static_cast<int>(record.Data.size()));
        made.DataBytes += static_cast<int32_t>(record.Data.size());
      }
    }
    sqlite3* db = OpenSqlite(made.Sqlite);
    Sqlite(db, "CREATE TABLE t(k BLOB PRIMARY KEY, v BLOB) WITHOUT ROWID; BEGIN");
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO t VALUES(?, ?)", -1, &insert, nullptr);
    for (const TBenchRecord& record : records) {
      sqlite3_bind_blob(insert, 1, record.Key.data(), static_cast<int>(record.Key.size()),
                        SQLITE_STATIC);
      sqlite3_bind_blob(insert, 2, record.Data.data(), static_cast<int>(record.Data.size()),
                        SQLITE_STATIC);
      if (sqlite3_step(insert) != SQLITE_DONE) throw std::runtime_error("insert failed");
      sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    Sqlite(db, "COMMIT");
    sqlite3_close(db);
    return made;
  }();
  return sources;
}

class TNoReport : public TPackReport {
 public:
  void ReportLine(const std::string&) override {}
};

// The best time of one iteration of each benchmark, in seconds.
std::map<std::string, double>& BestTimes() {
  static std::map<std::string, double> best;
  return best;
}

// Whether some benchmark failed: the run then fails, whatever the figures say.
bool& AnyFailed() {
  static bool failed = false;
  return failed;
}

// Ends a benchmark as failed; its figure is then not used.
void Fail(benchmark::State& state, const std::string& name, const std::string& why) {
  BestTimes().erase(name);
  AnyFailed() = true;
  state.SkipWithError(why.c_str());
}

// Times `work` as one iteration; `prepare` (restoring the input) runs untimed before it.
template <class Prepare, class Work>
void Measure(benchmark::State& state, const std::string& name, Prepare prepare, Work work) {
  double& best = BestTimes().try_emplace(name, std::numeric_limits<double>::max()).first->second;
  try {
    for (auto _ : state) {
      prepare();
      const auto start = std::chrono::steady_clock::now();
      work();
      const double seconds =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      state.SetIterationTime(seconds);
      best = std::min(best, seconds);
    }
  } catch (const std::exception& error) {
    Fail(state, name, error.what());
  }
}

// Writes the file's pages to disk.
void SyncFile(const fs::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY);
  if (fd < 0 || ::fsync(fd) != 0) throw std::runtime_error("cannot sync " + file.string());
  ::close(fd);
}

// Puts a fresh copy of `from` at `to`, on disk as a file waiting to be packed is.
void PrepareInput(const fs::path& from, const fs::path& to) {
  fs::copy_file(from, to, fs::copy_options::overwrite_existing);
  SyncFile(to);
}

// The physical floor: read the file once and write it once, in 64 KiB pieces.
void CopyFile(const fs::path& from, const fs::path& to) {
  const int in = ::open(from.c_str(), O_RDONLY);
  if (in < 0) throw std::runtime_error("cannot open " + from.string());
  const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (out < 0) throw std::runtime_error("cannot create " + to.string());
  std::vector<char> buffer(kCopyBuffer);
  for (ssize_t n; (n = ::read(in, buffer.data(), buffer.size())) > 0;)
    if (::write(out, buffer.data(), static_cast<size_t>(n)) != n)
      throw std::runtime_error("copy write failed");
  ::close(in);
  if (::close(out) != 0) throw std::runtime_error("copy close failed");
}

void Pack(benchmark::State& state, const std::string& name) {
  const fs::path work = Folder().File("work.the");
  TRecordingPrompter prompter;
  TNoReport report;
  TPackResult result;
  Measure(
      state, name, [&] { PrepareInput(Sources().Tidb, work); },
      [&] { result = PackFile(work.string(), prompter, report); });
  // The figures count only when the pack copied every key and byte, with no question asked.
  if (result.Outcome != TPackOutcome::Replaced || result.Counters.CopiedKeys != kKeys ||
      result.Counters.NewDataBytes != Sources().DataBytes || !prompter.Calls.empty())
    Fail(state, name, "the pack did not copy the file exactly");
  state.counters["old MB"] = static_cast<double>(result.Counters.OldSize) / 1e6;
  state.counters["new MB"] = static_cast<double>(result.Counters.NewSize) / 1e6;
}

// Every iteration of the benchmarks with a target replaces a file of the same size that is on
// disk: packing erases the old file, VACUUM rewrites the database in place, and the copy
// overwrites the copy of the iteration before. Freeing the blocks of the file replaced is thus in
// each of their figures. The copy into a new file, which frees nothing, is shown beside them.
void Copy(benchmark::State& state, const std::string& name) {
  const fs::path copy = Folder().File("copy.the");
  PrepareInput(Sources().Tidb, copy);
  Measure(
      state, name, [&] { SyncFile(copy); }, [&] { CopyFile(Sources().Tidb, copy); });
}

void CopyToNewFile(benchmark::State& state, const std::string& name) {
  const fs::path copy = Folder().File("new-copy.the");
  Measure(
      state, name, [&] { fs::remove(copy); }, [&] { CopyFile(Sources().Tidb, copy); });
}

void Vacuum(benchmark::State& state, const std::string& name) {
  const fs::path work = Folder().File("work.sqlite");
  Measure(
      state, name, [&] { PrepareInput(Sources().Sqlite, work); },
      [&] {
        sqlite3* db = OpenSqlite(work);
        Sqlite(db, "VACUUM");
        sqlite3_close(db);
      });
}

// Prints pack time over another's, against its target when it has one (above 0); false when the
// target is missed. A figure that a filter left out (or a failed benchmark, which fails the run
// by itself) misses nothing.
bool PrintRatio(const char* against, double target) {
  const auto& best = BestTimes();
  const auto pack = best.find("pack"), other = best.find(against);
  if (pack == best.end() || other == best.end()) {
    std::printf("pack / %-8s not measured\n", against);
    return true;
  }
  const double ratio = pack->second / other->second;
  std::printf("pack / %-8s %8.2f ms / %8.2f ms = %5.2f", against, pack->second * 1e3,
              other->second * 1e3, ratio);
  if (target <= 0) {
    std::printf("  (no target)\n");
    return true;
  }
  std::printf("  (target <= %.1f: %s)\n", target, ratio <= target ? "holds" : "MISSED");
  return ratio <= target;
}

}  // namespace
}  // namespace ravo::bench

// Exits with 1 when a benchmark failed or a measured target is missed.
int main(int argc, char** argv) {
  using namespace ravo::bench;
  using TBody = void (*)(benchmark::State&, const std::string&);
  const std::pair<std::string, TBody> benchmarks[] = {
      {"pack", Pack}, {"copy", Copy}, {"copy_new", CopyToNewFile}, {"vacuum", Vacuum}};
  for (const auto& [name, body] : benchmarks)
    benchmark::RegisterBenchmark(name.c_str(), body, name)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->MinTime(1.0);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  Sources();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("\nBest iteration, %zu keys added in random order\n", kKeys);
  const bool copyHolds = PrintRatio("copy", kCopyTarget);
  const bool vacuumHolds = PrintRatio("vacuum", kVacuumTarget);
  PrintRatio("copy_new", 0);
  return !AnyFailed() && copyHolds && vacuumHolds ? 0 : 1;
}
