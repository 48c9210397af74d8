// idb_bench: TIDB against SQLite on the same keys and data (lookups, in-order walk, inserts).
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "BenchData.h"
#include "BenchReporter.h"
#include "BenchScratch.h"
#include "platform/RecordingPrompter.h"
#include "storage/FileFormat.h"
#include "storage/IndexedFile.h"

namespace ravo::bench {
namespace {

namespace fs = std::filesystem;

constexpr size_t kSmallSize = 10000;
constexpr size_t kLargeSize = 100000;
// Lookups are also measured at this size, where neither engine's data fits in the caches.
constexpr size_t kHugeSize = 1000000;

const TBenchScratch& Scratch() {
  static const TBenchScratch folder("idb_bench");
  return folder;
}

// ---- SQLite, through the few calls the workloads need; every failure raises.

class TSqliteDb {
 public:
  explicit TSqliteDb(const fs::path& file) {
    int rc =
        sqlite3_open_v2(file.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
      std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
      sqlite3_close(db_);
      throw std::runtime_error("sqlite open: " + message);
    }
  }
  ~TSqliteDb() { sqlite3_close(db_); }
  TSqliteDb(const TSqliteDb&) = delete;
  TSqliteDb& operator=(const TSqliteDb&) = delete;

  void Check(int rc, int expected = SQLITE_OK) const {
    if (rc != expected) throw std::runtime_error(std::string("sqlite: ") + sqlite3_errmsg(db_));
  }
  void Exec(const char* sql) const { Check(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr)); }
  sqlite3* Handle() const { return db_; }

 private:
  sqlite3* db_ = nullptr;
};

// A prepared statement. REQUIRES: destroyed before its TSqliteDb.
class TSqliteStatement {
 public:
  TSqliteStatement(const TSqliteDb& db, const char* sql) : db_(db) {
    db_.Check(sqlite3_prepare_v2(db_.Handle(), sql, -1, &statement_, nullptr));
  }
  ~TSqliteStatement() { sqlite3_finalize(statement_); }
  TSqliteStatement(const TSqliteStatement&) = delete;
  TSqliteStatement& operator=(const TSqliteStatement&) = delete;

  // The bytes must stay in place until the statement is reset.
  void BindBlob(int index, std::string_view bytes) {
    db_.Check(sqlite3_bind_blob(statement_, index, bytes.data(), static_cast<int>(bytes.size()),
                                SQLITE_STATIC));
  }
  // True while a row is available; false when the statement is done.
  bool Step() {
    int rc = sqlite3_step(statement_);
    if (rc == SQLITE_ROW) return true;
    db_.Check(rc, SQLITE_DONE);
    return false;
  }
  void Reset() { db_.Check(sqlite3_reset(statement_)); }
  // Copies column `column` of the current row into `buf` and returns its length.
  size_t CopyBlob(int column, std::span<uint8_t> buf) {
    const void* blob = sqlite3_column_blob(statement_, column);
    auto length = static_cast<size_t>(sqlite3_column_bytes(statement_, column));
    if (length > buf.size()) throw std::runtime_error("blob longer than its buffer");
    if (length > 0) std::memcpy(buf.data(), blob, length);
    return length;
  }

