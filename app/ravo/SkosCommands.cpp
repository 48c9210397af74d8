// `ravo export skos`: the thesaurus as a SKOS concept scheme.
#include <iostream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "ThesaurusCli.h"
#include "output/SkosExport.h"
#include "storage/StorageErrors.h"

namespace ravo::cli {
namespace {

constexpr const char* kExportSkosUsage =
    "FILE OUT [--syntax turtle|rdfxml|ntriples] [--base URI] [--lang TAG] "
    "[--map MNEMONIC=PROPERTY]... [--from KEY] [--to KEY] [--stoplist PATH] [--suffixes PATH]";

int ExportSkosCommand(const std::vector<std::string>& words, TConsolePrompter& prompter) {
  const TArgs args(words, WithWordListOptions({"syntax", "base", "lang", "map", "from", "to"}));
  if (const int status = LineStatus(args, 2, 2, "export skos", kExportSkosUsage)) return status;
  const std::string& file = args.Positional()[0];
  TSkosExportOptions options;
  options.Syntax = args.Value("syntax", "turtle");
  if (!IsSkosSyntax(options.Syntax))
    return UsageError("ravo export skos: --syntax takes turtle, rdfxml or ntriples");
  options.Base = args.Value("base", DefaultSkosBase(file));
  if (!IsAbsoluteIri(options.Base))
    return UsageError("ravo export skos: --base is no IRI: " + options.Base);
  options.Language = args.Value("lang", "en");
  if (!IsLanguageTag(options.Language))
    return UsageError("ravo export skos: --lang is no language tag: " + options.Language);
  std::map<std::string, std::string> overrides;
  for (const std::string& map : args.Values("map")) {
    const size_t equals = map.find('=');
    if (equals == std::string::npos || equals == 0)
      return UsageError("ravo export skos: --map takes MNEMONIC=PROPERTY, not " + map);
    overrides[FromConsole(map.substr(0, equals))] = map.substr(equals + 1);
  }
  if (std::string error; !options.Mapping.SetOverrides(overrides, error))
    return UsageError("ravo export skos: --map: " + error);
  options.From = TypedTerm(args.Value("from"));
  options.To = TypedTerm(args.Value("to"));
  const std::string out = args.Positional()[1];
  return WithThesaurus(file, args, prompter, TFileUse::Read, [&](TThesaur& thesaurus) {
    try {
      const TSkosExportCounts counts = ExportSkos(thesaurus, options, out, prompter);
      std::cout << "concepts " << counts.Concepts << ", labels " << counts.Labels << ", relations "
                << counts.Relations << ", notes " << counts.Notes << ", skipped " << counts.Skipped
                << '\n';
      return 0;
    } catch (const EInOutError& error) {
      return Refuse(error.what());
    } catch (const std::runtime_error& error) {
      return Refuse(error.what());
    }
  });
}

const TCommandGroup kSkosCommands(
    27, {{"export skos", kExportSkosUsage,
          "writes the live terms of the range (all by default) to OUT as SKOS concepts of one "
          "concept scheme (IRI --base, by default http://example.org/ and FILE's name), labels "
          "and notes in language --lang (en); BT, NT, RT become broader, narrower, related, UF "
          "an altLabel, USE makes the term an altLabel of its target, SN a scopeNote and other "
          "notes notes; --map sets a linktype's property (skos:NAME or an IRI; - drops it)",
          ExportSkosCommand}});

}  // namespace
}  // namespace ravo::cli
