// The `ravo convert` and `ravo import` commands: TGM and delimited text into new thesauri, tagged
// and tabbed text into a thesaurus.
#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

#include "ConversionLine.h"
#include "LinktypeAnswers.h"
#include "ThesaurusCli.h"
#include "output/DelimitedConversion.h"
#include "output/TabbedImport.h"
#include "output/TaggedImport.h"
#include "output/TgmConversion.h"

namespace ravo::cli {

// Turns foreign text files into thesauri, or adds them to one. The convert commands share
// ConversionLine, refuse an input that is already a thesaurus, load the word lists and let Report
// print the outcome. The import commands take an existing FILE, settle their linktype answers
// first and then work inside WithThesaurus. In both kinds the options are checked before the
// conversion or import starts.
bool EndsWithThe(const std::string& path) {
  // Without this test a shorter path would make the subtraction below wrap round and substr throw.
  if (path.size() < 4) return false;
  std::string end = path.substr(path.size() - 4);
  for (char& c : end)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return end == ".the";
}

int ConversionLine(const TArgs& args, TConsolePrompter& prompter, const std::string& name,
                   const char* usage) {
  if (const int status = LineStatus(args, 1, 1, name, usage)) return status;
  // Both flags together would leave the answer to the replacement question undecided, so this is a
  // usage error.
  if (args.Has("yes") && args.Has("no"))
    return UsageError("ravo " + name + ": --yes and --no exclude each other");
  // With neither flag no answer is preset and the prompter is left as it was. With --no,
  // Has("yes") is false, so the preset answer is no.
  if (args.Has("yes") || args.Has("no")) prompter.SetPresetAnswer(args.Has("yes"));
  return 0;
}

int RefuseTheInput(const std::string& input) {
  return Refuse(ToConsole(input) + " is a thesaurus file; it would be converted into itself");
}

namespace {

constexpr const char* kTgmUsage = "IN [--yes | --no]";
constexpr const char* kDelimitedUsage = "IN [--delimiter C] [--settings THE] [--yes | --no]";
constexpr const char* kTaggedUsage =
    "FILE IN [--column K] [--single-spaced] [--linktype-for TAG=N]...";
constexpr const char* kTabbedUsage = "FILE IN [--linktype-for MNEMONIC=N]...";

int Report(const TConversionResult& result) {
  // Nothing is printed here for a conversion that was not made; the status 1 is its only trace in
  // this function.
  if (!result.Made) return 1;
  std::cout << ToConsole(result.NewPath) << '\n'
            << "keys " << result.Keys << ", links " << result.Links << ", discarded "
            << result.Discarded << '\n';
  return 0;
}

// The path is tested before the word lists are loaded and before anything is converted. The new
// thesaurus comes from the conversion itself, so WithThesaurus is not used.
int ConvertTgm(const std::vector<std::string>& words, TConsolePrompter& prompter) {
  const TArgs args(words, {}, {"yes", "no"});
  if (const int status = ConversionLine(args, prompter, "convert tgm", kTgmUsage)) return status;
  // This refers to a string inside args, which lives until the function returns.
  const std::string& input = args.Positional()[0];
  if (EndsWithThe(input)) return RefuseTheInput(input);
  TAncillaryLists lists;
  if (!LoadWordLists(args, lists)) return 1;
  TSilentConversionReport report;
  return Report(ConvertTgmFile(input, prompter, report, lists));
}

int ConvertDelimited(const std::vector<std::string>& words, TConsolePrompter& prompter) {
  const TArgs args(words, {"delimiter", "settings"}, {"yes", "no"});
  if (const int status = ConversionLine(args, prompter, "convert delimited", kDelimitedUsage))
    return status;
  const std::string& input = args.Positional()[0];
  if (EndsWithThe(input)) return RefuseTheInput(input);
  TAncillaryLists lists;
  if (!LoadWordLists(args, lists)) return 1;
  // The exclamation mark applies only when the option is absent. An option given with an empty
  // value reaches the function as empty text, which stands for a tab.
  const char delimiter = FieldDelimiterFromAnswer(FromConsole(args.Value("delimiter", "!")));
  TSilentConversionReport report;
  // Without --settings the path passed on is empty.
  return Report(
      ConvertDelimitedFile(input, delimiter, args.Value("settings"), prompter, report, lists));
}

int ImportTagged(const std::vector<std::string>& words, TConsolePrompter& prompter) {
  const TArgs args(words, {"column", "linktype-for"}, {"single-spaced"});
  if (const int status = LineStatus(args, 2, 2, "import tagged", kTaggedUsage)) return status;
  // The flag is inverted: the second member is true unless --single-spaced is given. The 10 is the
  // default column.
  TTaggedTextOptions options{args.Positional()[1], !args.Has("single-spaced"), 10};
  if (args.Has("column")) {
    // The range is checked on the parsed number before the cast, so the value always fits an int.
    // 1 and 256 are refused, 2 and 255 accepted.
    const auto column = ParseNumber(args.Value("column"), 2, 255);
    if (!column) return UsageError("--column must be a number from 2 to 255");
    options.Column = static_cast<int>(*column);
  }
  TLinktypeAnswers answers("linktype-for");
  // A malformed answer ends the command with status 2 before FILE is opened for writing.
  if (!answers.Parse(args)) return 2;
  return WithThesaurus(args.Positional()[0], args, prompter, TFileUse::Write, [&](TThesaur& th) {
    // The routine's success becomes the callback's status: 0 when it succeeds and 1 when it does
    // not.
    return ImportTaggedText(th, options, prompter, answers.Asker(), nullptr) ? 0 : 1;
  });
}

int ImportTabbed(const std::vector<std::string>& words, TConsolePrompter& prompter) {
  const TArgs args(words, {"linktype-for"});
  if (const int status = LineStatus(args, 2, 2, "import tabbed", kTabbedUsage)) return status;
  TLinktypeAnswers answers("linktype-for");
  if (!answers.Parse(args)) return 2;
  // The input is the second positional; the first is the thesaurus that receives the hierarchy.
  const std::string input = args.Positional()[1];
  // The answers object is declared outside the callback, so it outlives the import that puts its
  // questions through Asker().
  return WithThesaurus(args.Positional()[0], args, prompter, TFileUse::Write, [&](TThesaur& th) {
    return ImportTabbedText(th, input, prompter, answers.Asker()) ? 0 : 1;
  });
}

// The order 25 lists these commands just ahead of the ASCII group, which has 26.
const TCommandGroup kConvertCommands(
    25,
    {{"convert tgm", kTgmUsage,
      "converts the TGM text file IN (headings in ascending order, tagged references, entries "
      "separated by three blank lines) into a new thesaurus beside it; prints its path and "
      "`keys K, links L, discarded D`; --yes / --no answers whether an existing one is replaced",
      ConvertTgm},
     {"convert delimited", kDelimitedUsage,
      "converts IN, one HEADING!MNEMONIC!TARGET a line in ascending order of headings, into a "
      "new thesaurus beside it; --delimiter gives the field delimiter (empty: tab), --settings "
      "the thesaurus whose settings and linktypes it takes; prints as `convert tgm` does",
      ConvertDelimited},
     {"import tagged", kTaggedUsage,
      "adds the headings and tagged references of IN to FILE, with reciprocal links; "
      "references start after column K (default 10); --single-spaced: every blank line ends an "
      "entry; --linktype-for gives the linktype of a tag FILE does not know, recorded as its "
      "mnemonic",
      ImportTagged},
     {"import tabbed", kTabbedUsage,
      "adds the tab-indented hierarchy of IN to FILE, with reciprocal links; --linktype-for "
      "gives the linktype of a mnemonic FILE does not know",
      ImportTabbed}});

}  // namespace
}  // namespace ravo::cli
