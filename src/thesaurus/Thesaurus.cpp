// TThesaur: opening a thesaurus file and loading its settings; the pair-list records.
#include "thesaurus/Thesaurus.h"

#include "thesaurus/RecordIO.h"
#include "thesaurus/SettingsRecords.h"

namespace ravo {

// Opens the file through TIDB, then fills the public settings fields from their keys. Each loader
// positions on its key before reading, so a missing key leaves the cleared value. The savers
// encode a whole list and write it under its key.
TThesaur::TThesaur(const std::string& baseName, TPrompter& prompter,
                   const TAncillaryLists& wordLists, TIDBAccess access, TIDBIndexing indexing)
    : TIDB(ThesaurusFileName(baseName), prompter, indexing, access), wordLists_(wordLists) {
  ReadSettings();
}

void TThesaur::ReadSettings() {
  // The linktype and pair loaders append, so without clearing a second call would double their
  // entries.
  ArrowStyles.clear();
  Linktypes.clear();
  Weights.clear();
  CompoundReciprocals.clear();
  Incompatibles.clear();
  KeywordLinktype = 0;
  KeywordSuffix = 0;
  PluralsSeparately = 0;
  TransformRules.clear();
  LoadLinktypes();
  LoadPairs(thekeys::kWeights, Weights);
  LoadKeywordSettings();
  LoadPairs(thekeys::kIncompatibles, Incompatibles);
  LoadPairs(thekeys::kCompoundReciprocals, CompoundReciprocals);
  LoadPairs(thekeys::kArrowStyles, ArrowStyles);
  LoadTransformRules();
}

void TThesaur::LoadLinktypes() {
  if (!FindKey(thekeys::kLinktypes) || NoData()) return;
  BeginRead();
  while (!EndOfData()) {
    const int16_t linktype = ReadInt16(*this);
    // A 0 has no reciprocal or mnemonic after it; the end mark is passed this way and EndOfData
    // ends the loop.
    if (linktype == 0) continue;
    const int16_t reciprocal = ReadInt16(*this);
    std::string mnemonic = ReadShortString(*this);
    Linktypes.push_back({std::move(mnemonic), {linktype, reciprocal}});
  }
}

void TThesaur::LoadKeywordSettings() {
  if (!FindKey(thekeys::kKeywordSettings)) return;
  BeginRead();
  // Fields are read in stored order while data remains, so a short record leaves the later ones at
  // 0.
  if (!EndOfData()) KeywordLinktype = ReadInt16(*this);
  if (!EndOfData()) KeywordSuffix = static_cast<char>(ReadByte(*this));
  if (!EndOfData()) PluralsSeparately = ReadByte(*this);
}

void TThesaur::LoadTransformRules() {
  if (!FindKey(thekeys::kTransformRules)) return;
  TransformRules = DecodeTransformRules(ReadAllData(*this));
}

void TThesaur::LoadPairs(std::string_view key, TNumPairList& list) {
  if (!FindKey(key)) return;
  BeginRead();
  while (!EndOfData()) {
    const int16_t first = ReadInt16(*this);
    // A 0 stands alone, without a second number: 5, 2, 0 gives the one pair (5, 2).
    if (first == 0) continue;
    const int16_t second = ReadInt16(*this);
    list.push_back({first, second});
  }
}

void TThesaur::SavePairs(std::string_view key, const TNumPairList& list) {
  // An empty list still writes its end mark, replacing the old pairs.
  if (AddKey(key)) WriteRecord(*this, EncodePairs(list));
}

void TThesaur::SaveTransformRules() {
  if (AddKey(thekeys::kTransformRules)) WriteRecord(*this, EncodeTransformRules(TransformRules));
}

}  // namespace ravo
