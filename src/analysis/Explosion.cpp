// The explosion: seeding, spreading activation along weighted links, and ranking.
#include "analysis/Explosion.h"

#include <algorithm>
#include <set>

#include "analysis/KeySearch.h"
#include "thesaurus/CaseOrder.h"
#include "thesaurus/WordLists.h"

namespace ravo {

namespace {

// Spreads activation from seed terms along weighted links and ranks what was reached. A run seeds
// activations_, then SpreadActivation walks it by index while AddActivation appends to its end, so
// newly reached terms are expanded later in the same pass. RankActivations finally drops weak
// entries and rebuilds the lookup and the ranking. indexOfTerm_ and ranked_ hold positions in
// activations_, while node numbers stay as first assigned and can differ from positions once
// entries are removed.
uint32_t PairKey(int16_t source, int16_t target) {
  // Going through uint16_t keeps a negative number within its own half: source -1 and target 3
  // give 0xFFFF0003.
  return (static_cast<uint32_t>(static_cast<uint16_t>(source)) << 16) |
         static_cast<uint16_t>(target);
}

}  // namespace

void TExplosion::Clear() {
  created_ = true;
  activations_.clear();
  ranked_.clear();
  indexOfTerm_.clear();
}

// The list size stands for "not found", which is also the index an appended entry will get.
std::size_t TExplosion::IndexOf(const std::string& term) const {
  const auto found = indexOfTerm_.find(term);
  return found == indexOfTerm_.end() ? activations_.size() : found->second;
}

void TExplosion::AddActivation(const std::string& term, int16_t amount, int16_t source,
                               int16_t linktype) {
  if (amount == 0) return;
  created_ = true;
  std::size_t index = IndexOf(term);
  if (index == activations_.size()) {
    activations_.push_back({term, {0, static_cast<int16_t>(activations_.size())}});
    indexOfTerm_.emplace(term, index);
  } else if (source >= 0 && linkPairs_.contains(PairKey(activations_[index].Pair.Second, source))) {
    return;
  }
  TNumPair& pair = activations_[index].Pair;
  links_.push_back({source, pair.Second, linktype});
  linkPairs_.insert(PairKey(source, pair.Second));
  const int32_t w = pair.First;
  const int32_t a = amount;
  // A positive amount closes part of the gap to 100: 40 with 50 added becomes 40 + 60 * 50 / 100 =
  // 70. A negative one scales the weight down: 70 with -20 becomes 56.
  pair.First = static_cast<int16_t>(a > 0 ? w + (100 - w) * a / 100 : w * (a + 100) / 100);
}

void TExplosion::SpreadActivation(TThesaur& thesaurus) {
  TBusyScope busy(prompter_);
  const TClock::TimePoint deadline = clock_.Now() + kPassBudget;
  created_ = true;
  // Drops the links from -1 that seeding recorded, so the list holds only links followed in this
  // pass.
  links_.clear();
  linkPairs_.clear();
  TStringPairList links;
  for (std::size_t i = 0; i < activations_.size(); ++i) {
    // Checked before an entry is expanded, not per link, so the links of one term can carry the
    // list past the limit.
    if (activations_.size() >= static_cast<std::size_t>(std::max(ActivationLimit, 0))) break;
    if (clock_.Now() > deadline) break;
    // Copied, as is the node number below, because AddActivation may reallocate the vector.
    // Activation the entry gains after its turn is not passed on, since each entry is visited
    // once.
    const int32_t a = activations_[i].Pair.First;
    if (a < PropagationThreshold) continue;
    if (!FindLiveTerm(thesaurus, activations_[i].Term)) continue;
    links.clear();
    thesaurus.ReadLinks(links);
    const int16_t node = activations_[i].Pair.Second;
    for (const TStringPair& link : links) {
      // A link type of weight 50 passes 40 on from a term at 80.
      const int32_t amount = thesaurus.Weight(link.Pair.First) * a / 100;
      AddActivation(link.Text, static_cast<int16_t>(amount), node, link.Pair.First);
    }
  }
  RankActivations();
}

void TExplosion::RankActivations() {
  // Removal shifts positions, so it must come before the lookup and the ranking are rebuilt.
  std::erase_if(activations_,
                [&](const TActivation& entry) { return entry.Pair.First < ExplosionThreshold; });
  indexOfTerm_.clear();
  ranked_.clear();
  for (std::size_t i = 0; i < activations_.size(); ++i) {
    indexOfTerm_.emplace(activations_[i].Term, i);
    ranked_.push_back(i);
  }
  std::stable_sort(ranked_.begin(), ranked_.end(), [&](std::size_t x, std::size_t y) {
    const TActivation& a = activations_[x];
    const TActivation& b = activations_[y];
    if (a.Pair.First != b.Pair.First) return a.Pair.First > b.Pair.First;
    return a.Term < b.Term;
  });
}

void TExplosion::SeedFromStems(TThesaur& thesaurus, const std::vector<TWeightedStem>& stems) {
  Clear();
  const std::vector<std::string>& suffixes = thesaurus.WordLists().SuffixList;
  std::vector<std::string> found;
  std::vector<std::string> words;
  for (const TWeightedStem& seed : stems) {
    found.clear();
    ListLivePrefixed(thesaurus, seed.Stem, found);
    for (const std::string& term : found) {
      words.clear();
      SplitWords(term, words);
      std::set<std::string> termStems;
      StemWords(words, termStems, suffixes);
      // Counts the listed stems that occur in the term. With two stems at 50, a term holding both
      // scores 2 * 50 = 100 for each seed it begins with.
      const int32_t matches = static_cast<int32_t>(
          std::count_if(stems.begin(), stems.end(),
                        [&](const TWeightedStem& stem) { return termStems.contains(stem.Stem); }));
      int32_t score = matches * seed.Pair.First;
      // The cap keeps weights at 100 or below, which the gap formula in AddActivation relies on.
      if (score > 100) {
        score = 100;
        prompter_.Beep();
      }
      // A term can begin with the seed text yet contain none of the stems; its score is then 0 and
      // AddActivation ignores it.
      AddActivation(term, static_cast<int16_t>(score), -1, 0);
    }
  }
}

void TExplosion::ExplodeClipboard(TThesaur& thesaurus,
                                  const std::vector<std::string>& clipboardItems) {
  TBusyScope busy(prompter_);
  Clear();
  std::set<std::string, TLessIgnoringCase> words;
  std::vector<std::string> itemWords;
  for (const std::string& item : clipboardItems) {
    itemWords.clear();
    SplitWords(item, itemWords);
    words.insert(itemWords.begin(), itemWords.end());
  }
  std::vector<TWeightedStem> stems;
  for (const std::string& word : words) {
    std::string stem = StripSuffix(word, thesaurus.WordLists().SuffixList);
    if (std::none_of(stems.begin(), stems.end(),
                     [&](const TWeightedStem& s) { return s.Stem == stem; }))
      stems.push_back({std::move(stem), {100, static_cast<int16_t>(stems.size())}});
  }
  // Runs after the list is complete because the share depends on its final size: three stems get
  // 33 each.
  for (TWeightedStem& stem : stems)
    stem.Pair.First = static_cast<int16_t>(100 / static_cast<int32_t>(stems.size()));
  // The default threshold of 34 gives 18. The value stays set on the object after the call.
  PropagationThreshold = ExplosionThreshold / 2 + 1;
  SeedFromStems(thesaurus, stems);
  SpreadActivation(thesaurus);
}

void TExplosion::ExplodeHeading(const std::string& term) {
  Clear();
  activations_.push_back({term, {100, 0}});
  indexOfTerm_.emplace(term, 0);
}

bool TExplosion::ExplodeHeadingForGraphic(TThesaur& thesaurus, const std::string& heading,
                                          std::optional<int> selectiveNodes) {
  if (heading.empty()) {
    prompter_.Message(TMsgKind::Warning, "", "No heading term to start from", TMsgButtons::OK);
    return false;
  }
  // A threshold of 34 gives 34 * 34 / 100 + 1 = 12. The 64-bit product cannot overflow.
  PropagationThreshold =
      static_cast<int>(int64_t{ExplosionThreshold} * ExplosionThreshold / 100 + 1);
  const int earlierLimit = ActivationLimit;
  ActivationLimit = 100;
  if (selectiveNodes && *selectiveNodes < ActivationLimit) ActivationLimit = *selectiveNodes;
  ExplodeHeading(heading);
  // The caller's limit is put back on both paths, so an exception from the thesaurus does not
  // leave the graphic's smaller limit in force.
  try {
    SpreadActivation(thesaurus);
  } catch (...) {
    ActivationLimit = earlierLimit;
    throw;
  }
  ActivationLimit = earlierLimit;
  return true;
}

}  // namespace ravo
