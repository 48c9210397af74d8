// The consistency report: one read of every key, then every check in memory.
#include "thesaurus/Consistency.h"

#include <algorithm>
#include <map>
#include <set>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "thesaurus/LinkList.h"
#include "thesaurus/TermWalk.h"

namespace ravo {
namespace {

constexpr uint32_t kNone = UINT32_MAX;

using Strings = std::vector<std::string>;

struct TEntry {
  std::string Key;
  TStringPairList Links;
  bool KeywordEntry = false;
};

// Every live key of the thesaurus with its links, in key order, and a lookup by key.
class TSnapshot {
 public:
  TSnapshot(TThesaur& thesaurus, TPrompter& prompter) {
    ForEachTerm(thesaurus, prompter, "", "", [&](const std::string& key) {
      TEntry entry{key, {}, false};
      thesaurus.ReadLinks(entry.Links);
      entries_.push_back(std::move(entry));
    });
    index_.reserve(entries_.size());
    for (uint32_t i = 0; i < entries_.size(); ++i) {
      TEntry& entry = entries_[i];
      index_.emplace(entry.Key, i);
      entry.KeywordEntry = IsKeywordEntry(thesaurus, entry);
    }
  }

  const std::vector<TEntry>& Entries() const { return entries_; }
  uint32_t Find(std::string_view key) const {
    const auto found = index_.find(key);
    return found == index_.end() ? kNone : found->second;
  }

 private:
  static bool IsKeywordEntry(const TThesaur& thesaurus, const TEntry& entry) {
    const int16_t keyword = thesaurus.KeywordLinktype;
    return keyword != 0 && entry.Key.back() == thesaurus.KeywordSuffix &&
           std::all_of(entry.Links.begin(), entry.Links.end(),
                       [keyword](const TStringPair& link) { return link.Pair.First == keyword; });
  }

  std::vector<TEntry> entries_;
  std::unordered_map<std::string_view, uint32_t> index_;
};

class TChecker {
 public:
  TChecker(TThesaur& thesaurus, const TSnapshot& snapshot)
      : th_(thesaurus),
        snapshot_(snapshot),
        broader_(thesaurus.LinktypeOfMnemonic("BT")),
        leadIn_(thesaurus.LinktypeOfMnemonic("USE")) {}

  std::vector<TFinding> Run() {
    for (const TEntry& entry : snapshot_.Entries()) {
      CheckLinktypes(entry);
      if (entry.KeywordEntry) CheckKeywordEntry(entry);
      CheckReciprocals(entry);
      CheckStrayCompoundReciprocals(entry);
      if (!entry.KeywordEntry) {
        CheckLeadIn(entry);
        if (!HasReference(entry, 0)) Add({TFindingKind::NoReferences, entry.Key});
      }
    }
    CheckBroaderCycles();
    CheckSimilarHeadings();
    return std::move(findings_);
  }

 private:
  void Add(TFinding finding) { findings_.push_back(std::move(finding)); }

  const TEntry* Live(std::string_view key) const {
    const uint32_t at = snapshot_.Find(key);
    return at == kNone ? nullptr : &snapshot_.Entries()[at];
  }
  // A key that is no live term: deleted (its key stays until packing) or never made.
  bool Deleted(const std::string& key) {
    return key.size() <= static_cast<size_t>(idb::kMaxKeyLength) && th_.FindKey(key) &&
           th_.GetKey() == key;
  }

  // A link that is a reference (its linktype has a reciprocal or is a compound reciprocal) and is
  // not one of the automatic links to keyword entries; `except` is a linktype left out.
  bool IsReference(const TStringPair& link, int16_t except) const {
    const int16_t linktype = link.Pair.First;
    if (linktype == except) return false;
    if (th_.KeywordLinktype != 0 && linktype == th_.Reciprocal(th_.KeywordLinktype)) {
      const TEntry* target = Live(link.Text);
      if (target == nullptr || target->KeywordEntry) return false;
    }
    return th_.Reciprocal(linktype) != 0 || th_.CompoundOrigin(linktype) != 0;
  }
  bool HasReference(const TEntry& entry, int16_t except) const {
    return std::any_of(entry.Links.begin(), entry.Links.end(),
                       [&](const TStringPair& link) { return IsReference(link, except); });
  }

  void CheckLinktypes(const TEntry& entry) {
    std::set<int16_t> reported;
    for (const TStringPair& link : entry.Links) {
      const int16_t linktype = link.Pair.First;
      if (th_.GetMnemonic(linktype).empty() && reported.insert(linktype).second)
        Add({TFindingKind::UnnamedLinktype, entry.Key, {}, linktype});
    }
  }

