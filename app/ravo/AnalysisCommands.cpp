// The text analysis commands: explosion, standardization, suggestion, references, enrichment and
// spell checking. The text commands read the clipboard text from standard input.
#include <cstdio>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ThesaurusCli.h"
#include "analysis/AnalysisText.h"
#include "analysis/ClipboardReferences.h"
#include "analysis/Explosion.h"
#include "analysis/HunspellSpeller.h"
#include "analysis/SpellCheck.h"
#include "analysis/Standardize.h"
#include "analysis/ThresholdPrompts.h"
#include "platform/Clock.h"
#include "platform/Utf8.h"

namespace ravo::cli {
namespace {

// Runs the text analysis commands against one thesaurus and prints their results on standard
// output. A command splits its words into TArgs, has LineStatus check them, converts its options
// and only then enters WithThesaurus, whose callback does the work and gives the exit status.
// Standardize, suggest, references and enrich go through OnClipboardText and differ in the
// transform they pass. Explode and enrich set thresholds on a TExplosion before the file is
// opened, and the callback works on that same object. Spell checking uses a dialog and a prompter
// that answer without asking.
constexpr const char* kExplodeUsage =
    "FILE TERM... [--threshold N] [--heading [--selective N]] [--show ranked|added|links] "
    "[--stoplist PATH] [--suffixes PATH]";
constexpr const char* kTextUsage = "FILE [--threshold N] [--stoplist PATH] [--suffixes PATH]";
constexpr const char* kReferencesUsage = "FILE [--stoplist PATH] [--suffixes PATH]";
constexpr const char* kEnrichUsage =
    "FILE [--threshold N] [--propagation N] [--stoplist PATH] [--suffixes PATH]";
constexpr const char* kSpellUsage =
    "FILE --headings|--notes [--dictionary BASE] [--change WORD=NEW]... [--cancel-at WORD] "
    "[--stoplist PATH] [--suffixes PATH]";

// Standard input as clipboard text in cp1252; nothing, after saying why, when it holds a zero
// byte (the clipboard text would end there, silently dropping the rest).
std::optional<std::string> ReadClipboardText() {
  std::cin >> std::noskipws;
  // The extra parentheses round the first iterator keep this from being parsed as a function
  // declaration. The stream is read to its end, line ends included.
  const std::string input((std::istreambuf_iterator<char>(std::cin)),
                          std::istreambuf_iterator<char>());
  if (input.find('\0') != std::string::npos) {
    Refuse("standard input holds a zero byte");
    return std::nullopt;
  }
  // A character that cp1252 lacks makes this throw EUnstorableText, which leaves the command
  // before FILE is opened.
  return FromConsole(input);
}

void WriteText(const std::string& text) {
  // ToConsole would escape the tabs and line ends that belong to the text, so the plain conversion
  // is used.
  std::cout << Cp1252ToUtf8(text);
}

// The value of --NAME taken as a threshold prompt takes it; `fallback` when absent. Nothing, after
// the conversion error, for text that is not an integer.
std::optional<int> ThresholdOption(const TArgs& args, const std::string& name, int fallback) {
  // The fallback is returned as it stands, without going through the threshold conversion.
  if (!args.Has(name)) return fallback;
  const std::string text = args.Value(name);
  const std::optional<int> value = ApplyThresholdText(text, fallback);
  if (!value) Refuse(NotAnIntegerMessage(text));
  return value;
}

int Explode(const std::vector<std::string>& words, TConsolePrompter& prompter) {
  const TArgs args(words, WithWordListOptions({"threshold", "selective", "show"}), {"heading"});
  // A status of 0 lets the command go on. At least two positionals are demanded, FILE and one
  // TERM, which is what makes Positional()[0] and terms[0] valid below.
  if (const int status = LineStatus(args, 2, SIZE_MAX, "explode", kExplodeUsage)) return status;
  const std::string show = args.Value("show", "ranked");
  if (show != "ranked" && show != "added" && show != "links")
    return UsageError("--show is ranked, added or links");
  // The node count is passed only to the heading explosion, so without --heading the option is
  // refused rather than silently ignored.
  if (args.Has("selective") && !args.Has("heading"))
    return UsageError("--selective goes with --heading");
  std::optional<int> selective;
  if (args.Has("selective")) {
    const std::optional<long> nodes = ParseNumber(args.Value("selective"), 1, 32767);
    if (!nodes) return UsageError("--selective takes a node count from 1 to 32767");
    selective = static_cast<int>(*nodes);
  }
  TExplosion explosion(prompter, SystemClock());
  // The explosion's own initial threshold serves as the default, so the number is not repeated
  // here. The result has to be stored before the callback runs either explosion.
  const std::optional<int> threshold =
      ThresholdOption(args, "threshold", explosion.ExplosionThreshold);
  if (!threshold) return 1;
  explosion.ExplosionThreshold = *threshold;
  const std::vector<std::string> terms(args.Positional().begin() + 1, args.Positional().end());
  return WithThesaurus(args.Positional()[0], args, prompter, TFileUse::Read, [&](TThesaur& th) {
    if (args.Has("heading")) {
      // Only the first TERM is used with --heading. A failed explosion ends with status 1 and
      // prints no rows.
      if (!explosion.ExplodeHeadingForGraphic(th, TypedTerm(terms[0]), selective)) return 1;
    } else {
      std::vector<std::string> items;
      for (const std::string& term : terms) items.push_back(FromConsole(term));
      explosion.ExplodeClipboard(th, items);
    }
    if (show == "ranked") {
      for (std::size_t i = 0; i < explosion.RankedCount(); ++i)
        PrintLine({std::to_string(explosion.Ranked(i).Pair.First), explosion.Ranked(i).Term});
    } else if (show == "added") {
      // Pair.Second is the node and Pair.First its weight, so Second is printed first to give
      // node, weight, term.
      for (const TActivation& entry : explosion.ActivationList())
        PrintLine(
            {std::to_string(entry.Pair.Second), std::to_string(entry.Pair.First), entry.Term});
    } else {
      for (const TActivationLink& link : explosion.LinkList())
        PrintLine({std::to_string(link.Source), std::to_string(link.Target),
                   std::to_string(link.Linktype)});
    }
    return 0;
  });
}

// A command over the clipboard text: reads it, opens FILE read-only, writes what `transform`
// makes of it.
template <typename Transform>
int OnClipboardText(const TArgs& args, TConsolePrompter& prompter, Transform transform) {
  // Reading comes before opening, so refused text ends the command with status 1 and FILE is not
  // touched.
  const std::optional<std::string> text = ReadClipboardText();
  if (!text) return 1;
  return WithThesaurus(args.Positional()[0], args, prompter, TFileUse::Read, [&](TThesaur& th) {
    // The whole result is built before any of it is written, so a transform that throws gets
    // nothing written here.
    WriteText(transform(th, *text));
    return 0;
  });
}

// Both commands take the same line, so one body serves them; the name goes to LineStatus and also
// picks the transform.
int StandardizeOrSuggest(const std::vector<std::string>& words, TConsolePrompter& prompter,
                         const char* name) {
  const TArgs args(words, WithWordListOptions({"threshold"}));
  if (const int status = LineStatus(args, 1, 1, name, kTextUsage)) return status;
  const std::optional<int> threshold =
      ThresholdOption(args, "threshold", kDefaultStandardizationThreshold);
  if (!threshold) return 1;
  // Converting to std::string compares the characters; comparing two char pointers would compare
  // addresses.
  const bool suggest = std::string(name) == "suggest";
  return OnClipboardText(args, prompter, [&](TThesaur& th, const std::string& text) {
    return suggest ? SuggestTerms(th, text, *threshold, prompter)
                   : StandardizeText(th, text, *threshold);
  });
}

// TCommandFn has no parameter for the command's name, so the table needs a separate function for
// each name; this one and Suggest supply it to the shared body.
int Standardize(const std::vector<std::string>& words, TConsolePrompter& prompter) {
  return StandardizeOrSuggest(words, prompter, "standardize");
}

int Suggest(const std::vector<std::string>& words, TConsolePrompter& prompter) {
  return StandardizeOrSuggest(words, prompter, "suggest");
}

int References(const std::vector<std::string>& words, TConsolePrompter& prompter) {
  const TArgs args(words, WithWordListOptions({}));
  if (const int status = LineStatus(args, 1, 1, "references", kReferencesUsage)) return status;
  return OnClipboardText(args, prompter, [](TThesaur& th, const std::string& text) {
    return ClipboardReferences(th, text);
  });
}

// The explosion object lives in this function and carries both thresholds into
// EnrichWeightedStems. A threshold that is not an integer is refused before standard input is
// read.
int Enrich(const std::vector<std::string>& words, TConsolePrompter& prompter) {
  const TArgs args(words, WithWordListOptions({"threshold", "propagation"}));
  if (const int status = LineStatus(args, 1, 1, "enrich", kEnrichUsage)) return status;
  TExplosion explosion(prompter, SystemClock());
  const std::optional<int> threshold =
      ThresholdOption(args, "threshold", explosion.ExplosionThreshold);
  if (!threshold) return 1;
  explosion.ExplosionThreshold = *threshold;
  // Without the option the explosion keeps its own propagation threshold. The value is parsed as a
  // plain integer, not through ApplyThresholdText as --threshold is.
  if (args.Has("propagation")) {
    const std::optional<int> propagation = ParseInteger(args.Value("propagation"));
    if (!propagation) return Refuse(NotAnIntegerMessage(args.Value("propagation")));
    explosion.PropagationThreshold = *propagation;
  }
  return OnClipboardText(args, prompter, [&](TThesaur& th, const std::string& text) {
    return EnrichWeightedStems(explosion, th, text);
  });
}

// The misspelt-word dialog answered from the command line: Change for the words of --change,
// Cancel at --cancel-at, Ignore otherwise; each answer is printed as it is given.
class TOptionDialog : public TMisspeltDialog {
 public:
  TOptionDialog(std::map<std::string, std::string> changes, std::optional<std::string> cancelAt)
      : changes_(std::move(changes)), cancelAt_(std::move(cancelAt)) {}

