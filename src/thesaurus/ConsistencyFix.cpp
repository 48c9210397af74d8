// Mending the findings of the consistency report through the model.
#include <map>
#include <set>
#include <utility>

#include "thesaurus/Consistency.h"

namespace ravo {
namespace {

// The term a dangling finding's link is owed by: its target, or the compound's missing component.
// Empty for a stray compound reciprocal and an empty keyword entry, which are mended on their own.
std::string GoneTarget(const TThesaur& thesaurus, const TFinding& f) {
  if (f.Kind == TFindingKind::KeywordEntryNowhere) return f.Target;
  if (f.Kind != TFindingKind::DanglingReference || thesaurus.CompoundOrigin(f.Linktype) != 0)
    return {};
  return f.Terms.empty() ? f.Target : f.Terms.front();
}

// Mends every reference to a term that is gone as deleting it would have: its key is given back
// the links its referrers say it held, and DeleteTerm takes them away with their other halves
// (the compound links that contain it and its keyword entries included).
void DeleteAgain(TThesaur& thesaurus, const std::string& gone,
                 const std::vector<const TFinding*>& findings) {
  for (const TFinding* f : findings) {
    if (f->Kind != TFindingKind::DanglingReference || !thesaurus.FindKey(f->Term) ||
        thesaurus.GetKey() != f->Term)
      continue;
    TStringPairList links;
    thesaurus.ReadLinks(links);
    if (const int16_t back = thesaurus.BackLinktype(links, gone))
      thesaurus.PutLink(back, gone, f->Term);
  }
  if (thesaurus.FindKey(gone) && thesaurus.GetKey() == gone) thesaurus.DeleteTerm(gone);
  // A keyword entry the term's words do not give (another stop list, a hand-made entry).
  for (const TFinding* f : findings) {
    if (f->Kind != TFindingKind::KeywordEntryNowhere || !thesaurus.FindKey(f->Term) ||
        thesaurus.GetKey() != f->Term || thesaurus.NoData())
      continue;
    thesaurus.PutLink(0, f->Term, gone);
    if (thesaurus.LinkCount == 0) thesaurus.EraseKey(f->Term);
  }
}

}  // namespace

std::vector<TFixOutcome> FixFindings(TThesaur& thesaurus, const std::vector<TFinding>& findings) {
  std::map<std::string, std::vector<const TFinding*>> gone;
  for (const TFinding& f : findings)
    if (std::string target = GoneTarget(thesaurus, f); !target.empty())
      gone[std::move(target)].push_back(&f);
  for (const auto& [target, owed] : gone) DeleteAgain(thesaurus, target, owed);

  std::vector<TFixOutcome> outcomes;
  std::set<std::pair<std::string, std::string>> mended;
  for (const TFinding& f : findings) {
    if (!IsFixable(f.Kind)) continue;
    const std::string what = DescribeFinding(thesaurus, f);
    if (!GoneTarget(thesaurus, f).empty()) {
      outcomes.push_back({true, what + ": removed the link"});
      continue;
    }
    if (f.Target.empty()) {  // a keyword entry without links
      thesaurus.EraseKey(f.Term);
      outcomes.push_back({true, what + ": erased it"});
      continue;
    }
    if (!mended.insert(std::minmax(f.Term, f.Target)).second) {
      outcomes.push_back({false, what + ": mended with another finding"});
      continue;
    }
    // A missing reciprocal is set again from the link that owes it; a stray compound reciprocal
    // (and the link to a term gone) is removed, leaving what the target's own links give.
    const bool adds =
        f.Kind == TFindingKind::MissingReciprocal && thesaurus.CompoundOrigin(f.Linktype) == 0;
    thesaurus.SetLink(adds ? f.Linktype : 0, f.Term, f.Target);
    if (thesaurus.LinkResult != 0) {
      outcomes.push_back({false, what + ": refused, linktype " +
                                     LinktypeName(thesaurus, thesaurus.LinkResult) +
                                     " is in the way"});
      continue;
    }
    outcomes.push_back({true, what + (adds ? ": added the reciprocal" : ": removed the link")});
  }
  return outcomes;
}

}  // namespace ravo