  void CheckKeywordEntry(const TEntry& entry) {
    if (entry.Links.empty()) Add({TFindingKind::KeywordEntryNowhere, entry.Key});
    for (const TStringPair& link : entry.Links)
      if (Live(link.Text) == nullptr) {
        TFinding finding{TFindingKind::KeywordEntryNowhere, entry.Key, link.Text, link.Pair.First};
        finding.TargetDeleted = Deleted(link.Text);
        Add(std::move(finding));
      }
  }

  // Every term the entry's references oblige to hold a link back: the targets of direct
  // references and the components of compound ones, each once, with the link that obliges it.
  std::vector<std::pair<std::string, const TStringPair*>> Holders(const TEntry& entry) const {
    std::vector<std::pair<std::string, const TStringPair*>> holders;
    const auto add = [&](const std::string& holder, const TStringPair& link) {
      for (const auto& present : holders)
        if (present.first == holder) return;
      holders.emplace_back(holder, &link);
    };
    for (const TStringPair& link : entry.Links) {
      const int16_t linktype = link.Pair.First;
      if (!IsCompound(link.Text)) {
        if (th_.Reciprocal(linktype) != 0) add(link.Text, link);
      } else if (th_.CompoundReciprocal(linktype) != 0) {
        for (const std::string& component : Components(link.Text)) add(component, link);
      }
    }
    // A direct reference decides what its target holds back, before any compound containing it.
    std::stable_partition(holders.begin(), holders.end(),
                          [](const auto& holder) { return !IsCompound(holder.second->Text); });
    return holders;
  }

  // A deleted target takes its references with it, as deleting it would have: each link to it
  // is dangling, compound ones first (taking away the direct link first would make the model
  // bring the deleted target back for the compound's sake). A missing component that never was a
  // term is one SetLink makes: its reciprocal is missing.
  void CheckReciprocals(const TEntry& entry) {
    std::vector<TFinding> direct;
    for (const TStringPair& link : entry.Links) {
      const int16_t linktype = link.Pair.First;
      const bool compound = IsCompound(link.Text);
      if (compound ? th_.CompoundReciprocal(linktype) == 0 : th_.Reciprocal(linktype) == 0)
        continue;
      for (const std::string& holder : compound ? Components(link.Text) : Strings{link.Text}) {
        if (Live(holder) != nullptr) continue;
        TFinding finding{TFindingKind::DanglingReference, entry.Key, link.Text, linktype};
        finding.TargetDeleted = Deleted(holder);
        if (compound) {
          finding.Terms = {holder};
          if (!finding.TargetDeleted) {
            finding.Kind = TFindingKind::MissingReciprocal;
            finding.Expected = th_.BackLinktype(entry.Links, holder);
          }
        }
        if (!entry.KeywordEntry) (compound ? findings_ : direct).push_back(std::move(finding));
        break;
      }
    }
    for (TFinding& finding : direct) Add(std::move(finding));
    for (const auto& [holder, link] : Holders(entry)) {
      const TEntry* target = Live(holder);
      if (target == nullptr) continue;
      const int16_t expected = th_.BackLinktype(entry.Links, holder);
      TFinding finding{
          TFindingKind::MissingReciprocal, entry.Key, link->Text, link->Pair.First, expected,
          LinkTo(target->Links, entry.Key)};
      if (IsCompound(link->Text)) finding.Terms = {holder};
      if (finding.Held != expected) Add(std::move(finding));
    }
  }

  // A compound reciprocal stands only while the target holds a compound link containing the term
  // (and no direct reference to it, whose own check covers the pair).
  void CheckStrayCompoundReciprocals(const TEntry& entry) {
    for (const TStringPair& link : entry.Links) {
      const int16_t linktype = link.Pair.First;
      if (th_.CompoundOrigin(linktype) == 0 || IsCompound(link.Text)) continue;
      const TEntry* target = Live(link.Text);
      if (target == nullptr) {
        TFinding finding{TFindingKind::DanglingReference, entry.Key, link.Text, linktype};
        finding.TargetDeleted = Deleted(link.Text);
        Add(std::move(finding));
      } else if (th_.Reciprocal(LinkTo(target->Links, entry.Key)) == 0 &&
                 th_.BackLinktype(target->Links, entry.Key) != linktype) {
        Add({TFindingKind::MissingReciprocal, entry.Key, link.Text, linktype});
      }
    }
  }

