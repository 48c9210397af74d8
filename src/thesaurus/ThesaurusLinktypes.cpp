// TThesaur: linktypes (mnemonics, reciprocals, compound reciprocals, weights, arrow styles),
// incompatible pairs and keyword settings.
#include <algorithm>

#include "thesaurus/RecordIO.h"
#include "thesaurus/SettingsRecords.h"
#include "thesaurus/Thesaurus.h"

namespace ravo {
namespace {

// The first entry for `linktype` in a linktype table (const or not); null when there is none.
template <class List>
auto FirstEntry(List& linktypes, int16_t linktype) -> decltype(&linktypes.front()) {
  const auto found = std::find_if(linktypes.begin(), linktypes.end(),
                                  [linktype](const auto& e) { return e.Pair.First == linktype; });
  // The pointer leads into the table itself, so it must not be kept across a push_back or an
  // assignment to the table.
  return found == linktypes.end() ? nullptr : &*found;
}

// Gives 0 both for an unknown linktype and for one without a reciprocal.
int16_t TableReciprocal(const TStringPairList& linktypes, int16_t linktype) {
  const TStringPair* entry = FirstEntry(linktypes, linktype);
  return entry ? entry->Pair.Second : 0;
}

// Makes L and R each other's reciprocal in a linktype table; their old partners lose theirs.
void PairReciprocals(TStringPairList& linktypes, int16_t linktype, int16_t reciprocal) {
  bool hasLinktype = false;
  bool hasReciprocal = false;
  // With 1-2 and 3-4 paired, pairing 1 with 3 first clears the entries of 2 and 4, which point at
  // 1 and 3; the second loop then overwrites those of 1 and 3.
  for (TStringPair& entry : linktypes)  // old partners lose their reciprocal
    if (entry.Pair.Second == linktype || entry.Pair.Second == reciprocal) entry.Pair.Second = 0;
  for (TStringPair& entry : linktypes) {
    if (entry.Pair.First == linktype) {
      entry.Pair.Second = reciprocal;
      hasLinktype = true;
    } else if (reciprocal != 0 && entry.Pair.First == reciprocal) {
      entry.Pair.Second = linktype;
      hasReciprocal = true;
    }
  }
  if (!hasLinktype) linktypes.push_back({"", {linktype, reciprocal}});
  // A linktype that is its own reciprocal already has its one entry and must not get a second.
  if (reciprocal != 0 && reciprocal != linktype && !hasReciprocal)
    linktypes.push_back({"", {reciprocal, linktype}});
}

}  // namespace

std::string TThesaur::GetMnemonic(int16_t linktype) const {
  const TStringPair* entry = FirstEntry(Linktypes, linktype);
  return entry ? entry->Text : std::string();
}

void TThesaur::SetMnemonic(int16_t linktype, const std::string& mnemonic) {
  if (linktype == 0) return;  // 0 is the end mark of the table; such an entry cannot be stored
  const std::string text = mnemonic.substr(0, 255);
  if (TStringPair* entry = FirstEntry(Linktypes, linktype))
    entry->Text = text;
  else
    Linktypes.push_back({text, {linktype, 0}});
  SaveLinktypes();
}

// Compares exactly, letter case included, and takes the first match. An empty mnemonic finds the
// first linktype without one, such as an entry PairReciprocals added.
int16_t TThesaur::LinktypeOfMnemonic(std::string_view mnemonic) const {
  const auto found = std::find_if(Linktypes.begin(), Linktypes.end(),
                                  [mnemonic](const auto& e) { return e.Text == mnemonic; });
  return found == Linktypes.end() ? 0 : found->Pair.First;
}

int16_t TThesaur::Reciprocal(int16_t linktype) const {
  return TableReciprocal(Linktypes, linktype);
}

// An empty result means no refusal. Otherwise it names the linktype in the way, with 0 links if
// that is a compound reciprocal, or with the number of links that stand against the change.
TReciprocalRefusal TThesaur::SetReciprocal(int16_t linktype, int16_t reciprocal) {
  if (linktype == 0) return {};
  for (const int16_t number : {linktype, reciprocal})
    if (number != 0 && CompoundOrigin(number) != 0) return {number, 0};
  // The change is tried on a copy, so a refusal leaves Linktypes untouched and Reciprocal() below
  // still answers from the old table.
  TStringPairList table = Linktypes;
  PairReciprocals(table, linktype, reciprocal);
  // Links of a linktype whose reciprocal changes would all lose their mirror.
  for (const int16_t changed :
       {linktype, reciprocal, Reciprocal(linktype), Reciprocal(reciprocal)}) {
    // The list holds both linktypes and their old partners: pairing 1 with 3 out of 1-2 and 3-4
    // checks 1, 3, 2 and 4. Skipping those that stay the same also saves a walk through the whole
    // file for each.
    if (changed == 0 || TableReciprocal(table, changed) == Reciprocal(changed)) continue;
    if (const int64_t links = CountLinks(changed)) return {changed, links};
  }
  Linktypes = std::move(table);
  SaveLinktypes();
  return {};
}

// Reads the record of every key with data from the space on, so the cost grows with the file, and
// the current key is moved. Changes still waiting in a TLinkChanges are not counted.
int64_t TThesaur::CountLinks(int16_t linktype) {
  int64_t count = 0;
  TStringPairList links;
  FindKey(" ");  // the first key that can be a term or a keyword entry
  for (std::string key = GetKey(); !key.empty(); key = GetKey()) {
    if (!NoData()) {
      links.clear();
      ReadLinks(links);
      count += std::count_if(links.begin(), links.end(), [linktype](const TStringPair& link) {
        return link.Pair.First == linktype;
      });
    }
    if (!NextKey()) break;
  }
  return count;
}

int16_t TThesaur::CompoundReciprocal(int16_t linktype) const {
  return PairValue(CompoundReciprocals, linktype);
}

void TThesaur::SetCompoundReciprocal(int16_t linktype, int16_t compoundReciprocal) {
  // A linktype with an ordinary reciprocal cannot also serve as a compound reciprocal. In that
  // case the pairs stay as they were, though the record is still written.
  if (Reciprocal(compoundReciprocal) == 0)
    ReplacePair(CompoundReciprocals, linktype, compoundReciprocal);
  SavePairs(thekeys::kCompoundReciprocals, CompoundReciprocals);
}

// The reverse lookup of CompoundReciprocal. A result other than 0 marks the linktype as a compound
// reciprocal, which is how PlanLink and SetReciprocal know to refuse it.
int16_t TThesaur::CompoundOrigin(int16_t compoundReciprocal) const {
  const auto found = std::find_if(
      CompoundReciprocals.begin(), CompoundReciprocals.end(),
      [compoundReciprocal](const TNumPair& pair) { return pair.Second == compoundReciprocal; });
  return found == CompoundReciprocals.end() ? 0 : found->First;
}

int16_t TThesaur::Weight(int16_t linktype) const {
  return PairValue(Weights, linktype);
}

void TThesaur::SetWeight(int16_t linktype, int16_t weight) {
  ReplacePair(Weights, linktype, weight);
  SavePairs(thekeys::kWeights, Weights);
}

int16_t TThesaur::ArrowStyle(int16_t linktype) const {
  return PairValue(ArrowStyles, linktype);
}

void TThesaur::SetArrowStyle(int16_t linktype, int16_t style) {
  ReplacePair(ArrowStyles, linktype, style);
  SavePairs(thekeys::kArrowStyles, ArrowStyles);
}

// The weights record is rewritten with each change of the linktypes, even when the linktypes key
// is refused.
void TThesaur::SaveLinktypes() {
  if (AddKey(thekeys::kLinktypes)) WriteRecord(*this, EncodeLinktypes(Linktypes));
  SavePairs(thekeys::kWeights, Weights);
}

// Keeps the pairs sorted by first, then second number: (2, 5) goes between (2, 3) and (4, 1). (a,
// b) and (b, a) count as different pairs here, and an exact duplicate is neither added nor saved.
void TThesaur::AddIncompatible(int16_t a, int16_t b) {
  const auto same = [a, b](const TNumPair& pair) { return pair.First == a && pair.Second == b; };
  if (std::any_of(Incompatibles.begin(), Incompatibles.end(), same)) return;
  const auto place =
      std::find_if(Incompatibles.begin(), Incompatibles.end(), [a, b](const TNumPair& pair) {
        return pair.First > a || (pair.First == a && pair.Second > b);
      });
  Incompatibles.insert(place, {a, b});
  SavePairs(thekeys::kIncompatibles, Incompatibles);
}

// Removes the pair only in the order given; (b, a) stays.
void TThesaur::DeleteIncompatible(int16_t a, int16_t b) {
  std::erase_if(Incompatibles,
                [a, b](const TNumPair& pair) { return pair.First == a && pair.Second == b; });
  SavePairs(thekeys::kIncompatibles, Incompatibles);
}

void TThesaur::SaveKeywordSettings() {
  if (!AddKey(thekeys::kKeywordSettings)) return;
  std::string record;
  // The order of the appends is the record's layout: two bytes of linktype, one of suffix, one of
  // flag.
  AppendInt16(record, KeywordLinktype);
  AppendByte(record, static_cast<uint8_t>(KeywordSuffix));
  AppendByte(record, PluralsSeparately);
  WriteRecord(*this, record);
}

}  // namespace ravo
