// The ASCII import and export against SQLite doing the same work on the same lines: generated
// thesauri of 10,000 and 100,000 terms with two reciprocal links each, and stw-full when present.
#pragma once

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "BenchReporter.h"
#include "BenchScratch.h"
#include "SharedData.h"
#include "ThesaurusWorkload.h"
#include "output/AsciiExchange.h"
#include "output/TextLines.h"
#include "platform/RecordingPrompter.h"

namespace ravo::bench {
namespace ascii {

namespace fs = std::filesystem;

// Times the import and export of term lines by this program and by SQLite, and checks the ratios
// against fixed targets. A TAsciiSet describes one body of lines with the thesaurus and the
// database made from them; GeneratedSet and StwSet make each set once and keep it for later
// benchmarks. RegisterAsciiBenchmarks enters a benchmark for each side, direction and set. After
// the runs PrintAsciiTargets finds the results again by name, so both must build names through
// Name.
constexpr size_t kSmallSize = 10000;
constexpr size_t kLargeSize = 100000;
constexpr double kImportTarget = 3.0;   // ImportAscii / SQLite parsing and inserting
constexpr double kExportTarget = 1.5;   // ExportAscii / SQLite walking and writing with stdio
constexpr double kScalingTarget = 2.0;  // per term at 100,000 / at 10,000

// The static object is made at the first call and shared by all sets and benchmarks, whose files
// therefore lie together until the program ends.
inline const TBenchScratch& Scratch() {
  static const TBenchScratch scratch("ascii_bench");
  return scratch;
}

// A set of lines to import and export: its linktypes, its terms' count and its text file.
struct TAsciiSet {
  std::vector<TLinktype> Linktypes;
  // Goes into the benchmark's name. It is given for a generated set and counted after the import
  // for the stw one.
  size_t Terms = 0;
  fs::path Lines;
  fs::path Thesaurus;  // the lines imported once, the file the exports read
  fs::path Database;   // the same in SQLite, for its export
};

// ---- SQLite, through the few calls the comparison needs; every failure raises.

struct TSqliteClose {
  // sqlite3_close refuses to close while statements are still open on the connection. The
  // functions below therefore declare the database before its statements, so that the statements
  // are destroyed first.
  void operator()(sqlite3* db) const { sqlite3_close(db); }
};
// Lets a prepared statement be released on every way out, including an exception from Require.
struct TSqliteFinalize {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using TSqlite = std::unique_ptr<sqlite3, TSqliteClose>;
using TSqliteStatement = std::unique_ptr<sqlite3_stmt, TSqliteFinalize>;

// `expected` is there because a step that has finished reports SQLITE_DONE, not SQLITE_OK. The
// message is the connection's latest error, so the check must directly follow the call it is
// about.
inline void Require(sqlite3* db, int rc, int expected = SQLITE_OK) {
  if (rc != expected) throw std::runtime_error(std::string("sqlite: ") + sqlite3_errmsg(db));
}

inline TSqlite OpenSqlite(const fs::path& file) {
  sqlite3* db = nullptr;
  const int rc = sqlite3_open(file.c_str(), &db);
  // SQLite usually hands back a connection even when opening fails. Taking ownership before the
  // check makes sure that it is closed when Require throws.
  TSqlite opened(db);
  Require(db, rc);
  return opened;
}

inline TSqliteStatement Prepare(sqlite3* db, const char* sql) {
  sqlite3_stmt* statement = nullptr;
  // The length -1 tells SQLite to read the text up to its terminating zero.
  Require(db, sqlite3_prepare_v2(db, sql, -1, &statement, nullptr));
  return TSqliteStatement(statement);
}

inline void Run(sqlite3* db, const char* sql) {
  Require(db, sqlite3_exec(db, sql, nullptr, nullptr, nullptr));
}

inline void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  // SQLITE_STATIC makes SQLite keep the pointer without copying the bytes, so the text must stay
  // unchanged until the statement has been stepped. Indexes count from 1.
  sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

// Runs a statement that returns no rows and makes it ready for the next bindings.
inline void StepDone(sqlite3* db, sqlite3_stmt* statement) {
  Require(db, sqlite3_step(statement), SQLITE_DONE);
  // The reset makes the statement ready to run again but keeps its bindings, so each use must bind
  // every parameter whose value changes.
  sqlite3_reset(statement);
}

// A new database at `file` with the terms and links tables, the links keyed on the ordered pair
// and indexed on both ends.
inline TSqlite NewDatabase(const fs::path& file) {
  // A file from an earlier run is deleted first, as CREATE TABLE would fail on tables that exist.
  // Removing a file that is not there is no error.
  fs::remove(file);
  TSqlite db = OpenSqlite(file);
  Run(db.get(),
      "CREATE TABLE terms (term BLOB PRIMARY KEY) WITHOUT ROWID;"
      "CREATE TABLE links (source BLOB, target BLOB, linktype INTEGER,"
      " PRIMARY KEY (source, target)) WITHOUT ROWID;"
      "CREATE INDEX links_target ON links (target);");
  return db;
}

// The import SQLite makes of the lines: each line split into its fields, the heading inserted
// unless present, the link and, for a linktype with a reciprocal, its mirror put in place of any
// link on that pair; one transaction, prepared statements.
inline void SqliteImport(const TAsciiSet& set, const fs::path& file) {
  // Mnemonic -> (linktype, reciprocal), each reciprocity both ways as the thesaurus holds it.
  std::map<int, int> reciprocals;
  // Enters each pair in both directions. A linktype 1 with reciprocal 2 gives 1 to 2 and 2 to 1,
  // so 2 has its mirror even if its own entry names none.
  for (const TLinktype& linktype : set.Linktypes) {
    if (linktype.Reciprocal == 0) continue;
    reciprocals[linktype.Number] = linktype.Reciprocal;
    reciprocals[linktype.Reciprocal] = linktype.Number;
  }
  // The comparator std::less<> lets find take a string_view, so no string is built for each line.
  std::map<std::string, std::pair<int, int>, std::less<>> linktypes;
  // For a linktype without a reciprocal the map's operator[] gives 0, which the loop below takes
  // as no mirror.
  for (const TLinktype& linktype : set.Linktypes)
    linktypes[linktype.Mnemonic] = {linktype.Number, reciprocals[linktype.Number]};
  TSqlite db = NewDatabase(file);
  // OR IGNORE lets a heading that occurs on many lines be inserted each time without an error.
  TSqliteStatement term = Prepare(db.get(), "INSERT OR IGNORE INTO terms VALUES (?)");
  // The key is the pair of source and target, so a later line for the same pair replaces the
  // linktype stored before.
  TSqliteStatement link = Prepare(db.get(), "INSERT OR REPLACE INTO links VALUES (?, ?, ?)");
  // One transaction spans all lines. If something throws before COMMIT, closing the connection
  // rolls the work back.
  Run(db.get(), "BEGIN");
  TTextLines lines(set.Lines.string());
  std::string_view line;
  size_t length = 0;
  while (lines.Next(line, length)) {
    // For "CAT!BT!ANIMAL" the marks are at 3 and 6, which gives the heading CAT, the mnemonic BT
    // (2 bytes from position 4) and the target ANIMAL from position 7. A line without a mark is
    // all heading, since substr stops at the end of the line.
    const size_t first = line.find('!');
    const size_t second = first == line.npos ? line.npos : line.find('!', first + 1);
    const std::string_view heading = line.substr(0, first);
    BindText(term.get(), 1, heading);
    StepDone(db.get(), term.get());
    // A line such as "CAT!!" has nothing after its second mark and only enters the term.
    if (second == line.npos || second + 1 == line.size()) continue;
    const auto found = linktypes.find(line.substr(first + 1, second - first - 1));
    // The link of an unknown mnemonic is left out, but the heading has already been inserted and
    // stays.
    if (found == linktypes.end()) continue;
    const std::string_view target = line.substr(second + 1);
    const auto [linktype, reciprocal] = found->second;
    BindText(link.get(), 1, heading);
    BindText(link.get(), 2, target);
    sqlite3_bind_int(link.get(), 3, linktype);
    StepDone(db.get(), link.get());
    // Without a reciprocal the target is a note, so it gets neither a row in terms nor a link
    // back.
    if (reciprocal == 0) continue;
    BindText(term.get(), 1, target);
    StepDone(db.get(), term.get());
    // The mirror swaps the two ends and carries the reciprocal linktype. All three parameters are
    // bound anew because the statement still holds those of the forward link.
    BindText(link.get(), 1, target);
    BindText(link.get(), 2, heading);
    sqlite3_bind_int(link.get(), 3, reciprocal);
    StepDone(db.get(), link.get());
  }
  Run(db.get(), "COMMIT");
}

// The export SQLite makes: every term in order with its links by linktype and target, written
// as the same lines through stdio and made durable as ReplaceFile makes its file.
inline void SqliteExport(const TAsciiSet& set, const fs::path& out) {
  // Indexed by linktype number. The cast to uint8_t where it is read keeps the index within the
  // 256 entries.
  std::vector<std::string> mnemonics(256);
  for (const TLinktype& linktype : set.Linktypes)
    mnemonics[static_cast<size_t>(linktype.Number)] = linktype.Mnemonic;
  TSqlite db = OpenSqlite(set.Database);
  // The left join keeps a term that has no links as one row whose linktype and target are null.
  TSqliteStatement walk = Prepare(db.get(),
                                  "SELECT terms.term, links.linktype, links.target FROM terms "
                                  "LEFT JOIN links ON links.source = terms.term "
                                  "ORDER BY terms.term, links.linktype, links.target");
  std::FILE* file = std::fopen(out.c_str(), "wb");
  if (file == nullptr) throw std::runtime_error("cannot create " + out.string());
  // The view points into SQLite's memory and is valid only until the next step, so each column is
  // written out within its own turn of the loop. A null column gives a length of 0.
  auto column = [&](int index) {
    return std::string_view(static_cast<const char*>(sqlite3_column_blob(walk.get(), index)),
                            static_cast<size_t>(sqlite3_column_bytes(walk.get(), index)));
  };
  int rc;
  while ((rc = sqlite3_step(walk.get())) == SQLITE_ROW) {
    const std::string_view term = column(0);
    std::fwrite(term.data(), 1, term.size(), file);
    std::fputc('!', file);
    // A term without links has no mnemonic and an empty target, so CAT comes out as "CAT!!" and a
    // line end.
    if (sqlite3_column_type(walk.get(), 1) != SQLITE_NULL) {
      const std::string& mnemonic =
          mnemonics[static_cast<uint8_t>(sqlite3_column_int(walk.get(), 1))];
      std::fwrite(mnemonic.data(), 1, mnemonic.size(), file);
    }
    std::fputc('!', file);
    const std::string_view target = column(2);
    std::fwrite(target.data(), 1, target.size(), file);
    std::fputs("\r\n", file);
  }
  // The loop ends on any result other than a row. Only SQLITE_DONE means that all rows were read;
  // an error would otherwise leave a short file that looked complete.
  Require(db.get(), rc, SQLITE_DONE);
  // fflush hands the buffered bytes to the system first, since fsync only covers what has arrived
  // there.
  const bool written = std::fflush(file) == 0 && ::fsync(fileno(file)) == 0;
  // fclose stands on the left so that the file is closed even when the write has already failed.
  if (std::fclose(file) != 0 || !written) throw std::runtime_error("cannot write " + out.string());
}

// ---- Ours.

inline TRecordingPrompter& Prompter() {
  static TRecordingPrompter prompter;
  // One prompter serves all runs; clearing its record on each call keeps the calls of earlier runs
  // from piling up.
  prompter.Calls.clear();
  return prompter;
}

// A new thesaurus at `file` (a ".the" file) with the set's linktypes.
inline std::unique_ptr<TThesaur> NewThesaurus(const TAsciiSet& set, const fs::path& file) {
  fs::remove(file);
  // The constructor takes the name without its extension, and replace_extension with no argument
  // removes it.
  auto thesaurus = std::make_unique<TThesaur>(fs::path(file).replace_extension().string(),
                                              Prompter(), kNoWordLists);
  // Two passes, so that each linktype of the set has its mnemonic before the first reciprocal is
  // set.
  for (const TLinktype& linktype : set.Linktypes)
    thesaurus->SetMnemonic(linktype.Number, linktype.Mnemonic);
  for (const TLinktype& linktype : set.Linktypes)
    if (linktype.Reciprocal != 0) thesaurus->SetReciprocal(linktype.Number, linktype.Reciprocal);
  return thesaurus;
}

inline void Import(const TAsciiSet& set, TThesaur& thesaurus) {
  TRecordingPrompter& prompter = Prompter();
  // Raising here keeps an import that stopped early from being counted as a fast one.
  if (!ImportAscii(thesaurus, set.Lines.string(), '!', prompter, {}))
    throw std::runtime_error("the import failed");
}

// ---- The sets, made once outside the clock.

inline const std::vector<TLinktype> kWorkloadLinktypes = {
    {kBroader, "BT", kNarrower}, {kNarrower, "NT", kBroader}, {kRelated, "RT", kRelated}};

// Makes the set's thesaurus and database from its lines.
inline void PrepareSet(TAsciiSet& set, const std::string& name) {
  set.Thesaurus = Scratch().File(name + ".the");
  set.Database = Scratch().File(name + ".db");
  // The temporary thesaurus is destroyed at the end of this statement, so the file is closed
  // before a benchmark opens it. The set's linktypes and lines must be filled in before.
  Import(set, *NewThesaurus(set, set.Thesaurus));
  SqliteImport(set, set.Database);
}

inline TAsciiSet& GeneratedSet(size_t size) {
  // Kept by size. References into a std::map stay valid when other sizes are added, so callers may
  // hold on to the returned set.
  static std::map<size_t, TAsciiSet> sets;
  auto found = sets.find(size);
  if (found != sets.end()) return found->second;
  TAsciiSet& set = sets[size];
  set.Linktypes = kWorkloadLinktypes;
  set.Terms = size;
  const std::string name = "terms-" + std::to_string(size);
  const fs::path built = Scratch().File(name + "-built.the");
  BuildThesaurus(built, Workload(size));
  {
    // The inner block closes this thesaurus before PrepareSet goes on. Its export is the text that
    // both sides later import, so they work on the same bytes.
    TThesaur thesaurus(fs::path(built).replace_extension().string(), Prompter(), kNoWordLists);
    for (const TLinktype& linktype : set.Linktypes)
      thesaurus.SetMnemonic(linktype.Number, linktype.Mnemonic);
    set.Lines = Scratch().File(name + ".txt");
    if (!ExportAscii(thesaurus, {set.Lines.string(), "!", " ", "_"}, Prompter()))
      throw std::runtime_error("the export of the generated set failed");
  }
  PrepareSet(set, name);
  return set;
}

// Needs the shared data folder, as the copy throws without it; StwTerms checks for that first. The
// set is made inside the static's initializer, so its import and count happen once.
inline TAsciiSet& StwSet() {
  static TAsciiSet set = [] {
    TAsciiSet made;
    made.Linktypes.assign(std::begin(kDelimitedLinktypes), std::end(kDelimitedLinktypes));
    made.Lines = Scratch().File("stw-full.txt");
    fs::copy_file(SharedData() / "thesauri" / "stw-full.txt", made.Lines);
    PrepareSet(made, "stw-full");
    TThesaur thesaurus(fs::path(made.Thesaurus).replace_extension().string(), Prompter(),
                       kNoWordLists, TIDBAccess::ReadOnly);
    thesaurus.FindKey(" ");
    // Walks the keys from where FindKey left the position, until the key is empty or there is no
    // next one. Keys without data are passed over in the count.
    for (std::string key = thesaurus.GetKey(); !key.empty(); key = thesaurus.GetKey()) {
      made.Terms += thesaurus.NoData() ? 0 : 1;
      if (!thesaurus.NextKey()) break;
    }
    return made;
  }();
  return set;
}

// ---- The benchmarks: each takes its set by name and size.

using TSetOf = TAsciiSet& (*)(size_t);

// Takes a size only to fit TSetOf; there is a single stw set, so the number is ignored.
inline TAsciiSet& StwOf(size_t) {
  return StwSet();
}

inline void OursImport(benchmark::State& state, TSetOf setOf, size_t size) {
  // The set is fetched before the timed loop, so making it on first use is not part of the
  // measurement.
  const TAsciiSet& set = setOf(size);
  for (auto _ : state) {
    // Creating the empty file and its linktypes is kept off the clock.
    state.PauseTiming();
    auto thesaurus = NewThesaurus(set, Scratch().File("import.the"));
    state.ResumeTiming();
    Import(set, *thesaurus);
    // The thesaurus is closed while the clock runs, so the work done at closing counts as part of
    // the import.
    thesaurus.reset();
  }
}

inline void SqlImport(benchmark::State& state, TSetOf setOf, size_t size) {
  const TAsciiSet& set = setOf(size);
  // The opening, the commit and the closing all happen within SqliteImport and are timed with it.
  for (auto _ : state) SqliteImport(set, Scratch().File("import.db"));
}

inline void OursExport(benchmark::State& state, TSetOf setOf, size_t size) {
  const TAsciiSet& set = setOf(size);
  // Opened once before the loop and read-only, so the timed part is the export alone and the set's
  // file stays as it was.
  TThesaur thesaurus(fs::path(set.Thesaurus).replace_extension().string(), Prompter(), kNoWordLists,
                     TIDBAccess::ReadOnly);
  const std::string out = Scratch().File("export.txt").string();
  for (auto _ : state)
    if (!ExportAscii(thesaurus, {out, "!", " ", "_"}, Prompter()))
      throw std::runtime_error("the export failed");
  // An export that drops or changes lines would mostly differ in size, so this check keeps an
  // incomplete result from passing as a fast one.
  if (fs::file_size(out) != fs::file_size(set.Lines))
    throw std::runtime_error("the export is not the size of its lines");
}

inline void SqlExport(benchmark::State& state, TSetOf setOf, size_t size) {
  const TAsciiSet& set = setOf(size);
  const fs::path out = Scratch().File("export-sqlite.txt");
  for (auto _ : state) SqliteExport(set, out);
  // The same size check as for our export, so both sides are held to the same output.
  if (fs::file_size(out) != fs::file_size(set.Lines))
    throw std::runtime_error("SQLite's export is not the size of the lines");
}

using TMeasure = void (*)(benchmark::State&, TSetOf, size_t);

// Pairs our benchmark with SQLite's for one direction. Target is the ratio of ours to SQLite's
// that the printed verdict is measured against.
struct TAsciiComparison {
  const char* Ours;
  TMeasure OursBody;
  const char* Sql;
  TMeasure SqlBody;
  double Target;
};

inline const TAsciiComparison kComparisons[] = {
    {"ascii/import", OursImport, "sqlite/import", SqlImport, kImportTarget},
    {"ascii/export", OursExport, "sqlite/export", SqlExport, kExportTarget},
};

// Gives for example "ascii/import/generated/10000".
inline std::string Name(const char* benchmark, const char* set, size_t size) {
  return std::string(benchmark) + "/" + set + "/" + std::to_string(size);
}

// The lambda copies its captures because it runs long after this call has returned. One iteration
// with five repetitions gives five separate timings of a whole run, and real time also counts
// waiting for the disk.
inline void RegisterOne(const std::string& name, TMeasure body, TSetOf setOf, size_t size) {
  benchmark::RegisterBenchmark(name.c_str(),
                               [=](benchmark::State& state) {
                                 try {
                                   body(state, setOf, size);
                                 } catch (const std::exception& error) {
                                   // An exception marks this benchmark as failed, and the
                                   // remaining ones still run.
                                   state.SkipWithError(error.what());
                                 }
                               })
      ->UseRealTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(1)
      ->Repetitions(5);
}

// The stw-full figures are named by its terms' count, known only once it is imported.
inline size_t StwTerms() {
  // The test for the folder comes first because StwSet would throw without it. A result of 0 tells
  // the callers to leave the stw set out.
  return SharedData().empty() ? 0 : StwSet().Terms;
}

}  // namespace ascii

inline void RegisterAsciiBenchmarks() {
  using namespace ascii;
  for (const TAsciiComparison& comparison : kComparisons) {
    for (const auto& [name, body] :
         {std::pair{comparison.Ours, comparison.OursBody}, {comparison.Sql, comparison.SqlBody}}) {
      for (const size_t size : {kSmallSize, kLargeSize})
        RegisterOne(Name(name, "generated", size), body, GeneratedSet, size);
      // The call to StwTerms imports the set during registration if that has not happened yet,
      // before any clock runs. The count goes into the name, while the body gets 0, which StwOf
      // ignores.
      if (const size_t terms = StwTerms()) RegisterOne(Name(name, "stw", terms), body, StwOf, 0);
    }
  }
}

inline bool PrintAsciiTargets(const TBestRunReporter& reporter) {
  using namespace ascii;
  bool hold = true;
  std::printf("\nASCII exchange against SQLite, best of five runs, per term\n");
  std::vector<std::pair<const char*, size_t>> sets = {{"generated", kSmallSize},
                                                      {"generated", kLargeSize}};
  // The list must match the sets that were registered, as each name built from it is looked up in
  // the reporter.
  if (const size_t terms = StwTerms()) sets.push_back({"stw", terms});
  for (const TAsciiComparison& comparison : kComparisons) {
    for (const auto& [set, size] : sets) {
      std::printf("%-14s %-9s %7zu terms", comparison.Ours, set, size);
      // Verdict stands to the left of && so that it is called for each line even after an earlier
      // target was missed; `hold` then stays false.
      hold =
          Verdict(reporter.Ratio(Name(comparison.Ours, set, size), Name(comparison.Sql, set, size)),
                  comparison.Target) &&
          hold;
    }
    std::printf("%-14s per term at %zu / at %zu   ", comparison.Ours, kLargeSize, kSmallSize);
    // Compares our own two generated sizes with each other, to show how the cost grows with the
    // number of terms; SQLite has no part in this line.
    hold = Verdict(reporter.Ratio(Name(comparison.Ours, "generated", kLargeSize),
                                  Name(comparison.Ours, "generated", kSmallSize)),
                   kScalingTarget) &&
           hold;
  }
  return hold;
}

}  // namespace ravo::bench