  void CheckLeadIn(const TEntry& entry) {
    if (leadIn_ == 0) return;
    bool leadIn = false;
    for (const TStringPair& link : entry.Links) {
      if (link.Pair.First != leadIn_) continue;
      leadIn = true;
      const TEntry* target = IsCompound(link.Text) ? nullptr : Live(link.Text);
      if (target != nullptr &&
          std::any_of(target->Links.begin(), target->Links.end(),
                      [this](const TStringPair& back) { return back.Pair.First == leadIn_; }))
        Add({TFindingKind::LeadInToLeadIn, entry.Key, link.Text, leadIn_});
    }
    if (!leadIn) return;
    for (const TStringPair& link : entry.Links)
      if (IsReference(link, leadIn_)) {
        Add({TFindingKind::LeadInWithReferences, entry.Key, link.Text, link.Pair.First});
        return;
      }
  }

  // Strongly connected parts of the graph of broader references (Tarjan, without recursion so
  // that a long chain cannot exhaust the stack); each part of two or more terms, or a term that
  // is its own broader term, is one cycle.
  void CheckBroaderCycles() {
    if (broader_ == 0) return;
    const std::vector<TEntry>& entries = snapshot_.Entries();
    const uint32_t n = static_cast<uint32_t>(entries.size());
    std::vector<std::vector<uint32_t>> next(n);
    for (uint32_t i = 0; i < n; ++i)
      for (const TStringPair& link : entries[i].Links)
        if (link.Pair.First == broader_)
          if (const uint32_t j = snapshot_.Find(link.Text); j != kNone) next[i].push_back(j);

    std::vector<uint32_t> order(n, kNone), low(n, 0), stack;
    std::vector<bool> onStack(n, false);
    std::vector<std::pair<uint32_t, size_t>> calls;  // (node, next edge to follow)
    uint32_t counter = 0;
    std::vector<TFinding> cycles;
    for (uint32_t root = 0; root < n; ++root) {
      if (order[root] != kNone || next[root].empty()) continue;
      calls.emplace_back(root, 0);
      order[root] = low[root] = counter++;
      stack.push_back(root);
      onStack[root] = true;
      while (!calls.empty()) {
        auto& [node, edge] = calls.back();
        if (edge < next[node].size()) {
          const uint32_t to = next[node][edge++];
          if (order[to] == kNone) {
            order[to] = low[to] = counter++;
            stack.push_back(to);
            onStack[to] = true;
            calls.emplace_back(to, 0);
          } else if (onStack[to]) {
            low[node] = std::min(low[node], order[to]);
          }
          continue;
        }
        const uint32_t done = node;
        calls.pop_back();
        if (!calls.empty()) low[calls.back().first] = std::min(low[calls.back().first], low[done]);
        if (low[done] != order[done]) continue;
        std::vector<uint32_t> part;
        uint32_t member;
        do {
          member = stack.back();
          stack.pop_back();
          onStack[member] = false;
          part.push_back(member);
        } while (member != done);
        const bool selfLoop =
            std::find(next[done].begin(), next[done].end(), done) != next[done].end();
        if (part.size() < 2 && !selfLoop) continue;
        std::sort(part.begin(), part.end());
        TFinding cycle{TFindingKind::BroaderCycle, entries[part.front()].Key, {}, broader_};
        for (uint32_t at : part) cycle.Terms.push_back(entries[at].Key);
        cycles.push_back(std::move(cycle));
      }
    }
    std::sort(cycles.begin(), cycles.end(),
              [](const TFinding& a, const TFinding& b) { return a.Term < b.Term; });
    for (TFinding& cycle : cycles) Add(std::move(cycle));
  }

  // Headings are compared by their letters and digits alone.
  static std::string Letters(std::string_view heading) {
    std::string letters;
    for (char c : heading) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
      if (IsWordChar(c) || static_cast<unsigned char>(c) >= 0x80) letters += c;
    }
    return letters;
  }

  void CheckSimilarHeadings() {
    std::unordered_map<std::string, std::vector<uint32_t>> groups;
    const std::vector<TEntry>& entries = snapshot_.Entries();
    for (uint32_t i = 0; i < entries.size(); ++i)
      if (!entries[i].KeywordEntry)
        if (std::string letters = Letters(entries[i].Key); !letters.empty())
          groups[std::move(letters)].push_back(i);
    std::vector<const std::vector<uint32_t>*> similar;
    for (const auto& [letters, members] : groups)
      if (members.size() > 1) similar.push_back(&members);
    std::sort(similar.begin(), similar.end(),
              [](const auto* a, const auto* b) { return a->front() < b->front(); });
    for (const auto* members : similar) {
      TFinding finding{TFindingKind::SimilarHeadings, entries[members->front()].Key};
      for (uint32_t at : *members) finding.Terms.push_back(entries[at].Key);
      Add(std::move(finding));
    }
  }

