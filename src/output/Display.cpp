// The thesaurus display of a range in the current report format, and the summary statistics.
#include "output/Display.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <vector>

#include "thesaurus/TermWalk.h"

namespace ravo {
namespace {

// Builds two texts in a TRichDocument from a range of terms: the display, in which each entry
// unfolds its followed links level by level, and a summary of counts, term lengths and linktype
// uses. Both clear the document, set their tab stops and then walk the range with ForEachTerm. The
// display depends on the thesaurus's current key: looking up a target moves it, the entry below
// reads from there, and each entry that moved it goes back to its own key before returning.
constexpr std::string_view kBreak = "\r\n";

// Gives eleven stops, the first at 0: 15 points yields 0, 15, 30 and so on to 150.
std::vector<int> TabStopsEvery(int points) {
  std::vector<int> stops;
  for (int i = 0; i <= 10; ++i) stops.push_back(points * i);
  return stops;
}

bool IsFollowed(const TThesaur& thesaurus, int16_t linktype) {
  int32_t index = 0;
  return thesaurus.Followed.Find(linktype, index);
}

// The heading line of an entry: the substitutes when the term has any, else the heading.
void AppendHeadingLine(const TThesaur& thesaurus, const TStringPairList& links,
                       std::string_view heading, TRichDocument& document) {
  const std::vector<std::string_view> substitutes = RtfSubstitutes(thesaurus, links);
  if (substitutes.empty()) {
    document.Append(ShownHeading(heading));
    document.Append(kBreak);
  }
  for (const std::string_view substitute : substitutes) {
    document.Append(substitute);
    document.Append(kBreak);
  }
}

std::string Fixed2(double value, std::string_view decimalSeparator) {
  std::array<char, 64> buffer{};
  // std::to_chars ignores the locale and writes a point, so the separator is exchanged afterwards:
  // 5.256 becomes "5.26", then "5,26" with a comma as separator.
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                    std::chars_format::fixed, 2);
  std::string text(buffer.data(), result.ptr);
  if (const size_t point = text.find('.'); point != std::string::npos)
    text.replace(point, 1, decimalSeparator);
  return text;
}

}  // namespace

// Drops one trailing zero byte, the mark by which GenerateSummary counts keyword added entries.
// The result is a view into `heading` and lasts no longer than it.
std::string_view ShownHeading(std::string_view heading) {
  if (!heading.empty() && heading.back() == '\0') heading.remove_suffix(1);
  return heading;
}

// The views point into the texts of `links`, so that list must outlive them unchanged. An RtfSubst
// of 0 means that no linktype supplies substitutes.
std::vector<std::string_view> RtfSubstitutes(const TThesaur& thesaurus,
                                             const TStringPairList& links) {
  std::vector<std::string_view> substitutes;
  if (thesaurus.RtfSubst == 0) return substitutes;
  for (const TStringPair& link : links)
    if (link.Pair.First == thesaurus.RtfSubst) substitutes.push_back(link.Text);
  return substitutes;
}

bool HasExcluderLink(const TThesaur& thesaurus, const TStringPairList& links) {
  for (const TStringPair& link : links) {
    int32_t index = 0;
    if (thesaurus.Excluders.Find(link.Pair.First, index)) return true;
  }
  return false;
}

// On success the thesaurus is left standing on the target, which AppendTermEntry relies on to read
// the target's record. The order of the tests matters: NoData is asked about the key FindKey has
// just found.
bool IsLiveTarget(TThesaur& thesaurus, const std::string& target) {
  // A note that happens to spell a settings key is text, not a term.
  return !thekeys::IsBelowTerms(target) && thesaurus.FindKey(target) && !thesaurus.NoData();
}

// Expects the thesaurus to stand on the term to be written. Each level keeps its own list of
// links, so the recursion can move the current key without disturbing the loop above it.
void AppendTermEntry(TThesaur& thesaurus, int level, TRichDocument& document) {
  TStringPairList links;
  thesaurus.ReadLinks(links);
  // Excluders suppress only an entry of its own; the same term is still written where another
  // entry links to it.
  if (level == 1 && HasExcluderLink(thesaurus, links)) return;
  const std::string heading = thesaurus.GetKey();
  if (level == 1) document.SetStyle(TRunStyle::Bold);
  AppendHeadingLine(thesaurus, links, heading, document);
  document.SetStyle(TRunStyle::Normal);
  // This bounds the recursion, even where links lead back to a term above. With Levels at 2,
  // levels 1 and 2 list their links and level 3 writes just its heading line.
  if (thesaurus.Levels < level) return;

  // Each level takes two more tabs, one for the mnemonic column and one for the target: 1, 3, 5
  // for levels 1, 2, 3.
  const std::string indent(static_cast<size_t>(2 * level - 1), '\t');
  int16_t previous = 0;
  bool moved = false;
  for (const TStringPair& link : links) {
    const int16_t linktype = link.Pair.First;
    if (!IsFollowed(thesaurus, linktype)) continue;
    document.Append(indent);
    // The mnemonic stands only at the start of a run of equal linktypes: followed links of
    // linktypes 5, 5, 7 show it on the first and third line.
    if (linktype != previous) document.Append(thesaurus.GetMnemonic(linktype));
    previous = linktype;
    document.Append("\t");
    moved = true;
    if (IsLiveTarget(thesaurus, link.Text)) {
      AppendTermEntry(thesaurus, level + 1, document);
    } else {
      document.Append(link.Text);
      document.Append(kBreak);
    }
  }
  // Returns to this entry's key for the caller, using the heading saved before the loop.
  if (moved) thesaurus.FindKey(heading);
}

