// The structure transformations "Delete link 3" and "Make virtual node", and applying the rules.
#include "thesaurus/StructureTransform.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/CodePage1252.h"
#include "thesaurus/TermWalk.h"

namespace ravo {
namespace {

constexpr size_t kNodeNameLength = 255;  // the part of a node name that tells nodes apart
constexpr int16_t kLastLinktype = 255;

// Link types are 1..255; a rule with any other value matches no link, and making links of such a
// type (or removing links for a 0) would corrupt the thesaurus, so the whole rule does nothing.
bool IsRuleLinktype(int16_t linktype) {
  return linktype >= 1 && linktype <= kLastLinktype;
}

bool AreRuleLinktypes(int16_t l1, int16_t l2, int16_t l3) {
  return IsRuleLinktype(l1) && IsRuleLinktype(l2) && IsRuleLinktype(l3);
}

bool SameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && UpperCase1252(a) == UpperCase1252(b);
}

// The text of `texts` that equals `text` ignoring letter case, if any.
std::optional<std::string> MatchIn(const std::vector<std::string>& texts, std::string_view text) {
  const auto match = std::find_if(texts.begin(), texts.end(), [text](const std::string& other) {
    return SameText(other, text);
  });
  if (match == texts.end()) return std::nullopt;
  return *match;
}

// The links of `term`; none when it is not a live term.
TStringPairList LinksOf(TThesaur& thesaurus, const std::string& term) {
  TStringPairList links;
  if (thesaurus.FindKey(term) && !thesaurus.NoData()) thesaurus.ReadLinks(links);
  return links;
}

// The linktype of the link from `links`' owner to `target`; 0 for none.
int16_t LinktypeTo(const TStringPairList& links, const std::string& target) {
  const auto link = std::find_if(links.begin(), links.end(),
                                 [&target](const TStringPair& l) { return l.Text == target; });
  return link == links.end() ? 0 : link->Pair.First;
}

// A term with the texts of its references of the collecting linktype.
struct TCollected {
  std::string Term;
  std::vector<std::string> Texts;
};

// A set of shared references and the node term that stands for it.
struct TGroup {
  std::string Name;
  std::vector<std::string> Members;
};

std::vector<TCollected> CollectReferences(TThesaur& thesaurus, TPrompter& prompter, int16_t l3) {
  std::vector<TCollected> collection;
  ForEachTerm(thesaurus, prompter, "", "", [&](const std::string& term) {
    TStringPairList links;
    thesaurus.ReadLinks(links);
    TCollected entry{term, {}};
    for (const TStringPair& link : links)
      if (link.Pair.First == l3) entry.Texts.push_back(link.Text);
    if (entry.Texts.size() >= 2) collection.push_back(std::move(entry));
  });
  return collection;
}

// Every set of two or more texts that two collected terms share, once per node name.
std::vector<TGroup> SharedGroups(const std::vector<TCollected>& collection) {
  std::vector<TGroup> groups;
  for (size_t s = 0; s < collection.size(); ++s) {
    for (size_t t = s + 1; t < collection.size(); ++t) {
      TGroup group;
      for (const std::string& text : collection[s].Texts)
        if (MatchIn(collection[t].Texts, text)) group.Members.push_back(text);
      if (group.Members.size() < 2) continue;
      for (const std::string& member : group.Members) group.Name += ":" + member;
      group.Name.resize(std::min(group.Name.size(), kNodeNameLength));
      const bool known = std::any_of(groups.begin(), groups.end(), [&group](const TGroup& other) {
        return SameText(other.Name, group.Name);
      });
      if (!known) groups.push_back(std::move(group));
    }
  }
  return groups;
}

// Creates the node of `group` linked to each member; true when every link was made, so that the
// node can take the place of the terms' direct links. A compound name (with "+") cannot be linked
// from and a name longer than a key cannot be stored: either node would leave the terms linked
// to nothing, so neither is made.
bool MakeNode(TThesaur& thesaurus, const TGroup& group, int16_t l2) {
  if (group.Name.find('+') != std::string::npos || !thesaurus.AddKey(group.Name)) return false;
  bool complete = true;
  for (const std::string& member : group.Members) {
    thesaurus.SetLink(l2, group.Name, member);
    complete = complete && thesaurus.LinkResult == 0;
  }
  return complete;
}

// Replaces `entry`'s direct links to the members of `group` by one link to its node, when the
// term holds them all. The links removed are the term's own (its spelling of each member); they
// stay when the link to the node is refused, and a node is never rewritten onto itself.
void LinkToNode(TThesaur& thesaurus, const TCollected& entry, const TGroup& group, int16_t l1) {
  if (entry.Term == group.Name) return;
  std::vector<std::string> own;
  for (const std::string& member : group.Members) {
    std::optional<std::string> match = MatchIn(entry.Texts, member);
    if (!match) return;
    own.push_back(std::move(*match));
  }
  thesaurus.SetLink(l1, entry.Term, group.Name);
  if (thesaurus.LinkResult != 0) return;
  for (const std::string& text : own) thesaurus.SetLink(0, entry.Term, text);
}

}  // namespace

