// The settings keys' data: the linktype table, number pairs, and reading them all.
#include "thesaurus/SettingsRecords.h"

#include "thesaurus/RecordIO.h"
#include "thesaurus/ThesaurusKeys.h"

namespace ravo {

std::string EncodeLinktypes(const TStringPairList& linktypes) {
  std::string record;
  for (const TStringPair& entry : linktypes) {
    if (entry.Pair.First == 0) continue;  // would read back as the end mark
    AppendInt16(record, entry.Pair.First);
    AppendInt16(record, entry.Pair.Second);
    AppendShortString(record, entry.Text);
  }
  AppendInt16(record, 0);
  return record;
}

std::string EncodePairs(const TNumPairList& pairs) {
  std::string record;
  for (const TNumPair& pair : pairs) {
    AppendInt16(record, pair.First);
    AppendInt16(record, pair.Second);
  }
  AppendInt16(record, 0);
  return record;
}

std::vector<std::pair<std::string, std::string>> ReadSettingsKeys(TIDB& source) {
  std::vector<std::pair<std::string, std::string>> keys;
  source.FindKey("");  // the first key
  for (std::string key = source.GetKey(); !key.empty() && thekeys::IsSettingsKey(key);
       key = source.GetKey()) {
    keys.emplace_back(key, ReadAllData(source));
    if (!source.NextKey()) break;
  }
  return keys;
}

}  // namespace ravo
