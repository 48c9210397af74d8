// skos_bench: the SKOS import of the largest real SKOS file against Raptor's own parse of it,
// and the SKOS export of the thesaurus made against Raptor serializing the same triples from
// memory.
#include <benchmark/benchmark.h>
#include <raptor2.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "BenchReporter.h"
#include "BenchScratch.h"
#include "SharedData.h"
#include "output/SkosExport.h"
#include "output/SkosImport.h"
#include "platform/RecordingPrompter.h"
#include "thesaurus/Thesaurus.h"

namespace ravo::bench {
namespace {

namespace fs = std::filesystem;

// Times four pieces of work on one real Turtle file and judges them in pairs: import against a
// bare Raptor parse, export against Raptor's serializer. Input gives the import and the parse the
// same scratch copy. Exported prepares, once per process, the thesaurus that the export reads and
// the triples that the serializer writes, so both sides of that pair handle the same data.
// RegisterAll and PrintTargets are tied together by the benchmark names, through which the ratios
// are looked up.
constexpr double kImportTarget = 3.0;  // times Raptor parsing the file
constexpr double kExportTarget = 2.0;  // times Raptor serializing the triples from memory

const TBenchScratch& Scratch() {
  static const TBenchScratch scratch("skos_bench");
  return scratch;
}

const TAncillaryLists& NoWordLists() {
  static const TAncillaryLists lists;
  return lists;
}

// The largest real SKOS file, copied into the scratch folder once.
std::string Input() {
  const fs::path copy = Scratch().File("stw-skos.ttl");
  // The import puts its thesaurus beside its input, so it works on a copy and the shared folder
  // gets no new files. Later repetitions find the copy and skip this step.
  if (!fs::exists(copy)) fs::copy_file(SharedData() / "skos" / "stw" / "stw-skos.ttl", copy);
  return copy.string();
}

TSkosImportResult Import(const std::string& input) {
  // Every import starts without the thesaurus an earlier one left: stw-skos.ttl gives
  // stw-skos.the. The removal happens inside the timed loop of MeasureImport and is part of its
  // figure.
  fs::remove(fs::path(input).replace_extension(".the"));
  TRecordingPrompter prompter;
  TSilentConversionReport report;
  const TSkosImportResult result =
      ConvertSkosFile(input, TSkosImportOptions(), prompter, report, NoWordLists());
  // Without this a failed import would be timed as if it were a fast one.
  if (!result.Made) throw std::runtime_error("the import failed");
  return result;
}

// Calls `take` with every statement of the Turtle file `path`, parsed by Raptor.
void ParseTurtle(raptor_world* world, const std::string& path,
                 const std::function<void(raptor_statement*)>& take) {
  raptor_parser* parser = raptor_new_parser(world, "turtle");
  // Raptor's C callback carries one untyped pointer, so the address of `take` travels through it
  // and the captureless lambda turns it back into the function. `take` has to live only until the
  // parse below returns.
  raptor_parser_set_statement_handler(
      parser, const_cast<std::function<void(raptor_statement*)>*>(&take),
      [](void* data, raptor_statement* statement) {
        (*static_cast<std::function<void(raptor_statement*)>*>(data))(statement);
      });
  unsigned char* uri = raptor_uri_filename_to_uri_string(path.c_str());
  raptor_uri* base = raptor_new_uri(world, uri);
  // The file's own URI serves twice, as the source to read and as the base for relative
  // references. The result is kept until the URI, its string and the parser are freed, so a failed
  // parse releases them before it throws.
  const int failed = raptor_parser_parse_file(parser, base, base);
  raptor_free_uri(base);
  raptor_free_memory(uri);
  raptor_free_parser(parser);
  if (failed != 0) throw std::runtime_error("Raptor could not parse " + path);
}

void MeasureImport(benchmark::State& state) {
  const std::string input = Input();
  for (auto _ : state) benchmark::DoNotOptimize(Import(input).Concepts);
}

void MeasureParse(benchmark::State& state) {
  const std::string input = Input();
  // The world is made outside the loop, so its setup is not timed; a new parser for each iteration
  // is.
  raptor_world* world = raptor_new_world();
  for (auto _ : state) {
    size_t triples = 0;
    // Counting is the least a handler can do, which leaves the figure to the parsing itself.
    ParseTurtle(world, input, [&](raptor_statement*) { ++triples; });
    benchmark::DoNotOptimize(triples);
  }
  raptor_free_world(world);
}

// The thesaurus the import made, exported once, and the triples of that export held in memory.
struct TExported {
  std::string Base;  // of the thesaurus
  TSkosExportOptions Options;
  raptor_world* World = raptor_new_world();
  std::vector<raptor_statement*> Triples;
  // The statements belong to World, so they are freed before it.
  ~TExported() {
    for (raptor_statement* triple : Triples) raptor_free_statement(triple);
    raptor_free_world(World);
  }
};

// Made at the first call and shared by MeasureExport and MeasureSerialize, so either can run alone
// and neither times the preparation.
TExported& Exported() {
  static std::unique_ptr<TExported> exported;
  if (exported) return *exported;
  exported = std::make_unique<TExported>();
  const std::string input = Input();
  // Imports again, even if MeasureImport has run, so that the thesaurus exists whichever
  // benchmarks were chosen.
  Import(input);
  exported->Base = fs::path(input).replace_extension().string();
  exported->Options.Base = "http://x.org/stw/";
  const std::string out = Scratch().File("export.ttl").string();
  TRecordingPrompter prompter;
  TThesaur thesaurus(exported->Base, prompter, NoWordLists(), TIDBAccess::ReadOnly);
  ExportSkos(thesaurus, exported->Options, out, prompter);
  ParseTurtle(exported->World, out, [&](raptor_statement* statement) {
    // The statement handed to the handler is the parser's and lasts only for the call; the copy is
    // what the destructor later frees.
    exported->Triples.push_back(raptor_statement_copy(statement));
  });
  return *exported;
}

void MeasureExport(benchmark::State& state) {
  TExported& exported = Exported();
  TRecordingPrompter prompter;
  // Opened once before the loop, so only the export is timed, not the opening.
  TThesaur thesaurus(exported.Base, prompter, NoWordLists(), TIDBAccess::ReadOnly);
  const std::string out = Scratch().File("measured.ttl").string();
  for (auto _ : state)
    benchmark::DoNotOptimize(ExportSkos(thesaurus, exported.Options, out, prompter).Concepts);
}

void MeasureSerialize(benchmark::State& state) {
  TExported& exported = Exported();
  for (auto _ : state) {
    void* text = nullptr;
    size_t length = 0;
    // Raptor fills in `text` and `length` when the stream is freed, so neither may be read before
    // that.
    raptor_iostream* stream =
        raptor_new_iostream_to_string(exported.World, &text, &length, nullptr);
    raptor_serializer* serializer = raptor_new_serializer(exported.World, "turtle");
    raptor_uri* skos =
        raptor_new_uri(exported.World, reinterpret_cast<const unsigned char*>(kSkosNamespace));
    raptor_serializer_set_namespace(serializer, skos,
                                    reinterpret_cast<const unsigned char*>("skos"));
    raptor_free_uri(skos);
    raptor_serializer_start_to_iostream(serializer, nullptr, stream);
    for (raptor_statement* triple : exported.Triples)
      raptor_serializer_serialize_statement(serializer, triple);
    // Writes whatever the serializer still holds back, so it must come before the serializer and
    // the stream are freed.
    raptor_serializer_serialize_end(serializer);
    raptor_free_serializer(serializer);
    raptor_free_iostream(stream);
    benchmark::DoNotOptimize(length);
    // The finished string is the caller's, to be released with Raptor's own function.
    raptor_free_memory(text);
  }
}

void Register(const char* name, void (*work)(benchmark::State&)) {
  // The "/1" is part of the name PrintTargets asks for: "import" is registered as "import/1".
  benchmark::RegisterBenchmark((std::string(name) + "/1").c_str(), work)
      ->UseRealTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(1)
      ->Repetitions(10);
}

// The machine is shared, so each benchmark runs ten times and its best run counts.
void RegisterAll() {
  // With no data nothing is registered, and PrintTargets reports a skip that counts as success.
  if (SharedData().empty()) return;
  Register("import", MeasureImport);
  Register("parse", MeasureParse);
  Register("export", MeasureExport);
  Register("serialize", MeasureSerialize);
}

bool PrintTargets(const TBestRunReporter& reporter) {
  if (SharedData().empty()) {
    std::printf("skipped: no ../shared/data with stw-skos.ttl\n");
    return true;
  }
  std::printf("\nstw-skos.ttl, best of ten runs\n");
  std::printf("import / Raptor parse           ");
  // Each ratio completes the line whose label was just printed.
  bool hold = Verdict(reporter.Ratio("import/1", "parse/1"), kImportTarget);
  std::printf("export / Raptor serialize       ");
  // Verdict stands left of && so that the export's line is printed even when the import has missed
  // its target.
  hold = Verdict(reporter.Ratio("export/1", "serialize/1"), kExportTarget) && hold;
  return hold;
}

}  // namespace
}  // namespace ravo::bench

int main(int argc, char** argv) {
  using namespace ravo::bench;
  return RunBenchmarks(argc, argv, RegisterAll, PrintTargets);
}