  TMisspeltAnswer Ask(const std::string& text, std::size_t start, std::size_t length,
                      const std::vector<std::string>&) override {
    // The word is cut out by byte position and compared byte for byte with the option words, so
    // letter case counts. The option words were converted by FromConsole to make that comparison
    // valid.
    const std::string word = text.substr(start, length);
    // A default-constructed answer stands for Ignore, which is why the last branch only prints.
    TMisspeltAnswer answer;
    // Cancel is tested first: a word named by both --cancel-at and --change cancels the check
    // instead of being changed.
    if (cancelAt_ && *cancelAt_ == word) {
      answer.Kind = TMisspeltAnswer::TKind::Cancel;
      PrintLine({text, word, "cancel"});
    } else if (const auto change = changes_.find(word); change != changes_.end()) {
      answer = {TMisspeltAnswer::TKind::Change, change->second};
      PrintLine({text, word, "change " + change->second});
    } else {
      PrintLine({text, word, "ignore"});
    }
    return answer;
  }

 private:
  std::map<std::string, std::string> changes_;
  std::optional<std::string> cancelAt_;
};

// The console prompter, but the run's closing information goes to standard output with its CRs
// as line ends, since it is the command's result.
class TSpellPrompter : public TConsolePrompter {
 public:
  // Information is printed and answered OK without asking; other kinds go to the console prompter
  // unchanged.
  TMsgAnswer Message(TMsgKind kind, const std::string& caption, const std::string& text,
                     TMsgButtons buttons) override {
    if (kind != TMsgKind::Information)
      return TConsolePrompter::Message(kind, caption, text, buttons);
    std::string lines = text;
    for (char& c : lines)
      if (c == '\r') c = '\n';
    // ToConsole would turn the new line ends into \x0a escapes and run the counts together on one
    // line.
    std::cout << Cp1252ToUtf8(lines) << '\n';
    return TMsgAnswer::OK;
  }
};

int SpellCheck(const std::vector<std::string>& words, TConsolePrompter& prompter) {
  const TArgs args(words, WithWordListOptions({"dictionary", "change", "cancel-at"}),
                   {"headings", "notes"});
  if (const int status = LineStatus(args, 1, 1, "spellcheck", kSpellUsage)) return status;
  // The two are equal when both flags or neither were given; exactly one is required.
  if (args.Has("headings") == args.Has("notes"))
    return UsageError(std::string("usage: ravo spellcheck ") + kSpellUsage);
  std::map<std::string, std::string> changes;
  for (const std::string& change : args.Values("change")) {
    // The first equals sign splits, so teh=a=b changes teh to a=b, and teh= changes it to empty
    // text. When a WORD is given twice, the last NEW replaces the earlier one.
    const std::size_t equals = change.find('=');
    if (equals == std::string::npos) return UsageError("--change takes WORD=NEW: " + change);
    changes[FromConsole(change.substr(0, equals))] = FromConsole(change.substr(equals + 1));
  }
  std::optional<std::string> cancelAt;
  if (args.Has("cancel-at")) cancelAt = FromConsole(args.Value("cancel-at"));

  const std::optional<std::string> dictionary = FindDictionary(args.Value("dictionary"));
  // A dictionary that is not found and one that does not load both end as a null engine, so the
  // one test below covers them, before FILE is opened.
  std::unique_ptr<TSpellEngine> engine = dictionary ? LoadHunspellEngine(*dictionary) : nullptr;
  if (!engine) {
    prompter.Message(TMsgKind::Warning, "", kSpellerNotCreated, TMsgButtons::OK);
    return 1;
  }
  // The dialog is declared before the speller that is given it, so it is destroyed after the
  // speller. The map and the cancel word are moved from here and must not be read later.
  TOptionDialog dialog(std::move(changes), std::move(cancelAt));
  TSpeller speller(std::move(engine), dialog);
  TSpellPrompter spellPrompter;
  // FILE is opened for writing even when no --change is given. WithThesaurus gets the ordinary
  // prompter; only the check itself reports through spellPrompter.
  return WithThesaurus(args.Positional()[0], args, prompter, TFileUse::Write, [&](TThesaur& th) {
    if (args.Has("headings")) {
      std::string headTerm;
      CheckHeadings(th, speller, spellPrompter, headTerm);
    } else {
      CheckNotes(th, speller, spellPrompter);
    }
    return 0;
  });
}

// Constructing this object registers the commands, so nothing has to refer to it by name. The 60
// places the group after the convert and ASCII groups (25 and 26) and before check (65).
const TCommandGroup kAnalysisCommands(
    60,
    {{"explode", kExplodeUsage,
      "explodes the TERMs as the term clipboard's items (or, with --heading, the first TERM as "
      "the graphic of a term seeds it, to N nodes with --selective) and prints the ranked rows "
      "(weight, term), the activation list (node, weight, term) or the links passed (source, "
      "target, link type)",
      Explode},
     {"standardize", kTextUsage,
      "rewrites the text on standard input, replacing each term with standardizing links by "
      "their targets (link weight at least N, 95 by default)",
      Standardize},
     {"suggest", kTextUsage,
      "tallies the terms found in the text on standard input: term, tab, count, one a line",
      Suggest},
     {"references", kReferencesUsage,
      "for each line on standard input that is a term, prints its references as the linked "
      "terms' entries show them: linked term, reciprocal mnemonic, term",
      References},
     {"enrich", kEnrichUsage,
      "explodes the weight-tab-stem lines on standard input (explosion threshold N, propagation "
      "threshold 25 by default) and prints them with the stems of the terms reached",
      Enrich},
     {"spellcheck", kSpellUsage,
      "spell checks every heading or every note of FILE with the Hunspell dictionary BASE (the "
      "user's language, else en_US); prints each doubtful word (text, word, answer) and the "
      "closing counts",
      SpellCheck}});

}  // namespace
}  // namespace ravo::cli
