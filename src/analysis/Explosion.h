// TExplosion: spreading activation from seed terms through the weighted links of a thesaurus.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "thesaurus/NumPair.h"
#include "thesaurus/Thesaurus.h"

namespace ravo {

// A term with its weight (First) and node number (Second): the position at which it was first
// added to the activation list, kept when entries before it are removed.
struct TActivation {
  std::string Term;
  TNumPair Pair;
};

// One activation passed along a link.
struct TActivationLink {
  int16_t Source = 0;
  int16_t Target = 0;
  int16_t Linktype = 0;
};

// A stem with its weight (First) and its position in the stem list (Second).
struct TWeightedStem {
  std::string Stem;
  TNumPair Pair;
};

// The one set of explosion lists that Explode clipboard, the graphic of a term and Enrich weighted
// stems fill, and that the explosion window and the graphic of an explosion show. The lists live
// as long as the object; every seeding replaces them. Nothing is written to the thesaurus.
//
// Term lookups in the activation list and the back-link check are hashed; each gives what the
// linear scans of the lists would give.
class TExplosion {
 public:
  TExplosion(TPrompter& prompter, TClock& clock) : prompter_(prompter), clock_(clock) {}

  int ExplosionThreshold = 34;    // lowest weight kept in RankedList
  int PropagationThreshold = 25;  // lowest weight that passes activation on
  int ActivationLimit = 1000;     // no entry is expanded once the list holds this many

  // False until the first seeding: the explosion window then hides its grid.
  bool Created() const { return created_; }
  const std::vector<TActivation>& ActivationList() const { return activations_; }
  // The entries at or above ExplosionThreshold, highest weight first, then by term in byte order.
  // Valid after SpreadActivation.
  std::size_t RankedCount() const { return ranked_.size(); }
  const TActivation& Ranked(std::size_t index) const { return activations_[ranked_[index]]; }
  const std::vector<TActivationLink>& LinkList() const { return links_; }

  // Adds `amount` of activation to `term` (appended when new), coming from node `source` (-1 for
  // a seed) along a link of `linktype`; an activation never flows straight back along the link
  // it came by.
  void AddActivation(const std::string& term, int16_t amount, int16_t source, int16_t linktype);
  // Expands the list in place, within ActivationLimit and the pass budget, then ranks it.
  void SpreadActivation(TThesaur& thesaurus);
  // Empties the lists and seeds every live term beginning with one of the stems, scored by the
  // stems it holds.
  void SeedFromStems(TThesaur& thesaurus, const std::vector<TWeightedStem>& stems);
  // The whole Explode clipboard command over the term clipboard's items.
  void ExplodeClipboard(TThesaur& thesaurus, const std::vector<std::string>& clipboardItems);
  // Empties the lists and seeds `term` with weight 100 as node 0.
  void ExplodeHeading(const std::string& term);
  // The graphic of a term's seeding and spreading: the warning "No heading term to start from"
  // and false for an empty heading; otherwise the heading spreads with the graphic's propagation
  // threshold, to 100 entries or `selectiveNodes` when that is smaller.
  bool ExplodeHeadingForGraphic(TThesaur& thesaurus, const std::string& heading,
                                std::optional<int> selectiveNodes);

 private:
  void Clear();
  void RankActivations();
  std::size_t IndexOf(const std::string& term) const;

  TPrompter& prompter_;
  TClock& clock_;
  bool created_ = false;
  std::vector<TActivation> activations_;
  std::vector<std::size_t> ranked_;  // indexes into activations_
  std::vector<TActivationLink> links_;
  std::unordered_map<std::string, std::size_t> indexOfTerm_;
  std::unordered_set<uint32_t> linkPairs_;  // (source, target) of every link made this pass
};

}  // namespace ravo
