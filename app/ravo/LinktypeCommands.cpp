// The linktype commands: one linktype's settings, the table, keyword settings, incompatible pairs.
#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "ThesaurusCli.h"
#include "ThesaurusCommands.h"
#include "thesaurus/LinkRefusal.h"

namespace ravo::cli {
namespace {

// Reads and changes the linktype settings of a thesaurus file. Each command checks what it can of
// its line first and then works on the thesaurus inside a function passed to WithThesaurus, asking
// for write use only when the line changes something. Linktypes given on the line go through
// ParseLinktype with the open thesaurus, so they can be resolved only at that second stage. A
// handler's result is the exit status: 0 for success, anything else for a usage error or a
// refusal.
constexpr const char* kLinktypeUsage =
    "FILE L [--mnemonic M] [--reciprocal R] [--compound-reciprocal X] [--weight W] "
    "[--arrow-style S]";
constexpr const char* kLinktypesUsage = "FILE";
constexpr const char* kKeywordUsage = "FILE [L] [--suffix C] [--plurals on|off]";
constexpr const char* kIncompatibleUsage = "FILE [add A B | delete A B]";

const std::vector<std::string> kLinktypeOptions = {"mnemonic", "reciprocal", "compound-reciprocal",
                                                   "weight", "arrow-style"};

// Applied after the conversion by FromConsole, so it counts the thesaurus's bytes and not the
// console's; a longer mnemonic is cut without a message.
constexpr size_t kMaxMnemonicLength = 255;
// The usage error for --arrow-style spells this limit out as text, so the two must change
// together.
constexpr int kLastArrowStyle = 7;

// One line of the linktype table: number, mnemonic, reciprocal, compound reciprocal, weight and
// arrow style, separated by tabs.
void PrintLinktype(const TThesaur& thesaurus, int16_t linktype) {
  // The first field is the number itself, so a linktype without a mnemonic can still be told apart
  // in the output.
  PrintLine({std::to_string(linktype), thesaurus.GetMnemonic(linktype),
             std::to_string(thesaurus.Reciprocal(linktype)),
             std::to_string(thesaurus.CompoundReciprocal(linktype)),
             std::to_string(thesaurus.Weight(linktype)),
             std::to_string(thesaurus.ArrowStyle(linktype))});
}

// The linktype dialog's fields that the command line sets; an empty optional leaves one as it is.
struct TLinktypeChanges {
  // An empty string held here is still a change: the option was given with an empty value, which
  // differs from not being given.
  std::optional<std::string> Mnemonic;
  std::optional<int16_t> Reciprocal;
  std::optional<int16_t> CompoundReciprocal;
  std::optional<int16_t> Weight;
  std::optional<int16_t> ArrowStyle;
};

// Reads the options that need no thesaurus; 0, or the status of the usage error printed.
int ParseFixedOptions(const TArgs& args, TLinktypeChanges& changes) {
  if (args.Has("weight")) {
    // The bounds are those of int16_t, which makes the narrowing cast below lossless.
    const auto weight = ParseNumber(args.Value("weight"), INT16_MIN, INT16_MAX);
    if (!weight) return UsageError("--weight must be a number from -32768 to 32767");
    changes.Weight = static_cast<int16_t>(*weight);
  }
  if (args.Has("arrow-style")) {
    const auto style = ParseNumber(args.Value("arrow-style"), 0, kLastArrowStyle);
    if (!style) return UsageError("--arrow-style must be a number from 0 to 7");
    changes.ArrowStyle = static_cast<int16_t>(*style);
  }
  if (args.Has("mnemonic"))
    changes.Mnemonic = FromConsole(args.Value("mnemonic")).substr(0, kMaxMnemonicLength);
  return 0;
}

// Reads the options whose values may be mnemonics; false after saying why.
bool ParseLinktypeOptions(const TThesaur& thesaurus, const TArgs& args, TLinktypeChanges& changes) {
  // Each option name is paired with the address of its field, so one loop fills both. A failure on
  // the second option leaves the first field filled, which does no harm because the caller then
  // returns without applying anything.
  for (const auto& [option, field] :
       {std::pair{"reciprocal", &changes.Reciprocal},
        std::pair{"compound-reciprocal", &changes.CompoundReciprocal}}) {
    // An option that was not given leaves its optional empty, and ApplyChanges then skips that
    // setting.
    if (!args.Has(option)) continue;
    *field = ParseLinktype(thesaurus, args.Value(option));
    // ParseLinktype has already told the user what was wrong, so only the failure is passed on.
    if (!*field) return false;
  }
  return true;
}

// Sets what `changes` holds in the order of the linktype dialog's OK: arrow style, compound
// reciprocal, reciprocal, weight, mnemonic. The model ignores a compound reciprocal that has a
// reciprocal of its own and a reciprocal for a linktype that is a compound reciprocal; here
// either is refused, so that a script learns that the setting did not take.
int ApplyChanges(TThesaur& thesaurus, int16_t linktype, const TLinktypeChanges& changes) {
  // Each setting is made only if its optional holds a value. The first refusal returns at once, so
  // the settings that come after it in this order are not made.
  if (changes.ArrowStyle) thesaurus.SetArrowStyle(linktype, *changes.ArrowStyle);
  if (const auto compound = changes.CompoundReciprocal) {
    // The setter reports nothing back, so success is found by reading the value again: if 12 was
    // asked for and the linktype still shows another number, the model ignored the request. Asking
    // for the number already stored passes this test too.
    thesaurus.SetCompoundReciprocal(linktype, *compound);
    if (thesaurus.CompoundReciprocal(linktype) != *compound)
      return Refuse("Linktype " + std::to_string(*compound) +
                    " has a reciprocal and cannot be a compound reciprocal");
  }
  // The condition is true only when SetReciprocal returns a refusal; that value is then turned
  // into the message. This must follow the compound reciprocal, since each of the two settings can
  // stand in the way of the other.
  if (const auto reciprocal = changes.Reciprocal)
    if (const TReciprocalRefusal refusal = thesaurus.SetReciprocal(linktype, *reciprocal))
      return Refuse(ReciprocalRefusal(refusal));
  if (changes.Weight) thesaurus.SetWeight(linktype, *changes.Weight);
  if (changes.Mnemonic) thesaurus.SetMnemonic(linktype, *changes.Mnemonic);
  return 0;
}

// Prints one linktype or changes it, depending on whether any of the setting options is present.
// The options that need no thesaurus are read before the file is opened, so a bad weight or arrow
// style ends the command without touching it.
int Linktype(const std::vector<std::string>& words, TConsolePrompter& prompter) {
  const TArgs args(words, WithWordListOptions(kLinktypeOptions));
  if (const int status = LineStatus(args, 2, 2, "linktype", kLinktypeUsage)) return status;
  TLinktypeChanges changes;
  if (const int status = ParseFixedOptions(args, changes)) return status;
  // The same option list serves the parser and this test, so an option added to kLinktypeOptions
  // also makes the command ask for write use. Word list options are not in it and do not count as
  // a change.
  const bool changing =
      std::any_of(kLinktypeOptions.begin(), kLinktypeOptions.end(),
                  [&args](const std::string& option) { return args.Has(option); });
  return WithThesaurus(args.Positional()[0], args, prompter,
                       changing ? TFileUse::Write : TFileUse::Read, [&](TThesaur& thesaurus) {
                         const std::optional<int16_t> linktype =
                             ParseLinktype(thesaurus, args.Positional()[1]);
                         if (!linktype) return 1;
                         // Number 0 stands for the absence of a link, so it has no settings to
                         // print or change.
                         if (*linktype == 0) return Refuse("Zero always means \"no link\".");
                         if (!changing) {
                           PrintLinktype(thesaurus, *linktype);
                           return 0;
                         }
                         // Both reciprocals are resolved before ApplyChanges runs, so an unknown
                         // mnemonic in either one stops the command while the linktype is still
                         // unchanged.
                         if (!ParseLinktypeOptions(thesaurus, args, changes)) return 1;
                         return ApplyChanges(thesaurus, *linktype, changes);
                       });
}

// Gathers the linktype numbers from four separate lists of settings into one set, which removes
// duplicates and sorts them, and prints a table line for each.
int Linktypes(const std::vector<std::string>& words, TConsolePrompter& prompter) {
  const TArgs args(words, WithWordListOptions({}));
  if (const int status = LineStatus(args, 1, 1, "linktypes", kLinktypesUsage)) return status;
  return WithThesaurus(
      args.Positional()[0], args, prompter, TFileUse::Read, [](TThesaur& thesaurus) {
        // Every linktype that has any setting, in ascending order.
        std::set<int16_t> linktypes;
        // An entry's Pair.First is the linktype that the entry belongs to; only this number is
        // needed here, as PrintLinktype looks the settings up again.
        for (const TStringPair& entry : thesaurus.Linktypes) linktypes.insert(entry.Pair.First);
        // A linktype with no entry in Linktypes still appears if it has, say, only a weight.
        for (const TNumPairList* pairs :
             {&thesaurus.Weights, &thesaurus.ArrowStyles, &thesaurus.CompoundReciprocals})
          for (const TNumPair& pair : *pairs) linktypes.insert(pair.First);
        // Zero means "no link" and gets no line; erasing it does nothing when it was not
        // collected.
        linktypes.erase(0);
        for (const int16_t linktype : linktypes) PrintLinktype(thesaurus, linktype);
        return 0;
      });
}

// Prints the keyword settings when only FILE is given; a linktype, --suffix or --plurals turns the
// command into a change. Settings that are not mentioned keep their stored values.
int Keyword(const std::vector<std::string>& words, TConsolePrompter& prompter) {
  const TArgs args(words, WithWordListOptions({"suffix", "plurals"}));
  if (const int status = LineStatus(args, 1, 2, "keyword", kKeywordUsage)) return status;
  const std::string suffix = FromConsole(args.Value("suffix"));
  // The length is taken after conversion, so a character that the console encodes in several bytes
  // is accepted when it becomes one byte in the thesaurus. An empty value is allowed and removes
  // the suffix.
  if (args.Has("suffix") && suffix.size() > 1)
    return UsageError("--suffix is one character (or empty for none)");
  const std::string plurals = args.Value("plurals");
  if (args.Has("plurals") && plurals != "on" && plurals != "off")
    return UsageError("--plurals is on or off");
  // Two positional words mean that L was given, which is a change even without options.
  const bool changing = args.Positional().size() == 2 || args.Has("suffix") || args.Has("plurals");
  return WithThesaurus(args.Positional()[0], args, prompter,
                       changing ? TFileUse::Write : TFileUse::Read, [&](TThesaur& thesaurus) {
                         if (!changing) {
                           const char stored = thesaurus.KeywordSuffix;
                           PrintLine({"linktype", std::to_string(thesaurus.KeywordLinktype)});
                           // A stored zero character means no suffix; a count of 0 then builds an
                           // empty string, so the field prints empty instead of holding a NUL
                           // byte.
                           PrintLine({"suffix", std::string(stored != '\0' ? 1 : 0, stored)});
                           PrintLine({"plurals", thesaurus.PluralsSeparately == 1 ? "on" : "off"});
                           return 0;
                         }
                         // The linktype comes first because it is the only value that can still
                         // fail here; returning at this point leaves all three settings as they
                         // were. Unlike the linktype command, this one does not refuse 0.
                         if (args.Positional().size() == 2) {
                           const std::optional<int16_t> linktype =
                               ParseLinktype(thesaurus, args.Positional()[1]);
                           if (!linktype) return 1;
                           thesaurus.KeywordLinktype = *linktype;
                         }
                         if (args.Has("suffix"))
                           thesaurus.KeywordSuffix = suffix.empty() ? '\0' : suffix[0];
                         if (args.Has("plurals"))
                           thesaurus.PluralsSeparately = plurals == "on" ? 1 : 0;
                         // Assigning the fields is not the whole change: one call after the last
                         // of them saves the three together.
                         thesaurus.SaveKeywordSettings();
                         return 0;
                       });
}

// Lists the incompatible pairs, or adds or deletes one. Pairs are looked up in both orders on
// deletion, while adding uses the ordered form alone.
int Incompatible(const std::vector<std::string>& words, TConsolePrompter& prompter) {
  const TArgs args(words, WithWordListOptions({}));
  if (const int status = LineStatus(args, 1, 4, "incompatible", kIncompatibleUsage)) return status;
  const std::vector<std::string>& given = args.Positional();
  const bool listing = given.size() == 1;
  // The range check above lets 2 and 3 words through as well, so they are turned away here along
  // with an unknown verb.
  if (!listing && (given.size() != 4 || (given[1] != "add" && given[1] != "delete")))
    return UsageError(std::string("usage: ravo incompatible ") + kIncompatibleUsage);
  return WithThesaurus(
      given[0], args, prompter, listing ? TFileUse::Read : TFileUse::Write,
      [&](TThesaur& thesaurus) {
        if (listing) {
          // Pairs are printed in the order they are stored, without putting the smaller number
          // first.
          for (const TNumPair& pair : thesaurus.Incompatibles)
            PrintLine({std::to_string(pair.First), std::to_string(pair.Second)});
          return 0;
        }
        const std::optional<int16_t> a = ParseLinktype(thesaurus, given[2]);
        // B is parsed only once A is known, so a line with two bad linktypes gets one message.
        const std::optional<int16_t> b = a ? ParseLinktype(thesaurus, given[3]) : std::nullopt;
        if (!a || !b) return 1;
        if (*a == 0 || *b == 0) return Refuse("Zero always means \"no link\".");
        // As in the incompatible linktypes window, a pair is stored with its smaller number first.
        const int16_t low = std::min(*a, *b), high = std::max(*a, *b);
        if (given[1] == "add") {
          thesaurus.AddIncompatible(low, high);
          return 0;
        }
        // Compares both numbers in the given order, which is why it is called once for each
        // direction below.
        const auto stored = [&thesaurus](int16_t first, int16_t second) {
          const TNumPairList& pairs = thesaurus.Incompatibles;
          return std::any_of(pairs.begin(), pairs.end(), [&](const TNumPair& pair) {
            return pair.First == first && pair.Second == second;
          });
        };
        // A pair stored the other way round (by another program) goes as well.
        const bool forward = stored(low, high), backward = stored(high, low);
        // One stored direction is enough to go on; deleting a pair that is in neither is an error,
        // so a script notices a mistyped number.
        if (!forward && !backward)
          return Refuse("linktypes " + std::to_string(low) + " and " + std::to_string(high) +
                        " are not incompatible");
        if (forward) thesaurus.DeleteIncompatible(low, high);
        if (backward) thesaurus.DeleteIncompatible(high, low);
        return 0;
      });
}

}  // namespace

// Each entry joins a command's name, its usage line, its help text and the function that runs it.
// The usage constants are the ones the handlers pass to their own errors, so help and errors
// agree.
std::vector<TCommand> LinktypeCommands() {
  return {
      {"linktype", kLinktypeUsage,
       "prints linktype L (a number or a mnemonic) as a line of the table, or sets what the "
       "options give, in the order of the linktype dialog",
       Linktype},
      {"linktypes", kLinktypesUsage,
       "prints every linktype with a setting: number, mnemonic, reciprocal, compound "
       "reciprocal, weight, arrow style (separated by tabs)",
       Linktypes},
      {"keyword", kKeywordUsage,
       "prints the keyword settings, or sets the keyword linktype L, the suffix and whether "
       "plurals are standardized separately",
       Keyword},
      {"incompatible", kIncompatibleUsage,
       "lists the incompatible linktype pairs, or adds or deletes the pair of A and B",
       Incompatible},
  };
}

}  // namespace ravo::cli
