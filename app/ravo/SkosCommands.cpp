// `ravo export skos` and `ravo convert skos`: a thesaurus as a SKOS concept scheme and back.
#include <iostream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "ConversionLine.h"
#include "ThesaurusCli.h"
#include "output/SkosExport.h"
#include "output/SkosImport.h"
#include "storage/StorageErrors.h"

namespace ravo::cli {
namespace {

// Writes a range of thesaurus terms as SKOS concepts, and builds a new thesaurus from a SKOS
// document. Both handlers collect their answers in an options struct and return 2 on a usage error
// before any conversion starts. They share MapAnswers, which reads --map in opposite directions
// and leaves judging the pairs to each struct's SetOverrides. The export runs inside
// WithThesaurus, while the conversion has no open thesaurus to work on and therefore loads the
// word lists itself.
constexpr const char* kExportSkosUsage =
    "FILE OUT [--syntax turtle|rdfxml|ntriples] [--base URI] [--lang TAG] "
    "[--map MNEMONIC=PROPERTY]... [--from KEY] [--to KEY] [--stoplist PATH] [--suffixes PATH]";

// The --map answers, MNEMONIC=PROPERTY when `mnemonicFirst`, else PROPERTY=MNEMONIC (split at
// the last "=", which an IRI may hold); the mnemonic taken as the thesaurus stores text. False
// after the usage error.
bool MapAnswers(const TArgs& args, const std::string& command, bool mnemonicFirst,
                std::map<std::string, std::string>& overrides) {
  // The pairs go into a map, so when --map names the same left side twice the later one wins.
  for (const std::string& map : args.Values("map")) {
    // The split keeps any "=" within the IRI, whichever side it is on. With the mnemonic first,
    // "NT=urn:x?a=1" gives "NT" and "urn:x?a=1"; with the property first, "urn:x?a=1=NT" splits at
    // the last "=" and gives "urn:x?a=1" and "NT".
    const size_t equals = mnemonicFirst ? map.find('=') : map.rfind('=');
    // An empty left side is refused because it would become the key. An empty right side passes
    // here and reaches SetOverrides as it is.
    if (equals == std::string::npos || equals == 0) {
      // The status UsageError returns is dropped because this function answers with a bool; the
      // callers return 2 themselves.
      UsageError("ravo " + command + ": --map takes " +
                 (mnemonicFirst ? "MNEMONIC=PROPERTY" : "PROPERTY=MNEMONIC") + ", not " + map);
      return false;
    }
    const std::string left = map.substr(0, equals);
    const std::string right = map.substr(equals + 1);
    // The key is the left side in both directions, but only the mnemonic is converted to stored
    // text. The property stays as typed.
    if (mnemonicFirst)
      overrides[FromConsole(left)] = right;
    else
      overrides[left] = FromConsole(right);
  }
  return true;
}

// Checks syntax, base, language and mapping in turn, stopping at the first bad one, so that OUT is
// not touched for a mistyped option.
int ExportSkosCommand(const std::vector<std::string>& words, TConsolePrompter& prompter) {
  const TArgs args(words, WithWordListOptions({"syntax", "base", "lang", "map", "from", "to"}));
  if (const int status = LineStatus(args, 2, 2, "export skos", kExportSkosUsage)) return status;
  const std::string& file = args.Positional()[0];
  TSkosExportOptions options;
  options.Syntax = args.Value("syntax", "turtle");
  if (!IsSkosSyntax(options.Syntax))
    return UsageError("ravo export skos: --syntax takes turtle, rdfxml or ntriples");
  // The default made from FILE's name passes through the same IRI check as a typed --base.
  options.Base = args.Value("base", DefaultSkosBase(file));
  if (!IsAbsoluteIri(options.Base))
    return UsageError("ravo export skos: --base is no IRI: " + options.Base);
  options.Language = args.Value("lang", "en");
  if (!IsLanguageTag(options.Language))
    return UsageError("ravo export skos: --lang is no language tag: " + options.Language);
  std::map<std::string, std::string> overrides;
  if (!MapAnswers(args, "export skos", true, overrides)) return 2;
  // SetOverrides changes the mapping in place and fills `error` when it fails, so this must come
  // before ExportSkos uses the options.
  if (std::string error; !options.Mapping.SetOverrides(overrides, error))
    return UsageError("ravo export skos: --map: " + error);
  options.From = TypedTerm(args.Value("from"));
  options.To = TypedTerm(args.Value("to"));
  const std::string out = args.Positional()[1];
  return WithThesaurus(file, args, prompter, TFileUse::Read, [&](TThesaur& thesaurus) {
    try {
      // The counts are printed only once the export has returned, so a failed run gives no counts
      // line. Skipped items show up in the counts but leave the status at 0.
      const TSkosExportCounts counts = ExportSkos(thesaurus, options, out, prompter);
      std::cout << "concepts " << counts.Concepts << ", labels " << counts.Labels << ", relations "
                << counts.Relations << ", notes " << counts.Notes << ", skipped " << counts.Skipped
                << '\n';
      return 0;
    } catch (const EInOutError& error) {
      // Both catch clauses turn the failure into a refusal with its own message; exceptions of
      // other types go on to the caller.
      return Refuse(error.what());
    } catch (const std::runtime_error& error) {
      return Refuse(error.what());
    }
  });
}

constexpr const char* kConvertSkosUsage =
    "IN [--lang TAG] [--map PROPERTY=MNEMONIC]... [--settings THE] [--yes | --no]";

// Works from the file IN rather than an open thesaurus, so there is no WithThesaurus here and
// ConvertSkosFile gets the prompter, the report and the word lists directly.
int ConvertSkosCommand(const std::vector<std::string>& words, TConsolePrompter& prompter) {
  const TArgs args(words, {"lang", "map", "settings"}, {"yes", "no"});
  if (const int status = ConversionLine(args, prompter, "convert skos", kConvertSkosUsage))
    return status;
  const std::string& input = args.Positional()[0];
  if (EndsWithThe(input)) return RefuseTheInput(input);
  TSkosImportOptions options;
  options.Language = args.Value("lang", "en");
  if (!IsLanguageTag(options.Language))
    return UsageError("ravo convert skos: --lang is no language tag: " + options.Language);
  std::map<std::string, std::string> overrides;
  if (!MapAnswers(args, "convert skos", false, overrides)) return 2;
  if (std::string error; !options.SetOverrides(overrides, error))
    return UsageError("ravo convert skos: --map: " + error);
  // Handed on unchecked: unlike --lang and --map, a bad settings path is not caught as a usage
  // error here.
  options.SettingsPath = args.Value("settings");
  TAncillaryLists lists;
  // The option list above has no --stoplist or --suffixes, so the line cannot choose other word
  // lists for the conversion.
  if (!LoadWordLists(args, lists)) return 1;
  TSilentConversionReport report;
  const TSkosImportResult result = ConvertSkosFile(input, options, prompter, report, lists);
  // When no thesaurus was made, the status is 1 and this function prints no path, skips or
  // summary.
  if (!result.Made) return 1;
  // The path comes first, then one line for each skip, then the summary, so a caller can take the
  // new file's name from the first of these lines. Skips do not change the status: a conversion
  // that left concepts out still returns 0.
  std::cout << ToConsole(result.NewPath) << '\n';
  for (const TSkosSkip& skip : result.Skipped)
    std::cout << "skipped <" << skip.Concept << ">: " << skip.Reason << '\n';
  std::cout << SkosImportSummary(result) << '\n';
  return 0;
}

const TCommandGroup kSkosCommands(
    27, {{"export skos", kExportSkosUsage,
          "writes the live terms of the range (all by default) to OUT as SKOS concepts of one "
          "concept scheme (IRI --base, by default http://example.org/ and FILE's name), labels "
          "and notes in language --lang (en); BT, NT, RT become broader, narrower, related, UF "
          "an altLabel, USE makes the term an altLabel of its target, SN a scopeNote and other "
          "notes notes; --map sets a linktype's property (skos:NAME or an IRI; - drops it)",
          ExportSkosCommand},
         {"convert skos", kConvertSkosUsage,
          "converts the SKOS concepts of IN (Turtle, RDF/XML or N-Triples, by its extension or "
          "content) into a new thesaurus beside it: headings from the prefLabels in language "
          "--lang (en; else the first), upper-cased and folded, altLabels and hiddenLabels lead-in "
          "terms (USE/UF), broader, narrower, related BT, NT, RT with reciprocals, scopeNote SN "
          "and other notes NOTE; --map sets a property's mnemonic (- drops it), --settings the "
          "thesaurus whose settings and linktypes it takes; prints its path, each label, "
          "relation, note or concept skipped with the reason, and the counts; --yes / --no "
          "answers whether an existing one is replaced",
          ConvertSkosCommand}});

}  // namespace
}  // namespace ravo::cli
