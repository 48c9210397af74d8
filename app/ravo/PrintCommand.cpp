// The `ravo print` command: the thesaurus printed as the desktop program prints it, into a PDF.
#include <array>
#include <iostream>
#include <string>
#include <vector>

#include "ReportOptions.h"
#include "ThesaurusCli.h"
#include "storage/StorageErrors.h"
#include "thesaurus/ThesaurusFileName.h"
#include "ui/output/PdfPrinting.h"

namespace ravo::cli {
namespace {

// Prints a thesaurus into a PDF with a chosen report format, margins and paper. The options are
// read in two stages: what can be judged from the line alone is checked first, and what depends on
// the thesaurus is applied once it is open. Both stages fill the same print options, which then go
// to PrintToPdf.
const std::string kPrintUsage = std::string("FILE --pdf OUT ") + kReportUsage +
                                " [--name TEXT] [--left N] [--top N] [--right N] [--bottom N] "
                                "[--paper A4|Letter] " +
                                kWordListUsage;

// The four margins, per cent of the page, each 0 to 99; 0 or the status of the usage error.
int ReadMargins(const TArgs& args, TPrintOptions& options) {
  // Each name is paired with the address of its field, so the loop writes straight into `options`.
  const std::array<std::pair<const char*, int*>, 4> margins = {{{"left", &options.LeftMargin},
                                                                {"top", &options.TopMargin},
                                                                {"right", &options.RightMargin},
                                                                {"bottom", &options.BottomMargin}}};
  for (const auto& [name, margin] : margins) {
    // A margin that is not given keeps the value TPrintOptions started with.
    if (!args.Has(name)) continue;
    const std::optional<long> value = ParseNumber(args.Value(name), 0, TPrintOptions::kMaxMargin);
    if (!value) return UsageError(std::string("--") + name + " must be a number from 0 to 99");
    *margin = static_cast<int>(*value);
  }
  return 0;
}

int Print(const std::vector<std::string>& words, TConsolePrompter& prompter) {
  std::vector<std::string> valued =
      ReportOptionNames({"levels", "excluders", "followed", "rtf-subst"});
  // These options belong to print alone; they must be listed as taking a value, along with the
  // shared report options.
  for (const char* own : {"pdf", "name", "left", "top", "right", "bottom", "paper"})
    valued.push_back(own);
  const TArgs args(words, WithWordListOptions(valued));
  if (const int status = LineStatus(args, 1, 1, "print", kPrintUsage.c_str())) return status;
  // Catches a missing --pdf as well as an empty one.
  if (args.Value("pdf").empty()) return UsageError("ravo print needs --pdf OUT");
  const std::string paperName = args.Value("paper", "A4");
  // The comparison is exact, so "a4" is refused.
  if (paperName != "A4" && paperName != "Letter") return UsageError("--paper is A4 or Letter");
  const TPaper paper = paperName == "A4" ? TPaper::A4 : TPaper::Letter;

  const std::string& file = args.Positional()[0];
  TPrintOptions options;
  // The base name of FILE is only the fallback; a --name that is given wins.
  options.Name = FromConsole(args.Value("name", ThesaurusBaseName(file)));
  if (const int status = ReadMargins(args, options)) return status;
  TReportOptions report;
  if (const int status = ReadReportOptions(args, report)) return status;

  return WithThesaurus(file, args, prompter, TFileUse::Read, [&](TThesaur& thesaurus) {
    // The range and format must be in place before printing starts, as PrintToPdf reads the
    // thesaurus's current format.
    if (const int status = ApplyReportOptions(thesaurus, report, options)) return status;
    try {
      // Margins without room give a warning only; the status stays 0.
      if (!PrintToPdf(thesaurus, options, prompter, paper, args.Value("pdf")).HasRoom())
        PrintError("warning: the margins leave no room; the PDF has one blank page");
    } catch (const EInOutError& error) {
      // A file error while printing becomes a message and a failing status.
      return Refuse(error.what());
    }
    return 0;
  });
}

// Must stand after kPrintUsage: objects of one source file are initialized in the order of their
// definitions, and this one uses that string.
const TCommandGroup kPrintCommand(
    45, {{"print", kPrintUsage,
          "prints the range of FILE in the current report format (or --format NAME, changed by "
          "the format options for this run) as the desktop program prints it, into the PDF OUT: "
          "page header NAME (default FILE without extension), margins in per cent of the page "
          "(15, 8, 10, 8), A4 or Letter paper",
          Print}});

}  // namespace
}  // namespace ravo::cli
