// TThesaur: terms, links with their reciprocals, notes and keyword entries.
#include <algorithm>

#include "thesaurus/LinkList.h"
#include "thesaurus/RecordIO.h"
#include "thesaurus/Thesau32.h"

namespace ravo {
namespace {

constexpr size_t kMaxTargetLength = 255;

bool IsCompound(std::string_view term) {
  return term.find('+') != std::string_view::npos;
}

bool IsWordChar(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z');
}

std::string CutTarget(const std::string& target) {
  return target.substr(0, kMaxTargetLength);
}

// The non-empty pieces of a compound term between its "+" signs, in order.
std::vector<std::string> Components(std::string_view compound) {
  std::vector<std::string> pieces;
  size_t start = 0;
  for (;;) {
    const size_t plus = compound.find('+', start);
    const std::string_view piece = compound.substr(start, plus - start);
    if (!piece.empty()) pieces.emplace_back(piece);
    if (plus == std::string_view::npos) return pieces;
    start = plus + 1;
  }
}

}  // namespace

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

int16_t TThesaur::IncompatibleLinktype(int16_t linktype, const TStringPairList& links) const {
  if (Incompatibles.empty()) return 0;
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

TThesaur::TPutOutcome TThesaur::Put(int16_t linktype, const std::string& fromTerm,
                                    const std::string& toTerm) {
  TPutOutcome outcome;
  if (linktype == 0 ? !FindKey(fromTerm) || NoData() : !AddKey(fromTerm)) return outcome;

  TStringPairList links;
  ReadLinks(links);
  if (const int16_t conflict = IncompatibleLinktype(linktype, links); conflict != 0) {
    LinkResult = conflict;
    outcome.Refused = true;
    return outcome;
  }
  const auto old = std::find_if(links.begin(), links.end(),
                                [&](const TStringPair& link) { return link.Text == toTerm; });
  if (old != links.end()) outcome.Replaced = old->Pair.First;
  RemoveLinksTo(links, toTerm);
  if (linktype != 0 && !toTerm.empty()) InsertLink(links, toTerm, linktype);

  WriteRecord(*this, EncodeLinkList(links));
  LinkCount = static_cast<int16_t>(links.size());
  outcome.Written = true;
  return outcome;
}

void TThesaur::PutLink(int16_t linktype, const std::string& fromTerm, const std::string& toTerm) {
  Put(linktype, fromTerm, CutTarget(toTerm));
}

bool TThesaur::LinkBack(int16_t linktype, const std::string& fromTerm, const std::string& toTerm) {
  if (!IsCompound(toTerm)) return !Put(Reciprocal(linktype), toTerm, fromTerm).Refused;
  // Components already linked when a later one refuses keep their links.
  const int16_t compoundReciprocal = CompoundReciprocal(linktype);
  for (const std::string& component : Components(toTerm))
    if (Put(compoundReciprocal, component, fromTerm).Refused) return false;
  return true;
}

void TThesaur::SetLink(int16_t linktype, const std::string& fromTerm, const std::string& toTarget) {
  LinkResult = 0;
  if (CompoundOrigin(linktype) != 0) {
    LinkResult = kLinkOnlyAutomatic;
    return;
  }
  if (IsCompound(fromTerm)) {
    LinkResult = kLinkFromCompound;
    return;
  }
  const std::string toTerm = CutTarget(toTarget);
  const TPutOutcome first = Put(linktype, fromTerm, toTerm);
  if (first.Refused) return;
  // When the other side refuses, from-term gets back the link it had to the target (or none).
  if (!LinkBack(linktype, fromTerm, toTerm)) Put(first.Replaced, fromTerm, toTerm);
}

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

void TThesaur::AddTerm(const std::string& term) {
  if (IsCompound(term) || !AddKey(term) || KeywordLinktype == 0) return;
  for (const std::string& key : KeywordEntryKeys(term)) SetLink(KeywordLinktype, key, term);
}

void TThesaur::DeleteTerm(const std::string& term) {
  if (!FindKey(term)) return;
  TStringPairList links;
  ReadLinks(links);
  for (const TStringPair& link : links) LinkBack(0, term, link.Text);
  EraseKey(term);
  // With a reciprocal, the keyword entries' links went with the term's own links above.
  if (Reciprocal(KeywordLinktype) != 0) return;
  for (const std::string& key : KeywordEntryKeys(term))
    if (Put(0, key, term).Written && LinkCount == 0) EraseKey(key);
}

void TThesaur::CopyLinks(const std::string& fromTerm, const std::string& toTerm) {
  if (thekeys::IsSettingsKey(fromTerm) || thekeys::IsSettingsKey(toTerm)) return;
  if (!FindKey(fromTerm)) return;
  TStringPairList links;
  ReadLinks(links);
  AddTerm(toTerm);
  for (const TStringPair& link : links) SetLink(link.Pair.First, toTerm, link.Text);
}

void TThesaur::GetTermsPage(const std::string& key, int count, std::vector<std::string>& list) {
  list.clear();
  const size_t wanted = count > 0 ? static_cast<size_t>(count) : 0;
  FindKey(key);
  while (list.size() < wanted / 2 && PrevKey()) {
    std::string previous = GetKey();
    if (thekeys::IsBelowTerms(previous)) break;
    if (!NoData()) list.insert(list.begin(), std::move(previous));
  }
  FindKey(key);
  while (list.size() < wanted) {
    std::string next = GetKey();
    if (next.empty()) break;
    if (!NoData() && !thekeys::IsBelowTerms(next)) list.push_back(std::move(next));
    if (!NextKey()) break;
  }
}

void TThesaur::ListPrefixed(const std::string& prefix, std::vector<std::string>& list) {
  FindKey(prefix);
  for (std::string key = GetKey(); !key.empty() && key.starts_with(prefix); key = GetKey()) {
    list.push_back(std::move(key));
    if (!NextKey()) break;
  }
}

}  // namespace ravo
