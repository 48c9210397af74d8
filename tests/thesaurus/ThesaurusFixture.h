// Test fixture for the thesaurus model: a scratch folder, a recording prompter and record access.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/RecordingPrompter.h"
#include "support/TestFiles.h"
#include "thesaurus/RecordIO.h"
#include "thesaurus/Thesaurus.h"

namespace ravo::testing {

using Strings = std::vector<std::string>;

// A term's links as "linktype:target" in stored order; "<none>" when it is not a key and
// "<deleted>" when it has no data.
inline Strings LinksOf(TThesaur& th, const std::string& term) {
  if (!th.FindKey(term)) return {"<none>"};
  if (th.NoData()) return {"<deleted>"};
  TStringPairList links;
  th.ReadLinks(links);
  Strings out;
  for (const TStringPair& link : links)
    out.push_back(std::to_string(link.Pair.First) + ":" + link.Text);
  return out;
}

class ThesaurusTest : public ScratchDir {
 protected:
  // Opens (or creates) the thesaurus with base name `name` in the scratch folder.
  std::unique_ptr<TThesaur> Open(const std::string& name = "test") {
    return std::make_unique<TThesaur>(Path(name), prompter_, lists_);
  }

  // The same, with the linktypes most tests use: BT (1) and NT (2) each other's reciprocal, RT (3)
  // its own, SN (9) a note linktype without one.
  std::unique_ptr<TThesaur> OpenWithLinktypes(const std::string& name = "test") {
    std::unique_ptr<TThesaur> th = Open(name);
    th->SetReciprocal(1, 2);
    th->SetReciprocal(3, 3);
    th->SetMnemonic(9, "SN");
    return th;
  }

  // The bytes of `key`'s data, or "<none>" when the key is missing.
  static Bytes Data(TThesaur& th, std::string_view key) {
    if (!th.FindKey(key)) return FromString("<none>");
    return FromString(ReadAllData(th));
  }

  static Strings Links(TThesaur& th, const std::string& term) { return LinksOf(th, term); }

  TRecordingPrompter prompter_;
  TAncillaryLists lists_;
};

}  // namespace ravo::testing
