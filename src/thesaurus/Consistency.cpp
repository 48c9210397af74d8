// The consistency report: one read of every key, then every check in memory.
#include "thesaurus/Consistency.h"

#include <algorithm>
#include <future>
#include <string_view>
#include <utility>

#include "thesaurus/LinkList.h"
#include "thesaurus/LinkSnapshot.h"

namespace ravo {
namespace {

constexpr uint32_t kNone = TLinkSnapshot::kNone;
using TLink = TLinkSnapshot::TLink;

// What the settings say of each linktype, looked up once per linktype instead of once per link.
class TLinktypeFacts {
 public:
  explicit TLinktypeFacts(const TThesaur& thesaurus) : th_(thesaurus) {
    for (int linktype = 0; linktype < kTable; ++linktype) {
      const auto l = static_cast<int16_t>(linktype);
      facts_[linktype] = {th_.Reciprocal(l), th_.CompoundReciprocal(l), th_.CompoundOrigin(l),
                          !th_.GetMnemonic(l).empty()};
    }
  }
  int16_t Reciprocal(int16_t l) const {
    return InTable(l) ? facts_[l].Reciprocal : th_.Reciprocal(l);
  }
  int16_t CompoundReciprocal(int16_t l) const {
    return InTable(l) ? facts_[l].CompoundReciprocal : th_.CompoundReciprocal(l);
  }
  int16_t CompoundOrigin(int16_t l) const {
    return InTable(l) ? facts_[l].CompoundOrigin : th_.CompoundOrigin(l);
  }
  bool Named(int16_t l) const { return InTable(l) ? facts_[l].Named : !th_.GetMnemonic(l).empty(); }

 private:
  static constexpr int kTable = 256;
  static bool InTable(int16_t l) { return l >= 0 && l < kTable; }
  struct TFacts {
    int16_t Reciprocal, CompoundReciprocal, CompoundOrigin;
    bool Named;
  };
  const TThesaur& th_;
  TFacts facts_[kTable];
};

// Headings are compared by their letters and digits alone.
std::string Letters(std::string_view heading) {
  std::string letters;
  for (char c : heading) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    if (IsWordChar(c) || static_cast<unsigned char>(c) >= 0x80) letters += c;
  }
  return letters;
}

class TChecker {
 public:
  TChecker(TThesaur& thesaurus, const TLinkSnapshot& snapshot)
      : th_(thesaurus),
        facts_(thesaurus),
        snap_(snapshot),
        broader_(thesaurus.LinktypeOfMnemonic("BT")),
        leadIn_(thesaurus.LinktypeOfMnemonic("USE")),
        keywordBack_(thesaurus.KeywordLinktype != 0 ? facts_.Reciprocal(thesaurus.KeywordLinktype)
                                                    : 0) {
    keywordEntry_.resize(snap_.Size());
    for (uint32_t e = 0; e < snap_.Size(); ++e) keywordEntry_[e] = IsKeywordEntry(e);
  }

  // The cycles and the similar headings need only the snapshot, and the terms' own checks only
  // read it too: the cycles, the headings and the second half of the terms are checked on
  // threads of their own. Whether a missing target is a deleted key is asked of the file
  // afterwards, here, since its cursor is not for two threads.
  std::vector<TFinding> Run() {
    auto cycles = std::async(std::launch::async, [this] { return BroaderCycles(); });
    auto similar = std::async(std::launch::async, [this] { return SimilarHeadings(); });
    const uint32_t middle = snap_.Size() / 2;
    TChecker second(th_, snap_);
    auto later = std::async(std::launch::async, [&second, middle] { second.CheckTerms(middle); });
    CheckTerms(0, middle);
    later.get();
    ResolvePending();
    second.ResolvePending();
    for (TFinding& finding : second.findings_) Add(std::move(finding));
    for (std::future<std::vector<TFinding>>* found : {&cycles, &similar})
      for (TFinding& finding : found->get()) Add(std::move(finding));
    return std::move(findings_);
  }

 private:
  // The terms' own checks, of the entries from `begin` to `end` (the last one by default).
  void CheckTerms(uint32_t begin, uint32_t end = UINT32_MAX) {
    for (uint32_t e = begin; e < std::min(end, snap_.Size()); ++e) {
      CheckLinktypes(e);
      if (keywordEntry_[e]) CheckKeywordEntry(e);
      CheckReciprocals(e);
      CheckStrayCompoundReciprocals(e);
      if (!keywordEntry_[e]) {
        CheckLeadIn(e);
        if (!HasReference(e, 0)) Add({TFindingKind::NoReferences, Key(e)});
      }
    }
  }