void GenerateDisplay(TThesaur& thesaurus, const TPrintOptions& options, TPrompter& prompter,
                     TRichDocument& document) {
  document.Clear();
  document.SetTabStops(TabStopsEvery(15));
  if (thesaurus.FormatName.empty()) {
    document.Append(kNoFormatNotice);
    document.Append("\r\n\r\n");
  }
  ForEachTerm(thesaurus, prompter, options.From, options.To,
              [&](const std::string&) { AppendTermEntry(thesaurus, 1, document); });
}

void GenerateSummary(TThesaur& thesaurus, uint8_t threshold, std::string_view decimalSeparator,
                     TRichDocument& document, std::string_view from, std::string_view to) {
  // 64-bit sums: squares of 241-byte headings pass 32 bits at about 37,000 terms.
  int64_t count = 0, sum = 0, sumOfSquares = 0, preferredCount = 0, keywordCount = 0;
  // The minimum starts above the 241 bytes a key can have, so the first term replaces it.
  size_t minimum = 255, maximum = 0;
  std::array<int64_t, 256> uses{};
  // Whether a link of linktype 0..255 keeps its term from being preferred; others are asked.
  std::array<bool, 256> standardizes{};
  // Judged once for each linktype in the table below, so the walk needs no Weight call for an
  // ordinary link.
  const auto standardizing = [&](int16_t linktype) {
    return thesaurus.Weight(linktype) >= threshold || linktype == thesaurus.KeywordLinktype;
  };
  for (int16_t linktype = 0; linktype < 256; ++linktype)
    standardizes[static_cast<size_t>(linktype)] = standardizing(linktype);

  TStringPairList links;
  ForEachTerm(thesaurus, from, to, [&](const std::string& term) {
    ++count;
    minimum = std::min(minimum, term.size());
    maximum = std::max(maximum, term.size());
    sum += static_cast<int64_t>(term.size());
    sumOfSquares += static_cast<int64_t>(term.size() * term.size());
    links.clear();
    thesaurus.ReadLinks(links);
    bool preferred = true;
    for (const TStringPair& link : links) {
      const int16_t linktype = link.Pair.First;
      const bool inTable = linktype >= 0 && linktype <= 255;
      if (linktype >= 1 && linktype <= 255) ++uses[static_cast<size_t>(linktype)];
      if (inTable ? standardizes[static_cast<size_t>(linktype)] : standardizing(linktype))
        preferred = false;
    }
    if (term.back() == '\0') {
      preferred = false;
      ++keywordCount;
    }
    // A term without links counts as preferred, unless it is a keyword entry.
    if (preferred) ++preferredCount;
  });

  document.Clear();
  document.SetTabStops(TabStopsEvery(50));
  document.SetStyle(TRunStyle::Bold);
  document.Append("Summary - " + thesaurus.FileName() + "\r\n\r\n");
  document.SetStyle(TRunStyle::Normal);
  document.Append("Terms: " + std::to_string(count) + "\r\n");
  document.Append("Preferred terms: " + std::to_string(preferredCount) + "\r\n");
  document.Append("Keyword added entries: " + std::to_string(keywordCount) + "\r\n");
  if (count > 0) {
    const double n = static_cast<double>(count);
    const double total = static_cast<double>(sum);
    // The population deviation, from the running sums alone: lengths 4 and 6 give sum 10 and
    // squares 52, so (52 - 100 / 2) / 2 = 1 and the root is 1.
    const double deviation = std::sqrt((static_cast<double>(sumOfSquares) - total * total / n) / n);
    document.Append("Term length: mean, " + Fixed2(total / n, decimalSeparator) +
                    "; standard deviation, " + Fixed2(deviation, decimalSeparator) + "; minimum, " +
                    std::to_string(minimum) + "; maximum, " + std::to_string(maximum) + "\r\n");
  }
  document.SetStyle(TRunStyle::Underline);
  document.Append("\r\nLinktype\tMnemonic\tTotal uses\r\n\r\n");
  document.SetStyle(TRunStyle::Normal);
  for (int16_t linktype = 0; linktype < 256; ++linktype) {
    const int64_t used = uses[static_cast<size_t>(linktype)];
    if (used == 0) continue;
    document.Append(std::to_string(linktype) + "\t" + thesaurus.GetMnemonic(linktype) + "\t" +
                    std::to_string(used) + "\r\n");
  }
}

}  // namespace ravo
