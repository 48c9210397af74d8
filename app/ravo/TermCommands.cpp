// The term commands: adding and deleting terms, linking and unlinking them, a term's links, pages.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "ThesaurusCli.h"
#include "ThesaurusCommands.h"
#include "storage/FileFormat.h"
#include "thesaurus/LinkRefusal.h"
#include "thesaurus/TermWalk.h"

namespace ravo::cli {
namespace {

// Carries out the commands on single terms and on the links between them, and gives the table that
// names those commands. Each command body parses its words, checks their number with LineStatus
// and hands WithThesaurus a lambda, which works on the open thesaurus and returns the exit status.
// Typed terms pass through TypedTerm before they are looked up or stored, while a note keeps the
// case it was typed in. FindLiveTerm leaves the thesaurus positioned on the term, and ReadLinks,
// which is given no term, reads from that position. Link and Unlink meet in RemoveLink, because
// linktype 0 stands for removal.
constexpr const char* kAddUsage = "FILE TERM... [--stoplist PATH] [--suffixes PATH]";
constexpr const char* kDeleteUsage = "FILE TERM [--stoplist PATH] [--suffixes PATH]";
constexpr const char* kLinkUsage = "FILE LINKTYPE FROM TO";
constexpr const char* kUnlinkUsage = "FILE FROM TO";
constexpr const char* kShowUsage = "FILE TERM";
constexpr const char* kTermsUsage = "FILE [--from KEY] [--count N] | FILE --all";

// The refusals below write this limit and the note limit out as numbers in their texts, so a
// change of either constant has to be carried into those texts too.
constexpr size_t kMaxTermLength = idb::kMaxKeyLength;
constexpr size_t kMaxNoteLength = 255;
// Kept as text because it stands in for the typed value of --count and goes through the same
// ParseNumber call.
constexpr const char* kDefaultPageSize = "20";

// A text of spaces only (or none) is taken as empty.
bool Blank(const std::string& text) {
  return text.find_first_not_of(' ') == std::string::npos;
}

// Why `term` cannot be a term of its own, or empty. Like the term entry dialog, a text that is
// not greater than a space is no term, and neither is one of blanks only.
std::string TermProblem(const std::string& term) {
  // Both tests are needed. The comparison catches the empty text and one that starts with a
  // control character, such as a tab, which sorts before a space. Two spaces do compare greater
  // than one, being longer, and are caught by Blank.
  if (!(term > " ") || Blank(term)) return "a term must not be empty";
  if (term.size() > kMaxTermLength) return ToConsole(term) + ": a term is at most 241 bytes long";
  // This is tested last, so a text that is both too long and compound is refused for its length.
  if (term.find('+') != std::string::npos)
    return ToConsole(term) + ": a compound term (with \"+\") is never a term of its own";
  return "";
}

// Positions on `term` and tells whether it is a live term (a key with data).
bool FindLiveTerm(TThesaur& thesaurus, const std::string& term) {
  // The order matters: NoData is asked about the key that FindKey has just positioned on, so it is
  // called only after a successful find. Callers rely on the position left here when they call
  // ReadLinks.
  return thesaurus.FindKey(term) && !thesaurus.NoData();
}

// Returns the status 1 of Refuse, so that a command body can end with it directly.
int NoTerm(const std::string& term) {
  return Refuse("no term " + ToConsole(term));
}

// The main window's words for what SetLink refused.
int LinkOutcome(int16_t result, int16_t linktype) {
  // An empty refusal text means that the link was accepted, which gives status 0. The linktype is
  // passed along because the wording may be chosen by it.
  const std::string refusal = LinkResultRefusal(result, linktype);
  return refusal.empty() ? 0 : Refuse(refusal);
}

// The main window's first two refusals of a link; a text of blanks only counts as empty.
int LinkTextsStatus(const std::string& from, const std::string& to) {
  // LinkTextsRefusal gets an empty text in place of one made of blanks, so "   " as FROM is
  // refused in the same way as a missing one.
  const std::string refusal = LinkTextsRefusal(Blank(from) ? "" : from, Blank(to) ? "" : to);
  return refusal.empty() ? 0 : Refuse(refusal);
}

int Add(const std::vector<std::string>& words, TConsolePrompter& prompter) {
  const TArgs args(words, WithWordListOptions({}));
  // FILE counts as a positional too, so the least number of 2 means one file and one term, and
  // there is no upper limit on terms.
  if (const int status = LineStatus(args, 2, SIZE_MAX, "add", kAddUsage)) return status;
  std::vector<std::string> terms;
  // All terms are checked before the file is opened. With "CAT" and "A+B" typed, the second is
  // refused here and CAT is not added either, nor is a missing file created.
  for (auto typed = args.Positional().begin() + 1; typed != args.Positional().end(); ++typed) {
    terms.push_back(TypedTerm(*typed));
    if (const std::string problem = TermProblem(terms.back()); !problem.empty())
      return Refuse(problem);
  }
  return WithThesaurus(args.Positional()[0], args, prompter, TFileUse::Write,
                       [&](TThesaur& thesaurus) {
                         for (const std::string& term : terms) thesaurus.AddTerm(term);
                         return 0;
                       });
}

int Delete(const std::vector<std::string>& words, TConsolePrompter& prompter) {
  const TArgs args(words, WithWordListOptions({}));
  if (const int status = LineStatus(args, 2, 2, "delete", kDeleteUsage)) return status;
  const std::string term = TypedTerm(args.Positional()[1]);
  return WithThesaurus(args.Positional()[0], args, prompter, TFileUse::Write,
                       [&](TThesaur& thesaurus) {
                         // The term is looked up first so that an unknown one, or a key without
                         // data, ends in a message and status 1 instead of reaching DeleteTerm.
                         if (!FindLiveTerm(thesaurus, term)) return NoTerm(term);
                         thesaurus.DeleteTerm(term);
                         return 0;
                       });
}

// Removes the link between `typedFrom` and `typedTo` in both directions. The target is matched
// as typed first, so that a note is found with its case, and else as a term.
int RemoveLink(TThesaur& thesaurus, const std::string& typedFrom, const std::string& typedTo) {
  // FROM is a term and is folded at once. TO may be a term or a note, so its unfolded text is kept
  // until the stored links show which of the two is meant.
  const std::string from = TypedTerm(typedFrom);
  const std::string asTyped = FromConsole(typedTo);
  if (const int status = LinkTextsStatus(from, asTyped)) return status;
  // The links are read before anything changes and stay as a snapshot. If FROM is no live term the
  // list stays empty, and no target then counts as linked.
  TStringPairList links;
  if (FindLiveTerm(thesaurus, from)) thesaurus.ReadLinks(links);
  const auto linked = [&links](const std::string& target) {
    return std::any_of(links.begin(), links.end(),
                       [&](const TStringPair& link) { return link.Text == target; });
  };
  // With a stored note "See atlas", typing exactly that matches and is used unchanged. Typing
  // "cat" for a link to CAT finds no match as typed, so the folded CAT is used.
  const std::string to = linked(asTyped) ? asTyped : TypedTerm(typedTo);
  // The texts are checked a second time because `to` may now be the folded form, which can differ
  // from the text checked above.
  if (const int status = LinkTextsStatus(from, to)) return status;
  // Linktype 0 asks SetLink to remove the link instead of setting one.
  thesaurus.SetLink(0, from, to);
  if (const int status = LinkOutcome(thesaurus.LinkResult, 0)) return status;
  // `linked` looks at the snapshot taken before SetLink, so it still tells whether there was a
  // link to remove. Asking after SetLink lets a refusal by SetLink be reported first.
  if (!linked(to)) return Refuse(ToConsole(from) + " has no link to " + ToConsole(to));
  return 0;
}

// Sets one link of a nonzero linktype. Whether the linktype has a reciprocal decides how TO is
// read, how long it may be and which words a refusal uses.
int SetTheLink(TThesaur& thesaurus, int16_t linktype, const std::string& typedFrom,
               const std::string& typedTo) {
  // The target of a linktype with a reciprocal is a term; of one without, a note kept as typed.
  const bool reference = thesaurus.Reciprocal(linktype) != 0;
  const std::string from = TypedTerm(typedFrom);
  // A note is neither folded nor cut here, so its full length reaches the check below.
  const std::string to = reference ? TypedTerm(typedTo) : FromConsole(typedTo);
  if (const int status = LinkTextsStatus(from, to)) return status;
  if (from.size() > kMaxTermLength)
    return Refuse(ToConsole(from) + ": a term is at most 241 bytes long");
  // The limit follows the kind of target: a note of 255 bytes passes and one of 256 is refused,
  // while a term has the shorter key limit.
  if (to.size() > (reference ? kMaxTermLength : kMaxNoteLength))
    return Refuse(ToConsole(to) + (reference ? ": a term is at most 241 bytes long"
                                             : ": a note is at most 255 bytes long"));
  // SetLink leaves its outcome in LinkResult, which must be read before another call on the
  // thesaurus can replace it.
  thesaurus.SetLink(linktype, from, to);
  return LinkOutcome(thesaurus.LinkResult, linktype);
}

int Link(const std::vector<std::string>& words, TConsolePrompter& prompter) {
  const TArgs args(words, WithWordListOptions({}));
  if (const int status = LineStatus(args, 4, 4, "link", kLinkUsage)) return status;
  const std::vector<std::string>& given = args.Positional();
  return WithThesaurus(given[0], args, prompter, TFileUse::Write, [&](TThesaur& thesaurus) {
    // The linktype is parsed inside the body because a mnemonic can only be looked up in the
    // opened thesaurus. ParseLinktype has already printed the reason when it returns nothing, so
    // the status alone is returned.
    const std::optional<int16_t> linktype = ParseLinktype(thesaurus, given[1]);
    if (!linktype) return 1;
    // Linktype 0 has no link to set, so it is sent the same way as the unlink command.
    if (*linktype == 0) return RemoveLink(thesaurus, given[2], given[3]);
    return SetTheLink(thesaurus, *linktype, given[2], given[3]);
  });
}

int Unlink(const std::vector<std::string>& words, TConsolePrompter& prompter) {
  const TArgs args(words, WithWordListOptions({}));
  if (const int status = LineStatus(args, 3, 3, "unlink", kUnlinkUsage)) return status;
  const std::vector<std::string>& given = args.Positional();
  return WithThesaurus(given[0], args, prompter, TFileUse::Write, [&](TThesaur& thesaurus) {
    return RemoveLink(thesaurus, given[1], given[2]);
  });
}

int Show(const std::vector<std::string>& words, TConsolePrompter& prompter) {
  const TArgs args(words, WithWordListOptions({}));
  if (const int status = LineStatus(args, 2, 2, "show", kShowUsage)) return status;
  const std::string term = TypedTerm(args.Positional()[1]);
  return WithThesaurus(args.Positional()[0], args, prompter, TFileUse::Read,
                       [&](TThesaur& thesaurus) {
                         // Besides refusing an unknown term, this call sets the position from
                         // which ReadLinks reads below.
                         if (!FindLiveTerm(thesaurus, term)) return NoTerm(term);
                         TStringPairList links;
                         thesaurus.ReadLinks(links);
                         for (const TStringPair& link : links) {
                           std::string mnemonic = thesaurus.GetMnemonic(link.Pair.First);
                           // A linktype without a mnemonic is shown by its number, so the first
                           // column is filled: linktype 7 would print "7", a tab and the target.
                           if (mnemonic.empty()) mnemonic = std::to_string(link.Pair.First);
                           PrintLine({mnemonic, link.Text});
                         }
                         return 0;
                       });
}

int Terms(const std::vector<std::string>& words, TConsolePrompter& prompter) {
  const TArgs args(words, WithWordListOptions({"from", "count"}), {"all"});
  if (const int status = LineStatus(args, 1, 1, "terms", kTermsUsage)) return status;
  const bool all = args.Has("all");
  // The combination is refused rather than ignored, since --all prints from start to end and would
  // give the other two options no effect.
  if (all && (args.Has("from") || args.Has("count")))
    return UsageError("--all lists every term: it takes neither --from nor --count");
  // The upper bound INT_MAX makes the later cast to int exact. A count of 0 is refused by the
  // lower bound.
  const std::optional<long> count = ParseNumber(args.Value("count", kDefaultPageSize), 1, INT_MAX);
  if (!count) return UsageError("--count must be a number from 1 up");
  const std::string from = TypedTerm(args.Value("from"));
  return WithThesaurus(
      args.Positional()[0], args, prompter, TFileUse::Read, [&](TThesaur& thesaurus) {
        // Terms are printed as the walk meets them, so the whole list is not gathered in memory,
        // unlike a page below.
        if (all) {
          ForEachTerm(thesaurus, "", "", [](const std::string& term) { PrintLine({term}); });
          return 0;
        }
        std::vector<std::string> page;
        thesaurus.GetTermsPage(from, static_cast<int>(*count), page);
        for (const std::string& term : page) PrintLine({term});
        return 0;
      });
}

}  // namespace

// The usage constants appear both here, for the help, and in each body's LineStatus call, so the
// help and the usage error show the same text. A new command needs its entry here to be found.
std::vector<TCommand> TermCommands() {
  return {
      {"add", kAddUsage,
       "adds each TERM (upper-cased and folded to ASCII) with its keyword entries; creates a "
       "missing FILE",
       Add},
      {"delete", kDeleteUsage,
       "deletes TERM with the links pointing back at it and its keyword entries", Delete},
      {"link", kLinkUsage,
       "links FROM to TO with LINKTYPE (a number or a mnemonic) and its reciprocal; TO is a "
       "term, or a note kept as typed when LINKTYPE has no reciprocal; linktype 0 unlinks",
       Link},
      {"unlink", kUnlinkUsage, "removes the link between FROM and TO in both directions", Unlink},
      {"show", kShowUsage,
       "prints the links of TERM in stored order: mnemonic (or linktype number), a tab, target",
       Show},
      {"terms", kTermsUsage,
       "prints a page of up to N live terms (default 20) around KEY (default: the first), or "
       "every live term with --all",
       Terms},
  };
}

}  // namespace ravo::cli
