// TThesaur: terms, links with their reciprocals, notes and keyword entries.
#include <algorithm>

#include "thesaurus/LinkList.h"
#include "thesaurus/RecordIO.h"
#include "thesaurus/Thesaurus.h"

namespace ravo {
namespace {

// Keeps both ends of a link in step: a link from one term to another also sets or removes the link
// back, and a link to a compound does so for each of its components. The editing methods collect
// new lists in a TLinkChanges, where the Plan methods read and replace them, and store them with
// Write as the last step. A plan that PlanLink refuses in SetLink is dropped before Write, with
// the reason, if it has one, in LinkResult. Linktype 0 stands for "no link" throughout, so setting
// it removes a link. The listing methods walk the file's keys and move its current key.
constexpr size_t kMaxTargetLength = 255;

bool Contains(const std::vector<std::string>& keys, const std::string& key) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

bool FitsAsKey(std::string_view term) {
  return !term.empty() && term.size() <= static_cast<size_t>(idb::kMaxKeyLength);
}

}  // namespace

// Reads the current key's record as groups: a linktype, its targets, then an empty string;
// linktype 0 ends the record. The bytes for 5, "CAT", "DOG", "" give two entries of linktype 5.
// Entries are appended, so the caller clears the list when it reuses one.
void TThesaur::ReadLinks(TStringPairList& list) {
  BeginRead();
  while (!EndOfData()) {
    const int16_t linktype = ReadInt16(*this);
    if (linktype == 0) return;
    for (std::string target = ReadShortString(*this); !target.empty();
         target = ReadShortString(*this))
      list.push_back({std::move(target), {linktype, 0}});
  }
}

// Returns the linktype already in `links` that clashes, not the one asked about, and 0 when there
// is none. Both sides of the pairs are searched, so a pair (3, 7) refuses 3 beside 7 and 7 beside
// 3.
int16_t TThesaur::IncompatibleLinktype(int16_t linktype, const TStringPairList& links) const {
  if (Incompatibles.empty() || linktype == 0) return 0;
  TIntList conflicting(10, 10);
  Incompatibles.CollectSeconds(linktype, conflicting);
  Incompatibles.CollectFirsts(linktype, conflicting);
  for (int32_t i = 0; i < conflicting.Count(); ++i) {
    const int16_t other = static_cast<int16_t>(conflicting.Items()[i]);
    if (std::any_of(links.begin(), links.end(),
                    [other](const TStringPair& link) { return link.Pair.First == other; }))
      return other;
  }
  return 0;
}

// Finds what `holder` is owed as a component: the first compound link that contains it and whose
// linktype has a compound reciprocal decides. If linktype 4 has compound reciprocal 9, a link of
// type 4 to a compound of A and B gives 9 for A and for B.
int16_t TThesaur::CompoundBackLinktype(const TStringPairList& links,
                                       const std::string& holder) const {
  for (const TStringPair& link : links) {
    if (!IsCompound(link.Text)) continue;
    const int16_t back = CompoundReciprocal(link.Pair.First);
    if (back != 0 && Contains(Components(link.Text), holder)) return back;
  }
  return 0;
}

// The linktype that `holder` should have back to the owner of `links`. A direct link with a
// reciprocal wins over anything a compound link gives.
int16_t TThesaur::BackLinktype(const TStringPairList& links, const std::string& holder) const {
  const int16_t direct = Reciprocal(LinkTo(links, holder));
  return direct != 0 ? direct : CompoundBackLinktype(links, holder);
}

void TThesaur::PlanBackLink(TLinkChanges& changes, const std::string& holder,
                            const std::string& owner, int16_t linktype) {
  TStringPairList links = changes.Links(holder);
  // Removing a link that is not there must not touch the holder's list.
  if (linktype == 0 && LinkTo(links, owner) == 0) return;
  SetLinkTo(links, owner, linktype);
  // A keyword entry exists only for its links and goes with the last one; an ordinary term stays
  // with an empty list.
  if (links.empty() && Contains(KeywordEntryKeys(owner), holder))
    changes.Erase(holder);
  else
    changes.SetLinks(holder, std::move(links));
}

// Plans one link and every link back that follows from it. False means the plan is to be left
// unwritten for this link; LinkResult then holds a refusal code or the linktype in the way, or
// stays 0 when a term is empty or too long.
bool TThesaur::PlanLink(TLinkChanges& changes, int16_t linktype, const std::string& fromTerm,
                        const std::string& toTerm) {
  LinkResult = 0;
  // Compound reciprocals are derived from compound links further down, so they cannot be set by
  // hand.
  if (CompoundOrigin(linktype) != 0) {
    LinkResult = kLinkOnlyAutomatic;
    return false;
  }
  if (IsCompound(fromTerm)) {
    LinkResult = kLinkFromCompound;
    return false;
  }
  if (!FitsAsKey(fromTerm) || toTerm.empty() || toTerm.size() > kMaxTargetLength) return false;
  const bool compound = IsCompound(toTerm);
  // The terms that hold a link back to from-term for this link, and the linktype asked of them.
  const std::vector<std::string> holders = compound ? Components(toTerm) : std::vector{toTerm};
  const int16_t asked = compound ? CompoundReciprocal(linktype) : Reciprocal(linktype);
  // Holders are used as keys only when a link back is due. A target whose linktype has no
  // reciprocal may therefore be longer than a key.
  if (asked != 0 && !std::all_of(holders.begin(), holders.end(), FitsAsKey)) return false;

  // Every check comes before any list changes.
  const TStringPairList& before = changes.Links(fromTerm);
  const int16_t hadToTarget = LinkTo(before, toTerm);
  // A working copy, so that a refusal below leaves the planned list as it was.
  TStringPairList from = before;
  if (linktype != 0) {
    if (const int16_t conflict = IncompatibleLinktype(linktype, from)) {
      LinkResult = conflict;
      return false;
    }
    for (const std::string& holder : holders) {
      if (const int16_t conflict = IncompatibleLinktype(asked, changes.Links(holder))) {
        LinkResult = conflict;
        return false;
      }
    }
  }
  SetLinkTo(from, toTerm, linktype);
  // A note may not take the place of the compound reciprocal the target's compound links give
  // from-term, nor a compound reciprocal the place of a component's own note.
  if (!compound && linktype != 0 && Reciprocal(linktype) == 0) {
    if (const int16_t back = CompoundBackLinktype(changes.Links(toTerm), fromTerm)) {
      LinkResult = back;
      return false;
    }
  }
  if (compound && asked != 0) {
    for (const std::string& holder : holders) {
      const int16_t held = LinkTo(changes.Links(holder), fromTerm);
      if (held != 0 && Reciprocal(held) == 0 && CompoundOrigin(held) == 0) {
        LinkResult = held;
        return false;
      }
    }
  }

  // What each component held from from-term's list before: only that may be taken away.
  std::vector<int16_t> heldBefore;
  if (compound)
    for (const std::string& holder : holders) heldBefore.push_back(BackLinktype(before, holder));
  // When a link is removed from a term that is not live, its own list is left alone, but the links
  // back are still worked out.
  if (linktype != 0 || changes.Live(fromTerm)) {
    // A direct link that goes leaves the compound reciprocal the target's compound links give.
    if (!compound && linktype == 0)
      SetLinkTo(from, toTerm, CompoundBackLinktype(changes.Links(toTerm), fromTerm));
    // The test of hadToTarget keeps a removal that removed nothing from erasing an entry.
    if (from.empty() && hadToTarget != 0 && Contains(KeywordEntryKeys(toTerm), fromTerm))
      changes.Erase(fromTerm);
    else
      changes.SetLinks(fromTerm, from);
  }
  const TStringPairList& now = changes.Links(fromTerm);
  for (size_t i = 0; i < holders.size(); ++i) {
    // Worked out from the whole new list, not from this one link: when a compound link goes but a
    // direct link to the component remains with reciprocal 6, the component keeps 6 instead of
    // losing its link.
    const int16_t back = BackLinktype(now, holders[i]);
    // A component keeps a link that from-term's list never gave it.
    if (compound && back == 0 && heldBefore[i] == 0) continue;
    PlanBackLink(changes, holders[i], fromTerm, back);
  }
  return true;
}

void TThesaur::SetLink(int16_t linktype, const std::string& fromTerm, const std::string& toTerm) {
  TLinkChanges changes(*this);
  if (PlanLink(changes, linktype, fromTerm, toTerm)) changes.Write();
}

// Changes from-term's list alone and plans no link back, unlike SetLink.
void TThesaur::PutLink(int16_t linktype, const std::string& fromTerm, const std::string& toTerm) {
  if (!FitsAsKey(fromTerm) || toTerm.size() > kMaxTargetLength) return;
  TLinkChanges changes(*this);
  if (linktype == 0 && !changes.Live(fromTerm)) return;
  TStringPairList links = changes.Links(fromTerm);
  if (const int16_t conflict = IncompatibleLinktype(linktype, links)) {
    LinkResult = conflict;
    return;
  }
  // An empty target gets linktype 0, because an empty string in the record ends a group of
  // targets.
  SetLinkTo(links, toTerm, toTerm.empty() ? 0 : linktype);
  LinkCount = static_cast<int16_t>(links.size());
  changes.SetLinks(fromTerm, std::move(links));
  changes.Write();
}

// A key with the suffix and no links at all also counts, since all_of is true for an empty list.
bool TThesaur::IsKeywordEntry(std::string_view key, const TStringPairList& links) const {
  return KeywordLinktype != 0 && !key.empty() && key.back() == KeywordSuffix &&
         std::all_of(links.begin(), links.end(), [this](const TStringPair& link) {
           return link.Pair.First == KeywordLinktype;
         });
}

// The first word gets no entry, as the term already sorts under it: "BLACK CAT FOOD" gives CAT and
// FOOD, each with KeywordSuffix appended and stop words left out. A one-word term gives none.
std::vector<std::string> TThesaur::KeywordEntryKeys(const std::string& term) const {
  const auto separator =
      std::find_if(term.begin(), term.end(), [](char c) { return !IsWordChar(c); });
  if (separator == term.end()) return {};
  std::vector<std::string> words;
  SplitWords(std::string_view(term).substr(static_cast<size_t>(separator - term.begin()) + 1),
             words);
  RemoveStopWords(words, wordLists_.StopList);
  for (std::string& word : words) word += KeywordSuffix;
  return words;
}

// Refusals by PlanLink are ignored here, so the term is added even if one of its keyword entries
// cannot be linked.
void TThesaur::PlanAddTerm(TLinkChanges& changes, const std::string& term) {
  if (IsCompound(term) || !FitsAsKey(term)) return;
  changes.MakeLive(term);
  if (KeywordLinktype == 0) return;
  for (const std::string& key : KeywordEntryKeys(term))
    PlanLink(changes, KeywordLinktype, key, term);
}

void TThesaur::AddTerm(const std::string& term) {
  TLinkChanges changes(*this);
  PlanAddTerm(changes, term);
  changes.Write();
}

void TThesaur::DeleteTerm(const std::string& term) {
  TLinkChanges changes(*this);
  if (!changes.Exists(term)) return;
  // A copy, because the loop changes the lists in the plan.
  const TStringPairList links = changes.Links(term);
  for (const TStringPair& link : links) {
    if (IsCompound(link.Text)) {
      for (const std::string& component : Components(link.Text))
        PlanBackLink(changes, component, term, 0);
      continue;
    }
    const std::string& target = link.Text;
    if (target == term) continue;  // a compound link of its own that contains it: its list goes
    PlanBackLink(changes, target, term, 0);
    // The target's compound links that contain the term go, and their other components follow.
    TStringPairList kept = changes.Links(target);
    std::vector<std::string> others;
    std::erase_if(kept, [&](const TStringPair& own) {
      if (!IsCompound(own.Text)) return false;
      const std::vector<std::string> components = Components(own.Text);
      if (!Contains(components, term)) return false;
      others.insert(others.end(), components.begin(), components.end());
      return true;
    });
    // When T goes and X holds a link to a compound of T and C, X loses that link and C's link back
    // to X must be worked out again from what X has left.
    if (others.empty()) continue;
    const TStringPairList before = changes.Links(target);
    changes.SetLinks(target, kept);
    for (const std::string& other : others) {
      if (other == term) continue;
      const int16_t back = BackLinktype(kept, other);
      // A component that neither had nor gets a link back through this list is left alone.
      if (back != 0 || BackLinktype(before, other) != 0) PlanBackLink(changes, other, target, back);
    }
  }
  changes.Erase(term);
  // The keyword entries lose the term whatever the keyword linktype is now.
  for (const std::string& key : KeywordEntryKeys(term)) PlanBackLink(changes, key, term, 0);
  changes.Write();
}

void TThesaur::CopyLinks(const std::string& fromTerm, const std::string& toTerm) {
  // Settings records have other layouts and must not be read or written as links.
  if (thekeys::IsSettingsKey(fromTerm) || thekeys::IsSettingsKey(toTerm)) return;
  TLinkChanges changes(*this);
  if (!changes.Exists(fromTerm)) return;
  const TStringPairList links = changes.Links(fromTerm);
  const std::vector<std::string> entries = KeywordEntryKeys(fromTerm);
  PlanAddTerm(changes, toTerm);
  // The entries of from-term are skipped because PlanAddTerm has made to-term's own. Going through
  // PlanLink gives the targets their links back; linktypes that are compound reciprocals are
  // refused there and so not copied.
  for (const TStringPair& link : links)
    if (link.Text != toTerm && !Contains(entries, link.Text))
      PlanLink(changes, link.Pair.First, toTerm, link.Text);
  changes.Write();
}

// Up to half the page comes from before `key` and the rest from `key` on. With a count of 10 and
// only 2 terms before it, up to 8 follow. Keys without data are passed over and not counted.
void TThesaur::GetTermsPage(const std::string& key, int count, std::vector<std::string>& list) {
  list.clear();
  const size_t wanted = count > 0 ? static_cast<size_t>(count) : 0;
  FindKey(key);
  while (list.size() < wanted / 2 && PrevKey()) {
    std::string previous = GetKey();
    if (thekeys::IsBelowTerms(previous)) break;
    if (!NoData()) list.insert(list.begin(), std::move(previous));
  }
  // The backward walk has moved the current key, so the position is set again.
  FindKey(key);
  while (list.size() < wanted) {
    std::string next = GetKey();
    if (next.empty()) break;
    if (!NoData() && !thekeys::IsBelowTerms(next)) list.push_back(std::move(next));
    if (!NextKey()) break;
  }
}

// Appends to `list` without clearing it and, unlike GetTermsPage, includes keys without data. Keys
// are in order, so the first one without the prefix ends the run.
void TThesaur::ListPrefixed(const std::string& prefix, std::vector<std::string>& list) {
  FindKey(prefix);
  for (std::string key = GetKey(); !key.empty() && key.starts_with(prefix); key = GetKey()) {
    list.push_back(std::move(key));
    if (!NextKey()) break;
  }
}

}  // namespace ravo
