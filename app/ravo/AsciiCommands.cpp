// The `ravo export ascii` and `ravo import ascii` commands: terms and links as delimited lines.
#include <optional>
#include <string>
#include <vector>

#include "LinktypeAnswers.h"
#include "ThesaurusCli.h"
#include "output/AsciiExchange.h"

namespace ravo::cli {
namespace {

// Connects the ASCII export and import routines to the command line. Both commands check and
// convert their options first, so a usage error leaves FILE unopened, and then run inside
// WithThesaurus, for reading on export and for writing on import. The import also builds two hooks
// through which the routine asks for unknown linktypes and reports lines while it runs.
constexpr const char* kExportUsage = "FILE OUT [--delimiter C] [--first KEY] [--last KEY]";
constexpr const char* kImportUsage =
    "FILE IN [--delimiter C] [--answer MNEMONIC=L]... [--stoplist PATH] [--suffixes PATH]";

int ExportAsciiCommand(const std::vector<std::string>& words, TConsolePrompter& prompter) {
  const TArgs args(words, {"delimiter", "first", "last"});
  if (const int status = LineStatus(args, 2, 2, "export ascii", kExportUsage)) return status;
  TAsciiExportOptions options;
  options.Path = args.Positional()[1];
  // The defaults already held by options serve as the fallbacks, here and for the first and last
  // keys.
  options.Delimiter = FromConsole(args.Value("delimiter", options.Delimiter));
  // The length is checked after conversion to cp1252: a section sign is two bytes in UTF-8 but one
  // here and passes, while two bars are refused.
  if (options.Delimiter.size() > 1)
    return UsageError("--delimiter must be one character, or empty");
  options.FirstTerm = FromConsole(args.Value("first", options.FirstTerm));
  options.LastTerm = FromConsole(args.Value("last", options.LastTerm));
  return WithThesaurus(args.Positional()[0], args, prompter, TFileUse::Read,
                       [&](TThesaur& th) { return ExportAscii(th, options, prompter) ? 0 : 1; });
}

int ImportAsciiCommand(const std::vector<std::string>& words, TConsolePrompter& prompter) {
  const TArgs args(words, WithWordListOptions({"delimiter", "answer"}));
  if (const int status = LineStatus(args, 2, 2, "import ascii", kImportUsage)) return status;
  const std::string delimiter = FromConsole(args.Value("delimiter", "!"));
  // Unlike the export, the import needs a delimiter, since delimiter[0] is passed on below. CR and
  // LF are refused because they end lines.
  if (delimiter.size() != 1 || delimiter == "\r" || delimiter == "\n")
    return UsageError("--delimiter must be one character other than CR and LF");
  TLinktypeAnswers answers("answer");
  // The answers are parsed before FILE is opened, so a malformed one costs nothing but status 2.
  if (!answers.Parse(args)) return 2;
  TAsciiImportHooks hooks;
  // Unanswered, the question goes to the terminal; without one the line's link is skipped.
  hooks.Ask = [&](const std::string& mnemonic) {
    const std::optional<int16_t> answer = answers.Find(mnemonic);
    return answer ? *answer : AskUnknownMnemonic(prompter, mnemonic);
  };
  // The reason is stored text, so ToConsole makes it printable and keeps it on one line. The hook
  // returns nothing, so it cannot stop the import.
  hooks.Warn = [&](int64_t line, const std::string& reason) {
    prompter.Message(TMsgKind::Warning, "",
                     "line " + std::to_string(line) + ": " + ToConsole(reason), TMsgButtons::OK);
  };
  // The path stays as typed; only text to be stored or compared with stored text goes through
  // FromConsole.
  const std::string input = args.Positional()[1];
  return WithThesaurus(args.Positional()[0], args, prompter, TFileUse::Write, [&](TThesaur& th) {
    return ImportAscii(th, input, delimiter[0], prompter, hooks) ? 0 : 1;
  });
}

const TCommandGroup kAsciiCommands(
    26,
    {{"export ascii", kExportUsage,
      "writes every live term of FILE from KEY --first (default a space) to KEY --last (default "
      "_) with its links to OUT, one TERM!MNEMONIC!TARGET line a link (TERM!! for a term without "
      "links), keyword entries left out; --delimiter replaces ! (empty: none)",
      ExportAsciiCommand},
     {"import ascii", kImportUsage,
      "adds the TERM!MNEMONIC!TARGET lines of IN to FILE, each term upper-cased, each link with "
      "its reciprocal; --delimiter replaces !; --answer gives the linktype L of a mnemonic FILE "
      "does not know, recorded as its mnemonic (unanswered, the terminal is asked; without one "
      "the link is skipped); a line whose link is not set is warned about with its number",
      ImportAsciiCommand}});

}  // namespace
}  // namespace ravo::cli
