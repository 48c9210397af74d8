// The `ravo export` commands for the web and vocabulary formats: the print range as HTML pages,
// the whole thesaurus as JavaScript arrays or as an XML vocabulary load file. None writes to the
// thesaurus; each output is written whole or not at all.
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "ReportOptions.h"
#include "ThesaurusCli.h"
#include "output/HtmlExport.h"
#include "output/JavaScriptExport.h"
#include "output/TextLines.h"
#include "output/XmlExport.h"

namespace ravo::cli {
namespace {

namespace fs = std::filesystem;

// Handles three export commands that share one path. The command line is checked first, along with
// whatever can be judged without the data, such as the split number, the target folder and the
// rules file, so a mistake there ends the command before the thesaurus is opened. WithThesaurus
// then opens FILE for reading and runs a lambda that finishes the settings and calls the exporter.
// The exit status is 0 only when the exporter reports success and no read error was met on the
// way.
const std::string kHtmlUsage =
    std::string(
        "FILE DIR [--pathname NAME] [--split N] [--use-target-list PATH] "
        "[--create-target-list PATH] ") +
    kReportUsage + " [--html-subst L]";
constexpr const char* kJsUsage = "FILE OUT";
constexpr const char* kXmlUsage =
    "FILE OUT [--dtd-url URL] [--work-num TEXT] [--display-title TEXT] [--rules PATH]";

// Refuses an output that would replace the thesaurus itself; 0 when it is another file.
int RefuseTheThesaurus(const std::string& out, const TThesaur& thesaurus) {
  // The error_code form reports trouble without throwing. An OUT that does not exist yet is
  // equivalent to nothing and passes, while another path or link to the same file is caught, which
  // comparing names would miss.
  std::error_code error;
  if (fs::equivalent(out, thesaurus.FileName(), error) && !error)
    return Refuse(out + ": OUT would be FILE itself");
  // Callers return any other value as their exit status, so 0 has to mean "go on".
  return 0;
}

int ExportHtmlCommand(const std::vector<std::string>& words, TConsolePrompter& prompter) {
  // These are the options that take a value: those shared by the reports, then the four that
  // belong to this command alone.
  std::vector<std::string> valued = ReportOptionNames(kFormatOptions);
  valued.insert(valued.end(), {"pathname", "split", "use-target-list", "create-target-list"});
  const TArgs args(words, WithWordListOptions(valued));
  if (const int status = LineStatus(args, 2, 2, "export html", kHtmlUsage.c_str())) return status;
  const std::string& dir = args.Positional()[1];
  // The default "0" goes through the same parser as a typed number, so an empty result can only
  // come from a bad --split.
  const std::optional<long> split =
      ParseNumber(args.Value("split", "0"), 0, TPrintOptions::kMaxSplit);
  if (!split) return UsageError("--split must be a number from 0 to 7");
  // The default name is taken from a fresh TPrintOptions, so it is not repeated here.
  const std::string pathname = args.Value("pathname", TPrintOptions().Pathname);
  if (pathname.empty()) return UsageError("--pathname must not be empty");
  TReportOptions report;
  // Reading the report options needs only the command line. Applying them needs the open
  // thesaurus, so that waits for the lambda.
  if (const int status = ReadReportOptions(args, report)) return status;
  std::error_code error;
  // A missing DIR also ends here, because is_directory is then false; the folder is not created.
  if (!fs::is_directory(dir, error)) return Refuse(dir + " is not a folder");

  return WithThesaurus(args.Positional()[0], args, prompter, TFileUse::Read, [&](TThesaur& th) {
    TPrintOptions options;
    if (const int status = ApplyReportOptions(th, report, options)) return status;
    // DIR "site" and NAME "out.htm" give "site/out.htm".
    options.Pathname = (fs::path(dir) / pathname).string();
    options.Split = static_cast<int>(*split);
    options.TargetList = args.Value("use-target-list");
    options.TargetList2 = args.Value("create-target-list");
    const THtmlResult result = ExportHtml(th, options, prompter);
    // Written and Complete are separate answers: the page to open can be printed even though the
    // command then ends with status 1.
    if (result.Written) std::cout << result.FileToOpen << '\n';
    return result.Complete && !th.ReadErrorReported() ? 0 : 1;
  });
}

int ExportJsCommand(const std::vector<std::string>& words, TConsolePrompter& prompter) {
  const TArgs args(words, WithWordListOptions({}));
  if (const int status = LineStatus(args, 2, 2, "export js", kJsUsage)) return status;
  const std::string& out = args.Positional()[1];
  return WithThesaurus(args.Positional()[0], args, prompter, TFileUse::Read, [&](TThesaur& th) {
    if (const int status = RefuseTheThesaurus(out, th)) return status;
    // The read error is asked about after the export, since it is the export's own reading that
    // can meet one.
    return ExportJavaScript(th, out, prompter) && !th.ReadErrorReported() ? 0 : 1;
  });
}

// The lines of the rules file `path` into `rules`; false, after saying why, when it is unreadable.
bool ReadRules(const std::string& path, std::vector<std::string>& rules) {
  // Exceptions from reading become a message and false here, so the caller handles one kind of
  // failure.
  try {
    TTextLines file(path);
    if (!file.Opened()) {
      Refuse("cannot read the rules file " + path);
      return false;
    }
    // The file replaces the rules the caller passed in; it does not add to them.
    rules.clear();
    // The line is only a view, so the loop copies each one into a string of its own before reading
    // the next.
    std::string_view line;
    size_t length = 0;
    while (file.Next(line, length)) rules.emplace_back(line);
    return true;
  } catch (const std::exception& error) {
    Refuse(error.what());
    return false;
  }
}

int ExportXmlCommand(const std::vector<std::string>& words, TConsolePrompter& prompter) {
  const TArgs args(words, WithWordListOptions({"dtd-url", "work-num", "display-title", "rules"}));
  if (const int status = LineStatus(args, 2, 2, "export xml", kXmlUsage)) return status;
  const std::string& out = args.Positional()[1];
  TXmlExportSettings settings;
  // The field's initial value serves as the fallback, so without --dtd-url it stays as it was.
  settings.DtdUrl = args.Value("dtd-url", settings.DtdUrl);
  // ReadRules has already said what went wrong, so only the status is left to return.
  if (args.Has("rules") && !ReadRules(args.Value("rules"), settings.Rules)) return 1;
  return WithThesaurus(args.Positional()[0], args, prompter, TFileUse::Read, [&](TThesaur& th) {
    if (const int status = RefuseTheThesaurus(out, th)) return status;
    // The name comes from the opened file, so these two defaults cannot be set earlier. Each
    // stands alone: giving --work-num leaves the title at the file's name.
    const std::string name = XmlWorkName(th.FileName());
    settings.WorkNum = args.Value("work-num", name);
    settings.DisplayTitle = args.Value("display-title", name);
    return ExportXml(th, settings, out, prompter) && !th.ReadErrorReported() ? 0 : 1;
  });
}

// The usage constants are the same ones given to LineStatus, so one edit changes both places.
// kHtmlUsage is built at run time and must stay defined above this table.
const TCommandGroup kExportCommands(
    36,
    {{"export html", kHtmlUsage,
      "writes the headings from KEY to KEY (A and Z by default) in the current report format as "
      "HTML pages NAME (out.htm) in the folder DIR, split on the first N (0 to 7) letters with a "
      "contents page; --use-target-list links to another export's entries, "
      "--create-target-list records this one's; prints the page to open first",
      ExportHtmlCommand},
     {"export js", kJsUsage,
      "writes the whole thesaurus to OUT as the JavaScript arrays mnemonics, terms and links",
      ExportJsCommand},
     {"export xml", kXmlUsage,
      "writes the terms A to Z to OUT as an XML vocabulary load file (UTF-8): --dtd-url "
      "(vocload.dtd), --work-num and --display-title (FILE's name) for its header, --rules a "
      "file of linktype conversions NUMBER:KIND, a line each (1:note 2:exclude 3:syn 4:parent "
      "5:child 6:relatedTerm 7:exclude 8:syn)",
      ExportXmlCommand}});

}  // namespace
}  // namespace ravo::cli
