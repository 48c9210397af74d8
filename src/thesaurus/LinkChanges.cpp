// TLinkChanges: reading each list once, checking room for all the new ones, writing them.
#include "thesaurus/LinkChanges.h"

#include "thesaurus/LinkList.h"
#include "thesaurus/RecordIO.h"
#include "thesaurus/Thesaurus.h"

namespace ravo {

namespace {

// Gathers edits to the link lists of several keys in memory and applies them to the thesaurus in
// one pass. State loads a key at its first use and caches it, so later edits build on earlier
// ones. SetLinks, MakeLive and Erase change that cached state and note the key through Touch;
// Write turns the noted states into file changes. Write does not reset the cached states.
bool SameLinks(const TStringPairList& a, const TStringPairList& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].Text != b[i].Text || a[i].Pair.First != b[i].Pair.First) return false;
  return true;
}

}  // namespace

TLinkChanges::TKeyState& TLinkChanges::State(const std::string& key) {
  auto found = keys_.find(key);
  if (found != keys_.end()) return found->second;
  TKeyState state;
  // Empty or overlong text is not looked up in the file and gets an empty state that is not live.
  if (!key.empty() && key.size() <= static_cast<size_t>(idb::kMaxKeyLength) &&
      thesaurus_.FindKey(key)) {
    state.InFile = true;
    state.WasLive = state.Live = !thesaurus_.NoData();
    if (state.Live) thesaurus_.ReadLinks(state.Links);
  }
  // Inserting into a std::map moves no element, so references returned earlier stay valid.
  return keys_.emplace(key, std::move(state)).first->second;
}

void TLinkChanges::Touch(const std::string& key, TKeyState& state) {
  if (!state.Touched) order_.push_back(key);
  state.Touched = true;
}

void TLinkChanges::SetLinks(const std::string& key, TStringPairList links) {
  TKeyState& state = State(key);
  Touch(key, state);
  // Compared before the move below replaces the old list. The flag is only ever set here, so a
  // list changed and then put back still counts as changed.
  if (!SameLinks(state.Links, links)) state.LinksChanged = true;
  state.Links = std::move(links);
  state.Live = true;
}

void TLinkChanges::MakeLive(const std::string& key) {
  TKeyState& state = State(key);
  if (state.Live) return;
  Touch(key, state);
  state.Live = true;
}

void TLinkChanges::Erase(const std::string& key) {
  TKeyState& state = State(key);
  Touch(key, state);
  state.Links.clear();
  state.Live = false;
  state.LinksChanged = true;
}

void TLinkChanges::Write() {
  // What is to be written: a live key whose list changed or that was not live before.
  struct TWrite {
    const std::string* Key;
    const TKeyState* State;
    std::string Data;
  };
  std::vector<TWrite> writes;
  int64_t bytes = 0;
  int chains = 0;
  int newKeys = 0;
  for (const std::string& key : order_) {
    const TKeyState& state = keys_.at(key);
    if (!state.Live) {
      writes.push_back({&key, &state, {}});
      continue;
    }
    if (state.WasLive && !state.LinksChanged) continue;
    // A new term without links gets data of zero bytes, as TIDB gives a new key.
    std::string data =
        state.Links.empty() && !state.WasLive ? std::string() : EncodeLinkList(state.Links);
    bytes += static_cast<int64_t>(data.size());
    ++chains;
    // A deleted key that is still in the file is not counted as new.
    if (!state.InFile) ++newKeys;
    writes.push_back({&key, &state, std::move(data)});
  }
  if (writes.empty()) return;
  // Comes before the first erasure or write, so that an exception here leaves the file as it was.
  thesaurus_.RequireRoomFor(bytes, chains, newKeys);
  for (const TWrite& write : writes) {
    if (!write.State->Live) {
      if (write.State->WasLive) thesaurus_.EraseKey(*write.Key);
      continue;
    }
    if (thesaurus_.AddKey(*write.Key)) WriteRecord(thesaurus_, write.Data);
  }
  thesaurus_.Flush();
}

}  // namespace ravo
