// The options that choose what a report command shows.
#include "ReportOptions.h"

#include <algorithm>

#include "ConsoleText.h"
#include "ThesaurusCli.h"
#include "output/ReportFormats.h"
#include "platform/CodePage1252.h"

namespace ravo::cli {
namespace {

// Linktypes separated by commas into `list`, replacing it; an empty text is an empty list. False
// after saying why.
bool ParseLinktypeList(const TThesaur& thesaurus, const std::string& text, TSortedIntList& list) {
  // Starting from a new list is what makes the option replace the stored linktypes instead of
  // adding to them.
  list = TSortedIntList(10, 10);
  for (size_t start = 0; start < text.size();) {
    // Without a further comma, find gives npos and min turns it into the text's length. For "3,12"
    // the pieces are 0 to 1 and 2 to 4; start then becomes 5 and ends the loop.
    const size_t comma = std::min(text.find(',', start), text.size());
    const std::optional<int16_t> linktype =
        ParseLinktype(thesaurus, text.substr(start, comma - start));
    if (!linktype) return false;
    // A list names linktypes to act on, and 0 is none.
    if (*linktype == 0) {
      Refuse("Zero always means \"no link\".");
      return false;
    }
    list.Add(*linktype);
    start = comma + 1;
  }
  return true;
}

// Keeps an option that was not given apart from one given as empty, which for a list means
// clearing it.
std::optional<std::string> Given(const TArgs& args, const std::string& option) {
  if (!args.Has(option)) return std::nullopt;
  return args.Value(option);
}

// Conversion comes first because the upper-casing works on code page 1252 bytes, not on console
// text.
std::optional<std::string> GivenKey(const TArgs& args, const std::string& option) {
  if (!args.Has(option)) return std::nullopt;
  return UpperCase1252(FromConsole(args.Value(option)));
}

}  // namespace

std::vector<std::string> ReportOptionNames(const std::vector<std::string>& formatOptions) {
  std::vector<std::string> names = {"format", "from", "to"};
  names.insert(names.end(), formatOptions.begin(), formatOptions.end());
  return names;
}

// Stores the texts unparsed, since linktypes may be mnemonics that only an open thesaurus can
// resolve; the level count needs none and is checked here.
int ReadFormatChanges(const TArgs& args, TFormatChanges& changes) {
  if (args.Has("levels")) {
    const std::optional<long> levels = ParseNumber(args.Value("levels"), 0, 255);
    if (!levels) return UsageError("--levels must be a number from 0 to 255");
    changes.Levels = static_cast<uint8_t>(*levels);
  }
  changes.Excluders = Given(args, "excluders");
  changes.Followed = Given(args, "followed");
  changes.RtfSubst = Given(args, "rtf-subst");
  changes.HtmlSubst = Given(args, "html-subst");
  return 0;
}

// Works on the thesaurus object directly and stops at the first bad linktype, leaving the changes
// made before it in place.
int ApplyFormatChanges(TThesaur& thesaurus, const TFormatChanges& changes) {
  if (changes.Levels) thesaurus.Levels = *changes.Levels;
  for (const auto& [text, list] : {std::pair{&changes.Excluders, &thesaurus.Excluders},
                                   std::pair{&changes.Followed, &thesaurus.Followed}})
    if (*text && !ParseLinktypeList(thesaurus, **text, *list)) return 1;
  // Zero is not refused for these two fields, unlike in the lists above.
  for (const auto& [text, field] : {std::pair{&changes.RtfSubst, &thesaurus.RtfSubst},
                                    std::pair{&changes.HtmlSubst, &thesaurus.HtmlSubst}}) {
    if (!*text) continue;
    const std::optional<int16_t> linktype = ParseLinktype(thesaurus, **text);
    if (!linktype) return 1;
    *field = *linktype;
  }
  return 0;
}

int ReadReportOptions(const TArgs& args, TReportOptions& report) {
  if (args.Has("format")) report.Format = FromConsole(args.Value("format"));
  report.From = GivenKey(args, "from");
  report.To = GivenKey(args, "to");
  return ReadFormatChanges(args, report.Changes);
}

int ApplyReportOptions(TThesaur& thesaurus, const TReportOptions& report, TPrintOptions& options) {
  // An end that was not given keeps the caller's value, which is how display and summary get
  // different defaults.
  if (report.From) options.From = *report.From;
  if (report.To) options.To = *report.To;
  if (report.Format) {
    // Tested first so that an unknown name is reported and not loaded.
    if (!IsReportFormatStored(thesaurus, *report.Format))
      return Refuse("no report format " + ToConsole(*report.Format));
    thesaurus.LoadReportFormat(*report.Format);
  }
  // Comes after loading the format, because the single options are meant to alter the format just
  // made current.
  return ApplyFormatChanges(thesaurus, report.Changes);
}

}  // namespace ravo::cli