 private:
  const TSqliteDb& db_;
  sqlite3_stmt* statement_ = nullptr;
};

// ---- The data of one size and the files built from it once.

struct TDataSet {
  std::vector<TBenchRecord> Random;  // generation order
  std::vector<TBenchRecord> Sorted;
  // The keys the lookups ask for, kSmallSize of them at every size, spread evenly over the key
  // order (every key at the smallest size), shuffled and stored in that order so that the harness
  // reads its own keys in sequence. Each iteration makes `size` lookups through them, so that at
  // every size the same number of keys spread the same way over the file is asked for: the
  // figures then show how the engine grows, not how much of a large file the caches hold.
  std::vector<std::string> LookupKeys;
};

const TDataSet& DataSet(size_t size) {
  static std::map<size_t, TDataSet> sets;
  auto found = sets.find(size);
  if (found != sets.end()) return found->second;
  TDataSet set;
  set.Random = MakeBenchRecords(size);
  set.Sorted = SortedByKey(set.Random);
  std::vector<size_t> order(kSmallSize);
  for (size_t i = 0; i < kSmallSize; ++i) order[i] = i * size / kSmallSize;
  std::shuffle(order.begin(), order.end(), std::mt19937_64(kBenchSeed + 1));
  set.LookupKeys.reserve(kSmallSize);
  for (size_t i : order) set.LookupKeys.push_back(set.Sorted[i].Key);
  return sets.emplace(size, std::move(set)).first->second;
}

// The notice of a new file is expected; any other message means the engine met a damaged file.
void RequireNoFileErrors(const TRecordingPrompter& prompter) {
  for (const std::string& message : prompter.Messages()) {
    if (message.find("About to create new file") == std::string::npos) {
      throw std::runtime_error("TIDB reported: " + message);
    }
  }
}

// Writes `records` in the given order into a new TIDB file, as a caller adding keys would.
void LoadTidb(const fs::path& file, const std::vector<TBenchRecord>& records) {
  TRecordingPrompter prompter;
  {
    TIDB db(file.string(), prompter);
    for (const TBenchRecord& record : records) {
      if (!db.AddKey(record.Key)) throw std::runtime_error("AddKey refused " + record.Key);
      db.WriteData(record.Data.data(), static_cast<int>(record.Data.size()));
    }
    db.Flush();
  }
  RequireNoFileErrors(prompter);
}

void LoadSqlite(const fs::path& file, const std::vector<TBenchRecord>& records) {
  TSqliteDb db(file);
  db.Exec("CREATE TABLE t(k BLOB PRIMARY KEY, v BLOB) WITHOUT ROWID");
  db.Exec("BEGIN");
  {
    TSqliteStatement insert(db, "INSERT INTO t(k, v) VALUES(?, ?)");
    for (const TBenchRecord& record : records) {
      insert.BindBlob(1, record.Key);
      insert.BindBlob(2, record.Data);
      insert.Step();
      insert.Reset();
    }
  }
  db.Exec("COMMIT");
}

// Reads the current key's data to its end in buffer-sized pieces, as a caller that does not know
// its length would, and returns a checksum of what it saw.
uint64_t ReadAllData(TIDB& db) {
  uint8_t piece[idb::kBufferSize];
  uint64_t checksum = 0;
  db.BeginRead();
  while (!db.EndOfData()) {
    db.ReadData(piece, sizeof piece);
    checksum += piece[0];
  }
  return checksum;
}

// Checks, untimed, that the file holds exactly `sorted`: the benchmark must not time a faulty run.
void VerifyTidb(const fs::path& file, const std::vector<TBenchRecord>& sorted) {
  TRecordingPrompter prompter;
  TIDB db(file.string(), prompter);
  db.FindKey("");
  for (const TBenchRecord& record : sorted) {
    if (db.GetKey() != record.Key || db.NoData()) {
      throw std::runtime_error("walk found '" + db.GetKey() + "' for '" + record.Key + "'");
    }
    // One byte more than the data: it must come back as zero, with EndOfData set.
    std::string data(record.Data.size() + 1, '\xff');
    db.BeginRead();
    db.ReadData(data.data(), static_cast<int>(data.size()));
    if (data.compare(0, record.Data.size(), record.Data) != 0 || data.back() != 0 ||
        !db.EndOfData()) {
      throw std::runtime_error("wrong data for '" + record.Key + "'");
    }
    db.NextKey();
  }
  if (!db.GetKey().empty()) throw std::runtime_error("extra key '" + db.GetKey() + "'");
  RequireNoFileErrors(prompter);
}

// The lookup and walk workloads share one file per engine and size, built and checked once.
struct TPrebuiltFiles {
  fs::path Tidb;
  fs::path Sqlite;
};

const TPrebuiltFiles& Prebuilt(size_t size) {
  static std::map<size_t, TPrebuiltFiles> built;
  auto found = built.find(size);
  if (found != built.end()) return found->second;
  const TDataSet& data = DataSet(size);
  std::string base = "prebuilt-" + std::to_string(size);
  TPrebuiltFiles files{Scratch().File(base + ".the"), Scratch().File(base + ".sqlite")};
  LoadTidb(files.Tidb, data.Random);
  VerifyTidb(files.Tidb, data.Sorted);
  LoadSqlite(files.Sqlite, data.Random);
  return built.emplace(size, files).first->second;
}

// ---- The workloads. Each processes `size` operations per iteration.

void TidbLookups(benchmark::State& state, size_t size) {
  const TDataSet& data = DataSet(size);
  TRecordingPrompter prompter;
  TIDB db(Prebuilt(size).Tidb.string(), prompter);
  uint64_t checksum = 0;
  for (auto _ : state) {
    for (size_t i = 0; i < size; ++i) {
      const std::string& key = data.LookupKeys[i % kSmallSize];
      if (!db.FindKey(key)) throw std::runtime_error("FindKey missed a key");
      checksum += ReadAllData(db);
    }
  }
  benchmark::DoNotOptimize(checksum);
  RequireNoFileErrors(prompter);
}

void SqliteLookups(benchmark::State& state, size_t size) {
  const TDataSet& data = DataSet(size);
  TSqliteDb db(Prebuilt(size).Sqlite);
  db.Exec("BEGIN");
  {
    TSqliteStatement select(db, "SELECT v FROM t WHERE k = ?");
    std::array<uint8_t, 256> value;
    for (auto _ : state) {
      for (size_t i = 0; i < size; ++i) {
        select.BindBlob(1, data.LookupKeys[i % kSmallSize]);
        if (!select.Step()) throw std::runtime_error("SELECT missed a key");
        select.CopyBlob(0, value);
        benchmark::DoNotOptimize(value);
        select.Reset();
      }
    }
  }
  db.Exec("COMMIT");
}

void TidbWalk(benchmark::State& state, size_t size) {
  TRecordingPrompter prompter;
  TIDB db(Prebuilt(size).Tidb.string(), prompter);
  uint64_t checksum = 0;
  for (auto _ : state) {
    size_t rows = 0;
    db.FindKey("");
    do {
      checksum += db.GetKey().size() + ReadAllData(db);
      ++rows;
    } while (db.NextKey());
    if (rows != size) throw std::runtime_error("walk saw " + std::to_string(rows) + " keys");
  }
  benchmark::DoNotOptimize(checksum);
  RequireNoFileErrors(prompter);
}

void SqliteWalk(benchmark::State& state, size_t size) {
  TSqliteDb db(Prebuilt(size).Sqlite);
  db.Exec("BEGIN");
  {
    TSqliteStatement select(db, "SELECT k, v FROM t ORDER BY k");
    std::array<uint8_t, 256> key;
    std::array<uint8_t, 256> value;
    for (auto _ : state) {
      size_t rows = 0;
      while (select.Step()) {
        select.CopyBlob(0, key);
        select.CopyBlob(1, value);
        benchmark::DoNotOptimize(key);
        benchmark::DoNotOptimize(value);
        ++rows;
      }
      select.Reset();
      if (rows != size) throw std::runtime_error("walk saw " + std::to_string(rows) + " rows");
    }
  }
  db.Exec("COMMIT");
}

using TLoader = void (*)(const fs::path&, const std::vector<TBenchRecord>&);

// Each iteration builds a new file from nothing, closing it (or committing) included.
void TimeLoads(benchmark::State& state, const fs::path& file, TLoader load,
               const std::vector<TBenchRecord>& order) {
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove(file);
    state.ResumeTiming();
    load(file, order);
  }
}

