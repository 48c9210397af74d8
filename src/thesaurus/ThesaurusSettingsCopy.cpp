// TThesaur: copying every settings key into another thesaurus file or from one.
#include <memory>

#include "thesaurus/RecordIO.h"
#include "thesaurus/SettingsRecords.h"
#include "thesaurus/Thesaurus.h"

namespace ravo {
namespace {

// Gives each settings key of `source` to `destination` with the source's bytes. A source key
// without data creates a missing key with empty data and leaves an existing one as it is. Stops
// when the destination refuses a key.
void CopySettingsKeys(TIDB& source, TIDB& destination) {
  for (const auto& [key, data] : ReadSettingsKeys(source)) {
    if (!destination.AddKey(key)) return;
    WriteRecord(destination, data);
  }
}

}  // namespace

// Two objects on one file would each overwrite what the other wrote: a thesaurus never copies
// settings into or out of its own file.
void TThesaur::CreateTemplate(const std::string& baseName) {
  if (IsSameFile(ThesaurusFileName(baseName), FileName())) return;
  TThesaur destination(baseName, Prompter(), wordLists_);
  CopySettingsKeys(*this, destination);
  destination.Flush();
}

bool TThesaur::LoadSettings(const std::string& baseName) {
  if (IsSameFile(ThesaurusFileName(baseName), FileName())) return true;
  std::unique_ptr<TThesaur> source;
  try {
    source = std::make_unique<TThesaur>(baseName, Prompter(), wordLists_);
  } catch (const EIDBOpenError&) {
    return false;
  } catch (const EInOutError&) {
    return false;
  }
  CopySettingsKeys(*source, *this);
  Flush();
  return true;
}

}  // namespace ravo