  void Add(TFinding finding) { findings_.push_back(std::move(finding)); }
  // A finding about a target no live key is: whether it is deleted is settled by ResolvePending.
  // For a compound's component that also decides the kind: a deleted one is dangling, one that
  // never was a term is one SetLink makes, whose reciprocal is missing.
  void AddWithGoneTarget(TFinding finding, uint32_t owner, bool component) {
    pending_.push_back({findings_.size(), owner, component});
    Add(std::move(finding));
  }
  void ResolvePending() {
    for (const TPending& pending : pending_) {
      TFinding& finding = findings_[pending.Finding];
      const std::string& gone = pending.Component ? finding.Terms.front() : finding.Target;
      finding.TargetDeleted = Deleted(gone);
      if (pending.Component && !finding.TargetDeleted) {
        finding.Kind = TFindingKind::MissingReciprocal;
        finding.Expected = th_.BackLinktype(snap_.Links(pending.Owner), gone);
      }
    }
  }
  std::string Key(uint32_t e) const { return std::string(snap_.Key(e)); }
  std::string Text(const TLink& link) const { return std::string(snap_.Text(link)); }

  bool IsKeywordEntry(uint32_t e) const {
    // Only a key ending in the suffix can be one: the links are listed for those alone.
    const std::string_view key = snap_.Key(e);
    return th_.KeywordLinktype != 0 && key.back() == th_.KeywordSuffix &&
           th_.IsKeywordEntry(key, snap_.Links(e));
  }

  // A key that is no live term: deleted (its key stays until packing) or never made.
  bool Deleted(const std::string& key) {
    return key.size() <= static_cast<size_t>(idb::kMaxKeyLength) && th_.FindKey(key) &&
           th_.GetKey() == key;
  }

  // What the entry `owner` says the live entry `holder` must hold back to it: the model's
  // BackLinktype. Without compound links that is the reciprocal of the first link to the holder
  // (its second half, the compound reciprocal, is then 0), which needs no link list.
  int16_t BackLinktype(uint32_t owner, uint32_t holder) const {
    if (snap_.HasCompound(owner))
      return th_.BackLinktype(snap_.Links(owner), std::string(snap_.Key(holder)));
    for (const TLink* link = snap_.LinksBegin(owner); link != snap_.LinksEnd(owner); ++link)
      if (link->Target == holder) return facts_.Reciprocal(link->Linktype);
    return 0;
  }
  // The linktype of the first link of `holder` to `owner`; 0 when there is none.
  int16_t HeldBack(uint32_t holder, uint32_t owner) const {
    for (const TLink* link = snap_.LinksBegin(holder); link != snap_.LinksEnd(holder); ++link)
      if (link->Target == owner) return link->Linktype;
    return 0;
  }

  // A reference: its linktype has a reciprocal or is a compound reciprocal, and it is not one of
  // the automatic links to keyword entries; `except` is a linktype left out.
  bool IsReference(const TLink& link, int16_t except) const {
    if (link.Linktype == except) return false;
    if (keywordBack_ != 0 && link.Linktype == keywordBack_ &&
        (link.Target == kNone || keywordEntry_[link.Target]))
      return false;
    return facts_.Reciprocal(link.Linktype) != 0 || facts_.CompoundOrigin(link.Linktype) != 0;
  }
  bool HasReference(uint32_t e, int16_t except) const {
    return std::any_of(snap_.LinksBegin(e), snap_.LinksEnd(e),
                       [&](const TLink& link) { return IsReference(link, except); });
  }

  void CheckLinktypes(uint32_t e) {
    for (const TLink* link = snap_.LinksBegin(e); link != snap_.LinksEnd(e); ++link)
      if (!facts_.Named(link->Linktype) &&
          std::none_of(snap_.LinksBegin(e), link,
                       [link](const TLink& earlier) { return earlier.Linktype == link->Linktype; }))
        Add({TFindingKind::UnnamedLinktype, Key(e), {}, link->Linktype});
  }

  void CheckKeywordEntry(uint32_t e) {
    if (snap_.LinkCount(e) == 0) Add({TFindingKind::KeywordEntryNowhere, Key(e)});
    for (const TLink* link = snap_.LinksBegin(e); link != snap_.LinksEnd(e); ++link)
      if (link->Target == kNone) {
        AddWithGoneTarget({TFindingKind::KeywordEntryNowhere, Key(e), Text(*link), link->Linktype},
                          e, false);
      }
  }