void TidbInserts(benchmark::State& state, const TDataSet& data,
                 const std::vector<TBenchRecord>& order) {
  const fs::path file = Scratch().File("inserts.the");
  TimeLoads(state, file, LoadTidb, order);
  VerifyTidb(file, data.Sorted);
}

void SqliteInserts(benchmark::State& state, const std::vector<TBenchRecord>& order) {
  TimeLoads(state, Scratch().File("inserts.sqlite"), LoadSqlite, order);
}

// ---- Registration, collection of the results and the targets.

using TWorkloadBody = void (*)(benchmark::State&, size_t);

struct TWorkload {
  const char* Name;   // the benchmark name's first part
  const char* Label;  // its name in the targets table
  double RatioTarget;
  TWorkloadBody Tidb;
  TWorkloadBody Sqlite;
};

const TWorkload kWorkloads[] = {
    {"lookups", "lookups", 0.5, TidbLookups, SqliteLookups},
    {"walk", "walk", 1.0, TidbWalk, SqliteWalk},
    {"inserts_sorted", "inserts sorted", 3.0,
     [](benchmark::State& s, size_t n) { TidbInserts(s, DataSet(n), DataSet(n).Sorted); },
     [](benchmark::State& s, size_t n) { SqliteInserts(s, DataSet(n).Sorted); }},
    {"inserts_random", "inserts random", 3.0,
     [](benchmark::State& s, size_t n) { TidbInserts(s, DataSet(n), DataSet(n).Random); },
     [](benchmark::State& s, size_t n) { SqliteInserts(s, DataSet(n).Random); }},
};

std::string BenchmarkName(const TWorkload& workload, const char* engine, size_t size) {
  return std::string(workload.Name) + "/" + engine + "/" + std::to_string(size);
}

// Runs a workload; a fault it raises ends the benchmark with an error instead of the program.
void RunGuarded(benchmark::State& state, TWorkloadBody body, size_t size) {
  try {
    body(state, size);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(size));
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}

// The machine is shared: each benchmark is repeated and its best repetition counts, which is the
// figure least disturbed by other work.
constexpr int kRepetitions = 5;
constexpr double kMinSecondsPerRepetition = 0.2;