  TThesaur& th_;
  const TSnapshot& snapshot_;
  const int16_t broader_;
  const int16_t leadIn_;
  std::vector<TFinding> findings_;
};

std::string LinktypeName(const TThesaur& thesaurus, int16_t linktype) {
  const std::string mnemonic = thesaurus.GetMnemonic(linktype);
  return mnemonic.empty() ? std::to_string(linktype) : mnemonic;
}

std::string Joined(const std::vector<std::string>& terms) {
  std::string text;
  for (const std::string& term : terms) text += (text.empty() ? "" : ", ") + term;
  return text;
}

std::string Missing(bool deleted) {
  return deleted ? "a term that is deleted" : "a term that does not exist";
}

bool IsStrayCompoundReciprocal(const TThesaur& thesaurus, const TFinding& finding) {
  return finding.Kind == TFindingKind::MissingReciprocal &&
         thesaurus.CompoundOrigin(finding.Linktype) != 0;
}

}  // namespace

const char* FindingKindName(TFindingKind kind) {
  switch (kind) {
    case TFindingKind::MissingReciprocal:
      return "missing-reciprocal";
    case TFindingKind::DanglingReference:
      return "dangling-reference";
    case TFindingKind::BroaderCycle:
      return "broader-cycle";
    case TFindingKind::LeadInToLeadIn:
      return "lead-in-to-lead-in";
    case TFindingKind::LeadInWithReferences:
      return "lead-in-with-references";
    case TFindingKind::NoReferences:
      return "no-references";
    case TFindingKind::SimilarHeadings:
      return "similar-headings";
    case TFindingKind::UnnamedLinktype:
      return "unnamed-linktype";
    case TFindingKind::KeywordEntryNowhere:
      return "keyword-entry-nowhere";
  }
  return "";
}

bool IsFixable(TFindingKind kind) {
  return kind == TFindingKind::MissingReciprocal || kind == TFindingKind::DanglingReference ||
         kind == TFindingKind::KeywordEntryNowhere;
}

std::string DescribeFinding(const TThesaur& thesaurus, const TFinding& f) {
  const auto name = [&](int16_t linktype) { return LinktypeName(thesaurus, linktype); };
  const std::string link = f.Term + " has " + name(f.Linktype) + " " + f.Target;
  switch (f.Kind) {
    case TFindingKind::MissingReciprocal: {
      if (IsStrayCompoundReciprocal(thesaurus, f))
        return link + ", but no compound term of " + f.Target + " contains " + f.Term;
      const std::string holder = f.Terms.empty() ? f.Target : "its component " + f.Terms.front();
      const std::string expected = name(f.Expected);
      if (f.Held == 0) return link + ", but " + holder + " holds no " + expected + " back";
      return link + ", but " + holder + " holds " + name(f.Held) + " back instead of " + expected;
    }
    case TFindingKind::DanglingReference:
      if (!f.Terms.empty())
        return link + ", but its component " + f.Terms.front() + " is " + Missing(f.TargetDeleted);
      return link + ", " + Missing(f.TargetDeleted);
    case TFindingKind::BroaderCycle:
      return "broader terms (" + name(f.Linktype) + ") form a cycle: " + Joined(f.Terms);
    case TFindingKind::LeadInToLeadIn:
      return link + ", itself a lead-in term";
    case TFindingKind::LeadInWithReferences:
      return f.Term + " is a lead-in term but also has " + name(f.Linktype) + " " + f.Target;
    case TFindingKind::NoReferences:
      return f.Term + " has no references";
    case TFindingKind::SimilarHeadings:
      return "headings differ only in punctuation or blanks: " + Joined(f.Terms);
    case TFindingKind::UnnamedLinktype:
      return f.Term + " has links of linktype " + std::to_string(f.Linktype) +
             ", which has no mnemonic";
    case TFindingKind::KeywordEntryNowhere:
      if (f.Target.empty()) return "keyword entry " + f.Term + " holds no links";
      return "keyword entry " + f.Term + " points at " + f.Target + ", " + Missing(f.TargetDeleted);
  }
  return "";
}

std::vector<TFinding> CheckConsistency(TThesaur& thesaurus, TPrompter& prompter) {
  const TSnapshot snapshot(thesaurus, prompter);
  return TChecker(thesaurus, snapshot).Run();
}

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