  // A deleted target takes its references with it, as deleting it would have: each link to it
  // is dangling, compound ones first (taking away the direct link first would make the model
  // bring the deleted target back for the compound's sake). A missing component that never was a
  // term is one SetLink makes: its reciprocal is missing. A live target must hold back what the
  // link owes, each target once (the first link to it, direct ones before compound ones, decides).
  void CheckReciprocals(uint32_t e) {
    std::vector<TFinding> direct;
    holders_.clear();
    for (const TLink* link = snap_.LinksBegin(e); link != snap_.LinksEnd(e); ++link) {
      if (snap_.HasCompound(e) && IsCompound(snap_.Text(*link))) continue;
      if (facts_.Reciprocal(link->Linktype) == 0) continue;
      if (link->Target != kNone) {
        AddHolder(link->Target, link);
      } else if (!keywordEntry_[e]) {
        direct.push_back({TFindingKind::DanglingReference, Key(e), Text(*link), link->Linktype});
      }
    }
    if (snap_.HasCompound(e)) CheckCompoundLinks(e);
    for (TFinding& finding : direct) AddWithGoneTarget(std::move(finding), e, false);
    for (const auto& [holder, link] : holders_) {
      const int16_t expected = BackLinktype(e, holder);
      const int16_t held = HeldBack(holder, e);
      if (held == expected) continue;
      TFinding finding{
          TFindingKind::MissingReciprocal, Key(e), Text(*link), link->Linktype, expected, held};
      if (IsCompound(finding.Target)) finding.Terms = {Key(holder)};
      Add(std::move(finding));
    }
  }

  void AddHolder(uint32_t holder, const TLink* link) {
    for (const auto& present : holders_)
      if (present.first == holder) return;
    holders_.emplace_back(holder, link);
  }

  void CheckCompoundLinks(uint32_t e) {
    for (const TLink* link = snap_.LinksBegin(e); link != snap_.LinksEnd(e); ++link) {
      const std::string text = Text(*link);
      if (!IsCompound(text) || facts_.CompoundReciprocal(link->Linktype) == 0) continue;
      bool reported = false;
      for (const std::string& component : Components(text)) {
        if (const uint32_t holder = snap_.Find(component); holder != kNone) {
          AddHolder(holder, link);
          continue;
        }
        if (reported || keywordEntry_[e]) continue;
        reported = true;
        TFinding finding{TFindingKind::DanglingReference, Key(e), text, link->Linktype};
        finding.Terms = {component};
        AddWithGoneTarget(std::move(finding), e, true);
      }
    }
  }

  // A compound reciprocal stands only while the target holds a compound link containing the term
  // (and no direct reference to it, whose own check covers the pair).
  void CheckStrayCompoundReciprocals(uint32_t e) {
    for (const TLink* link = snap_.LinksBegin(e); link != snap_.LinksEnd(e); ++link) {
      if (facts_.CompoundOrigin(link->Linktype) == 0 || IsCompound(snap_.Text(*link))) continue;
      if (link->Target == kNone) {
        AddWithGoneTarget({TFindingKind::DanglingReference, Key(e), Text(*link), link->Linktype}, e,
                          false);
      } else if (facts_.Reciprocal(HeldBack(link->Target, e)) == 0 &&
                 BackLinktype(link->Target, e) != link->Linktype) {
        Add({TFindingKind::MissingReciprocal, Key(e), Text(*link), link->Linktype});
      }
    }
  }

  void CheckLeadIn(uint32_t e) {
    if (leadIn_ == 0) return;
    bool leadIn = false;
    for (const TLink* link = snap_.LinksBegin(e); link != snap_.LinksEnd(e); ++link) {
      if (link->Linktype != leadIn_) continue;
      leadIn = true;
      if (link->Target != kNone &&
          std::any_of(snap_.LinksBegin(link->Target), snap_.LinksEnd(link->Target),
                      [this](const TLink& back) { return back.Linktype == leadIn_; }))
        Add({TFindingKind::LeadInToLeadIn, Key(e), Text(*link), leadIn_});
    }
    if (!leadIn) return;
    for (const TLink* link = snap_.LinksBegin(e); link != snap_.LinksEnd(e); ++link)
      if (IsReference(*link, leadIn_)) {
        Add({TFindingKind::LeadInWithReferences, Key(e), Text(*link), link->Linktype});
        return;
      }
  }