void Register(const std::string& name, TWorkloadBody body, size_t size) {
  benchmark::RegisterBenchmark(name.c_str(), RunGuarded, body, size)
      ->UseRealTime()
      ->Unit(benchmark::kMillisecond)
      ->MinTime(kMinSecondsPerRepetition)
      ->Repetitions(kRepetitions);
}

void RegisterAll() {
  for (size_t size : {kSmallSize, kLargeSize, kHugeSize}) {
    for (const TWorkload& workload : kWorkloads) {
      if (size == kHugeSize && workload.Tidb != TidbLookups) continue;
      Register(BenchmarkName(workload, "TIDB", size), workload.Tidb, size);
      Register(BenchmarkName(workload, "SQLite", size), workload.Sqlite, size);
    }
  }
}

// How much slower per operation TIDB may grow from one size to a larger one: at most `Target`,
// or at most `Target` times SQLite's own growth in the same run.
struct TScaling {
  const char* Workload;
  size_t From;
  size_t To;
  double Target;
  bool RelativeToSqlite;
};

const TScaling kScalings[] = {
    {"lookups", kSmallSize, kLargeSize, 1.5, true},
    {"lookups", kLargeSize, kHugeSize, 1.5, false},
    {"walk", kSmallSize, kLargeSize, 2.0, false},
    {"inserts_sorted", kSmallSize, kLargeSize, 2.0, false},
    {"inserts_random", kSmallSize, kLargeSize, 2.0, false},
};

// Prints one figure against its target; returns false when the target is missed.
bool PrintCheck(double value, double target) {
  bool holds = value <= target;
  std::printf("  %6.2f  <= %.1f  ", value, target);
  if (holds) {
    std::printf("holds\n");
  } else {
    std::printf("MISSED by %.1f%%\n", (value / target - 1.0) * 100.0);
  }
  return holds;
}

// Prints the ratio and scaling tables; returns false when a measured target is missed.
bool PrintTargets(const TBestRunReporter& reporter) {
  bool allHold = true;
  std::printf("\nTIDB / SQLite, best real time per operation at %zu keys\n", kLargeSize);
  std::printf("%-16s %10s %10s %7s %7s\n", "workload", "TIDB us", "SQLite us", "ratio", "target");
  for (const TWorkload& workload : kWorkloads) {
    const std::string tidb = BenchmarkName(workload, "TIDB", kLargeSize);
    const std::string sqlite = BenchmarkName(workload, "SQLite", kLargeSize);
    std::printf("%-16s", workload.Label);
    if (auto ratio = reporter.Ratio(tidb, sqlite)) {
      std::printf(" %10.3f %10.3f", *reporter.BestPerOp(tidb) * 1e6,
                  *reporter.BestPerOp(sqlite) * 1e6);
      allHold = PrintCheck(*ratio, workload.RatioTarget) && allHold;
    } else {
      std::printf(" not measured\n");
    }
  }

  std::printf("\nScaling, time per operation at the larger size / at the smaller\n");
  std::printf("%-16s %17s %7s %7s %7s\n", "workload", "sizes", "SQLite", "TIDB", "target");
  for (const TScaling& scaling : kScalings) {
    const TWorkload* workload = nullptr;
    for (const TWorkload& each : kWorkloads)
      if (std::string_view(each.Name) == scaling.Workload) workload = &each;
    auto growth = [&](const char* engine) {
      return reporter.Ratio(BenchmarkName(*workload, engine, scaling.To),
                            BenchmarkName(*workload, engine, scaling.From));
    };
    const std::string sizes = std::to_string(scaling.To) + "/" + std::to_string(scaling.From);
    std::printf("%-16s %17s", workload->Label, sizes.c_str());
    const auto sqlite = growth("SQLite");
    const auto tidb = growth("TIDB");
    if (sqlite)
      std::printf(" %7.2f", *sqlite);
    else
      std::printf(" %7s", "-");
    if (!tidb || (scaling.RelativeToSqlite && !sqlite)) {
      std::printf("   not measured\n");
      continue;
    }
    allHold =
        PrintCheck(*tidb, scaling.Target * (scaling.RelativeToSqlite ? *sqlite : 1.0)) && allHold;
  }
  std::printf("\n%s\n", allHold ? "Every measured target holds." : "Some target is MISSED.");
  return allHold;
}

}  // namespace
}  // namespace ravo::bench

int main(int argc, char** argv) {
  using namespace ravo::bench;
  return RunBenchmarks(argc, argv, RegisterAll, PrintTargets);
}
