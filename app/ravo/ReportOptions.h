// The options that choose what a report command shows: the range (--from, --to), the stored
// report format (--format) and the format options that change it for one run.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Commands.h"
#include "output/PrintOptions.h"
#include "thesaurus/Thesaurus.h"

namespace ravo::cli {

// The format options, each read as `format save` reads it.
inline const std::vector<std::string> kFormatOptions = {"levels", "excluders", "followed",
                                                        "rtf-subst", "html-subst"};

// The usage text of a report command's range and format options (without --html-subst, which
// only the HTML export takes).
inline constexpr const char* kRangeUsage = "[--from KEY] [--to KEY]";
inline constexpr const char* kReportUsage =
    "[--format NAME] [--from KEY] [--to KEY] [--levels N] [--excluders L,L..] [--followed L,L..] "
    "[--rtf-subst L]";

// The valued options of a report command: --format, --from, --to and those of `formatOptions`
// it takes (kFormatOptions, or all of them but "html-subst").
std::vector<std::string> ReportOptionNames(const std::vector<std::string>& formatOptions);

// The changes the format options ask for; linktypes stay text until the thesaurus is open, since
// they may be mnemonics.
struct TFormatChanges {
  std::optional<uint8_t> Levels;
  std::optional<std::string> Excluders;  // linktypes separated by commas; empty: none
  std::optional<std::string> Followed;
  std::optional<std::string> RtfSubst;
  std::optional<std::string> HtmlSubst;

  bool Any() const { return Levels || Excluders || Followed || RtfSubst || HtmlSubst; }
};

// Reads the format options of `args`: 0, or 2 after the usage error (--levels not 0 to 255).
int ReadFormatChanges(const TArgs& args, TFormatChanges& changes);

// Puts the changes into the thesaurus's current format (in memory: nothing is written): each
// linktype list replaces its set wholly, a linktype being a number 1 to 255 or a mnemonic (0 in a
// list is refused, since it would end the stored list). 0, or 1 after saying why.
int ApplyFormatChanges(TThesaur& thesaurus, const TFormatChanges& changes);

// What the options of a report command line ask for.
struct TReportOptions {
  std::optional<std::string> Format;  // a stored format to make current, as stored bytes
  std::optional<std::string> From;    // upper-cased as the print options window does
  std::optional<std::string> To;
  TFormatChanges Changes;
};

// Reads --format, --from, --to and the format options of `args` before the thesaurus opens: 0,
// or 2 after the usage error.
int ReadReportOptions(const TArgs& args, TReportOptions& report);

// Sets up a run on the open thesaurus: From and To into `options` where given (an omitted one
// keeps the value `options` has); --format makes that stored format current as "OK" of the print
// options does ("no report format NAME", status 1, when none of that name is stored); then the
// format options change the current format for this run only. 0, or 1 after saying why.
int ApplyReportOptions(TThesaur& thesaurus, const TReportOptions& report, TPrintOptions& options);

}  // namespace ravo::cli