  // Strongly connected parts of the graph of broader references (Tarjan, without recursion so
  // that a long chain cannot exhaust the stack); each part of two or more terms, or a term that
  // is its own broader term, is one cycle.
  std::vector<TFinding> BroaderCycles() const {
    if (broader_ == 0) return {};
    const uint32_t n = snap_.Size();
    const auto isEdge = [this](const TLink& link) {
      return link.Linktype == broader_ && link.Target != kNone;
    };
    std::vector<uint32_t> order(n, kNone), low(n, 0), stack;
    std::vector<bool> onStack(n, false);
    std::vector<std::pair<uint32_t, const TLink*>> calls;  // (node, next link to follow)
    uint32_t counter = 0;
    std::vector<TFinding> cycles;
    for (uint32_t root = 0; root < n; ++root) {
      if (order[root] != kNone ||
          std::none_of(snap_.LinksBegin(root), snap_.LinksEnd(root), isEdge))
        continue;
      calls.emplace_back(root, snap_.LinksBegin(root));
      order[root] = low[root] = counter++;
      stack.push_back(root);
      onStack[root] = true;
      while (!calls.empty()) {
        auto& [node, link] = calls.back();
        if (link != snap_.LinksEnd(node)) {
          const TLink& followed = *link++;
          if (!isEdge(followed)) continue;
          const uint32_t to = followed.Target;
          if (order[to] == kNone) {
            order[to] = low[to] = counter++;
            stack.push_back(to);
            onStack[to] = true;
            calls.emplace_back(to, snap_.LinksBegin(to));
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
            std::any_of(snap_.LinksBegin(done), snap_.LinksEnd(done),
                        [&](const TLink& loop) { return isEdge(loop) && loop.Target == done; });
        if (part.size() < 2 && !selfLoop) continue;
        std::sort(part.begin(), part.end());
        TFinding cycle{TFindingKind::BroaderCycle, Key(part.front()), {}, broader_};
        for (uint32_t at : part) cycle.Terms.push_back(Key(at));
        cycles.push_back(std::move(cycle));
      }
    }
    std::sort(cycles.begin(), cycles.end(),
              [](const TFinding& a, const TFinding& b) { return a.Term < b.Term; });
    return cycles;
  }

  // Entries sorted by a hash of their letters bring similar headings together cheaply; the
  // letters themselves are compared only within a run of equal hashes.
  std::vector<TFinding> SimilarHeadings() const {
    std::vector<std::pair<uint64_t, uint32_t>> hashes;
    hashes.reserve(snap_.Size());
    for (uint32_t e = 0; e < snap_.Size(); ++e)
      if (!keywordEntry_[e]) hashes.emplace_back(LettersHash(snap_.Key(e)), e);
    std::sort(hashes.begin(), hashes.end());
    std::vector<TFinding> groups;
    for (size_t i = 0; i < hashes.size();) {
      size_t end = i + 1;
      while (end < hashes.size() && hashes[end].first == hashes[i].first) ++end;
      if (end - i > 1) GroupSimilar(hashes, i, end, groups);
      i = end;
    }
    std::sort(groups.begin(), groups.end(),
              [](const TFinding& a, const TFinding& b) { return a.Term < b.Term; });
    return groups;
  }

  void GroupSimilar(const std::vector<std::pair<uint64_t, uint32_t>>& hashes, size_t begin,
                    size_t end, std::vector<TFinding>& groups) const {
    std::vector<std::pair<std::string, uint32_t>> run;
    for (size_t i = begin; i < end; ++i)
      if (std::string letters = Letters(snap_.Key(hashes[i].second)); !letters.empty())
        run.emplace_back(std::move(letters), hashes[i].second);
    std::sort(run.begin(), run.end());  // entries in key order within equal letters
    for (size_t i = 0; i < run.size();) {
      size_t same = i + 1;
      while (same < run.size() && run[same].first == run[i].first) ++same;
      if (same - i > 1) {
        TFinding group{TFindingKind::SimilarHeadings, Key(run[i].second)};
        for (size_t k = i; k < same; ++k) group.Terms.push_back(Key(run[k].second));
        groups.push_back(std::move(group));
      }
      i = same;
    }
  }

  // FNV-1a over the letters Letters keeps, without making the string.
  static uint64_t LettersHash(std::string_view heading) {
    uint64_t hash = 14695981039346656037ull;
    for (char c : heading) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
      if (IsWordChar(c) || static_cast<unsigned char>(c) >= 0x80)
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    return hash;
  }

  TThesaur& th_;
  const TLinktypeFacts facts_;
  const TLinkSnapshot& snap_;
  const int16_t broader_;
  const int16_t leadIn_;
  const int16_t keywordBack_;  // the linktype terms hold to their keyword entries, if any
  std::vector<bool> keywordEntry_;
  std::vector<std::pair<uint32_t, const TLink*>> holders_;  // of the entry being checked
  std::vector<TFinding> findings_;
  struct TPending {
    size_t Finding;  // in findings_
    uint32_t Owner;  // the entry the finding is about
    bool Component;  // the gone target is a compound's component
  };
  std::vector<TPending> pending_;
};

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

std::string LinktypeName(const TThesaur& thesaurus, int16_t linktype) {
  const std::string mnemonic = thesaurus.GetMnemonic(linktype);
  return mnemonic.empty() ? std::to_string(linktype) : mnemonic;
}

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
  const TLinkSnapshot snapshot(thesaurus, prompter);
  return TChecker(thesaurus, snapshot).Run();
}

}  // namespace ravo
