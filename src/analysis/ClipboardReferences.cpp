// References back to clipboard lines, and enrichment of a weighted stem list by an explosion.
#include "analysis/ClipboardReferences.h"

#include <algorithm>
#include <limits>
#include <set>
#include <unordered_map>
#include <vector>

#include "analysis/AnalysisText.h"
#include "analysis/KeySearch.h"
#include "thesaurus/CaseOrder.h"
#include "thesaurus/TextLines.h"
#include "thesaurus/WordLists.h"

namespace ravo {

namespace {

// Turns clipboard text into thesaurus results in two ways. One looks up each upper-cased line as a
// term and writes out the linked terms that point back to it. The other reads weighted stems, lets
// the explosion seed and spread from them, and merges the stems of the reached terms back into the
// list. That second path replaces whatever lists the explosion held before.
int16_t StemWeight(std::string_view text) {
  const std::optional<int> weight = ParseInteger(text);
  if (!weight) return 100;
  return static_cast<int16_t>(std::clamp<int>(*weight, std::numeric_limits<int16_t>::min(),
                                              std::numeric_limits<int16_t>::max()));
}

}  // namespace

std::string ClipboardReferences(TThesaur& thesaurus, std::string_view text) {
  std::string out;
  TStringPairList links;
  for (std::string line : SplitTextLines(UpperAscii(text))) {
    // FindLiveTerm refuses terms over 255 bytes, so a longer line is looked up, and written out,
    // by its first 255.
    line.resize(std::min<std::size_t>(line.size(), 255));
    if (!FindLiveTerm(thesaurus, line)) continue;
    links.clear();
    // Reads from the position FindLiveTerm has just set, so no other seek may come between.
    thesaurus.ReadLinks(links);
    for (const TStringPair& link : links) {
      const int16_t reciprocal = thesaurus.Reciprocal(link.Pair.First);
      if (reciprocal != 0)
        out += link.Text + "\t" + thesaurus.GetMnemonic(reciprocal) + "\t" + line + "\r\n";
    }
  }
  return out;
}

std::string EnrichWeightedStems(TExplosion& explosion, TThesaur& thesaurus, std::string_view text) {
  std::vector<TWeightedStem> stems;
  for (const std::string& line : SplitTextLines(UpperAscii(text))) {
    const std::size_t tab = line.find('\t');
    if (tab == std::string::npos) continue;
    // "40, tab, HOUSE" becomes the stem HOUSE with weight 40. The size is read before the push, so
    // the number equals the entry's index.
    stems.push_back(
        {line.substr(tab + 1),
         {StemWeight(std::string_view(line).substr(0, tab)), static_cast<int16_t>(stems.size())}});
  }
  explosion.SeedFromStems(thesaurus, stems);
  explosion.SpreadActivation(thesaurus);

  // The first entry of each stem, for the enlarged list's lookups.
  std::unordered_map<std::string, std::size_t> firstOfStem;
  // emplace keeps the earliest index, so when a stem is repeated only its first entry can be
  // raised below.
  for (std::size_t i = 0; i < stems.size(); ++i) firstOfStem.emplace(stems[i].Stem, i);
  const std::vector<std::string>& suffixes = thesaurus.WordLists().SuffixList;
  std::vector<std::string> words;
  for (const TActivation& entry : explosion.ActivationList()) {
    words.clear();
    SplitWords(entry.Term, words);
    const std::set<std::string, TLessIgnoringCase> sorted(words.begin(), words.end());
    if (sorted.empty()) continue;
    // A term's weight is split evenly over its distinct words, ignoring case: 80 over three words
    // gives 26 each. The empty check above also prevents a division by zero.
    const int32_t share = entry.Pair.First / static_cast<int32_t>(sorted.size());
    for (const std::string& word : sorted) {
      std::string stem = StripSuffix(word, suffixes);
      // The size is the index the new entry gets from the push below. The map copies the stem
      // here, before it is moved from.
      auto [place, added] = firstOfStem.emplace(stem, stems.size());
      if (added) stems.push_back({std::move(stem), {0, static_cast<int16_t>(stems.size())}});
      TNumPair& weight = stems[place->second].Pair;
      // Weights are only raised, so a stem keeps the largest of its own weight and its shares.
      if (weight.First < share) weight.First = static_cast<int16_t>(share);
    }
  }
  std::string out;
  for (const TWeightedStem& stem : stems)
    out += std::to_string(stem.Pair.First) + "\t" + stem.Stem + "\r\n";
  return out;
}

}  // namespace ravo