std::string TransformationName(int16_t transformation) {
  switch (transformation) {
    case static_cast<int16_t>(TTransformation::DeleteLink3):
      return "Delete link 3";
    case static_cast<int16_t>(TTransformation::MakeVirtualNode):
      return "Make virtual node";
    default:
      return "";
  }
}

void DeleteLink3(TThesaur& thesaurus, TPrompter& prompter, int16_t l1, int16_t l2, int16_t l3) {
  if (!AreRuleLinktypes(l1, l2, l3)) return;
  ForEachTerm(thesaurus, prompter, "", "", [&](const std::string& term) {
    const TStringPairList references = LinksOf(thesaurus, term);
    // The references are read once, so a link removed here still serves as a first step. That is
    // sound unless the path would rest on the very link it removes: with a linktype that is its
    // own reciprocal, each side of a triangle would remove the other and the term would lose its
    // place in the structure. So each removed link remembers the first step that removed it.
    std::vector<std::optional<size_t>> removedBy(references.size());
    const auto restsOn = [&removedBy](size_t step, size_t target) {
      for (size_t k = step; removedBy[k]; k = *removedBy[k])
        if (*removedBy[k] == target) return true;
      return false;
    };
    for (size_t i = 0; i < references.size(); ++i) {
      if (references[i].Pair.First != l1) continue;
      std::optional<TStringPairList> stepLinks;  // read when a second entry needs them
      for (size_t j = 0; j < references.size(); ++j) {
        if (j == i || references[j].Pair.First != l2 || removedBy[j] || restsOn(i, j)) continue;
        if (!stepLinks) stepLinks = LinksOf(thesaurus, references[i].Text);
        if (LinktypeTo(*stepLinks, references[j].Text) != l3) continue;
        thesaurus.SetLink(0, term, references[j].Text);
        removedBy[j] = i;
      }
    }
  });
}

void MakeVirtualNode(TThesaur& thesaurus, TPrompter& prompter, int16_t l1, int16_t l2, int16_t l3) {
  if (!AreRuleLinktypes(l1, l2, l3)) return;
  const std::vector<TCollected> collection = CollectReferences(thesaurus, prompter, l3);
  std::vector<TGroup> nodes;
  for (TGroup& group : SharedGroups(collection))
    if (MakeNode(thesaurus, group, l2)) nodes.push_back(std::move(group));
  for (const TCollected& entry : collection)
    for (const TGroup& node : nodes) LinkToNode(thesaurus, entry, node, l1);
}

void ApplyTransformRules(TThesaur& thesaurus, TPrompter& prompter) {
  constexpr int16_t kDeleteLink3On = NewRuleKind(TTransformation::DeleteLink3);
  constexpr int16_t kMakeVirtualNodeOn = NewRuleKind(TTransformation::MakeVirtualNode);
  for (const TTraRule& rule : thesaurus.TransformRules) {
    if (rule.Kind == kDeleteLink3On)
      DeleteLink3(thesaurus, prompter, rule.Linktype1, rule.Linktype2, rule.Linktype3);
    else if (rule.Kind == kMakeVirtualNodeOn)
      MakeVirtualNode(thesaurus, prompter, rule.Linktype1, rule.Linktype2, rule.Linktype3);
  }
}

}  // namespace ravo
