// The `ravo display` and `ravo summary` commands: the thesaurus display of a range in a report
// format, as text or RTF, and the summary statistics. Neither writes to the thesaurus.
#include <langinfo.h>
#include <locale.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "ReportOptions.h"
#include "ThesaurusCli.h"
#include "analysis/Standardize.h"
#include "output/Display.h"
#include "output/DocumentWriters.h"
#include "output/FileReplace.h"

namespace ravo::cli {
namespace {

// Produces the display and the summary of a thesaurus as documents in memory and writes them out
// only when they are complete. Both commands read their options before opening the file, apply
// them to the open thesaurus, generate a TRichDocument and then check whether a read error was
// reported. Display can replace an output file or use standard output, while summary uses standard
// output alone.
const std::string kDisplayUsage = std::string("FILE ") + kReportUsage + " [--rtf OUT | --text OUT]";
const std::string kSummaryUsage = std::string("FILE ") + kRangeUsage;

// The decimal separator of LC_NUMERIC as the thesaurus's bytes; "." where the locale has none or
// the code page cannot hold it.
std::string DecimalSeparator() {
  // The empty name takes the locale from the environment. A separate locale object is used, so the
  // global locale of the process does not change.
  const locale_t numeric = ::newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
  if (numeric == static_cast<locale_t>(nullptr)) return ".";
  // Copied into a string because the returned pointer need not stay valid once the locale is
  // freed.
  const std::string separator = ::nl_langinfo_l(RADIXCHAR, numeric);
  ::freelocale(numeric);
  try {
    // Throws for a separator that the code page has no character for; the handler below then falls
    // back to ".".
    const std::string stored = FromConsole(separator);
    return stored.empty() ? "." : stored;
  } catch (const EUnstorableText&) {
    return ".";
  }
}

// Asks the file system whether both paths lead to the same file, so another spelling or a link is
// recognized. An OUT that does not exist yet gives false, which is the usual case and not an
// error.
bool SameFile(const std::string& a, const std::string& b) {
  std::error_code error;
  return std::filesystem::equivalent(a, b, error) && !error;
}

void WriteStandardOutput(const std::string& bytes) {
  std::cout.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  std::cout.flush();
}

int Display(const std::vector<std::string>& words, TConsolePrompter& prompter) {
  std::vector<std::string> valued =
      ReportOptionNames({"levels", "excluders", "followed", "rtf-subst"});
  valued.insert(valued.end(), {"rtf", "text"});
  const TArgs args(words, WithWordListOptions(valued));
  if (const int status = LineStatus(args, 1, 1, "display", kDisplayUsage.c_str())) return status;
  // One variable holds the output path for both forms, so at most one of them may be given.
  if (args.Has("rtf") && args.Has("text"))
    return UsageError("ravo display: --rtf and --text exclude each other");
  const bool rtf = args.Has("rtf");
  const std::string out = args.Value(rtf ? "rtf" : "text");
  // An empty path means standard output further down, so an explicitly empty OUT has to be refused
  // here.
  if ((rtf || args.Has("text")) && out.empty()) return UsageError("OUT must not be empty");
  TReportOptions report;
  if (const int status = ReadReportOptions(args, report)) return status;

  return WithThesaurus(args.Positional()[0], args, prompter, TFileUse::Read, [&](TThesaur& th) {
    // Writing the result would otherwise replace the thesaurus with its own display.
    if (!out.empty() && SameFile(out, th.FileName()))
      return Refuse(out + ": OUT would be FILE itself");
    TPrintOptions options;
    if (const int status = ApplyReportOptions(th, report, options)) return status;
    TRichDocument document;
    GenerateDisplay(th, options, prompter, document);
    // What a damaged file gave is not written out.
    if (th.ReadErrorReported()) return 1;
    if (out.empty())
      WriteStandardOutput(PlainText(document));
    else if (rtf)
      ReplaceFile(out, [&document](const TByteSink& sink) { WriteRtf(document, sink); });
    else
      ReplaceFile(out, PlainText(document));
    return 0;
  });
}

int Summary(const std::vector<std::string>& words, TConsolePrompter& prompter) {
  // Only the range options are accepted; ReadReportOptions finds the format options absent and
  // leaves them unset.
  const TArgs args(words, WithWordListOptions({"from", "to"}));
  if (const int status = LineStatus(args, 1, 1, "summary", kSummaryUsage.c_str())) return status;
  TReportOptions report;
  if (const int status = ReadReportOptions(args, report)) return status;
  return WithThesaurus(args.Positional()[0], args, prompter, TFileUse::Read, [&](TThesaur& th) {
    // An omitted end leaves the range open there.
    TPrintOptions range;
    // A new TPrintOptions already holds a range, the A to Z that display uses by default. Without
    // clearing both ends, the summary would leave out headings beyond it.
    range.From.clear();
    range.To.clear();
    if (const int status = ApplyReportOptions(th, report, range)) return status;
    TRichDocument document;
    GenerateSummary(th, kDefaultStandardizationThreshold, DecimalSeparator(), document, range.From,
                    range.To);
    // Counts taken from a file that could not be read properly would mislead, so nothing is
    // printed.
    if (th.ReadErrorReported()) return 1;
    WriteStandardOutput(PlainText(document));
    return 0;
  });
}

// Has to follow the two usage strings, which are initialized earlier in this same source file.
const TCommandGroup kReportCommands(
    35, {{"display", kDisplayUsage,
          "writes the display of the headings from KEY to KEY (A and Z by default) in the current "
          "report format: --format makes a stored one current, the other format options change it "
          "for this run only; as text (CR LF, the thesaurus's bytes) on standard output or to OUT "
          "with --text, or as RTF to OUT with --rtf",
          Display},
         {"summary", kSummaryUsage,
          "prints the summary of FILE: counts of terms, preferred terms (standardization threshold "
          "95) and keyword entries, term lengths, and the uses of each linktype; --from and --to "
          "count only the headings of that range",
          Summary}});

}  // namespace
}  // namespace ravo::cli
