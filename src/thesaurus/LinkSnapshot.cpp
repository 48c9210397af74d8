// TLinkSnapshot: one walk of the keys, then a hash table over them.
#include "thesaurus/LinkSnapshot.h"

#include <filesystem>
#include <functional>
#include <future>

#include "thesaurus/LinkList.h"
#include "thesaurus/TermWalk.h"

namespace ravo {

TLinkSnapshot::TLinkSnapshot(TThesaur& thesaurus, TPrompter& prompter) {
  // Room from the file's size, which bounds the text read (every key and link text is in it) and,
  // by the links' usual length, their number: reserved but not touched, so that nothing moves
  // while the snapshot grows; beyond it the vectors grow as usual.
  std::error_code unknown;
  const auto bound = static_cast<size_t>(std::filesystem::file_size(thesaurus.FileName(), unknown));
  if (!unknown) {
    keys_.reserve(bound);
    text_.reserve(bound);
    entries_.reserve(bound / 64);
    links_.reserve(bound / 16);
  }
  TStringPairList read;
  ForEachTerm(thesaurus, prompter, "", "", [&](const std::string& key) {
    read.clear();
    thesaurus.ReadLinks(read);
    TEntry entry{static_cast<uint32_t>(keys_.size()), static_cast<uint8_t>(key.size()), false,
                 static_cast<uint32_t>(links_.size())};
    keys_ += key;
    for (const TStringPair& link : read) {
      links_.push_back({kNone, static_cast<uint32_t>(text_.size()),
                        static_cast<uint8_t>(link.Text.size()), link.Pair.First});
      text_ += link.Text;
      entry.Compound = entry.Compound || IsCompound(link.Text);
    }
    entries_.push_back(entry);
  });
  entries_.push_back({0, 0, false, static_cast<uint32_t>(links_.size())});
  BuildIndex();
  // The lookups only read the index: the second half of the links is resolved on a thread.
  const auto resolve = [this](TLink* begin, TLink* end) {
    for (TLink* link = begin; link != end; ++link) link->Target = Find(Text(*link));
  };
  TLink* const middle = links_.data() + links_.size() / 2;
  auto second = std::async(std::launch::async, resolve, middle, links_.data() + links_.size());
  resolve(links_.data(), middle);
  second.get();
}

void TLinkSnapshot::BuildIndex() {
  size_t size = 16;
  while (size < 2 * static_cast<size_t>(Size())) size *= 2;
  slots_.assign(size, TSlot{0, kNone});
  mask_ = size - 1;
  for (uint32_t entry = 0; entry < Size(); ++entry) {
    const uint64_t hash = std::hash<std::string_view>()(Key(entry));
    size_t slot = hash & mask_;
    while (slots_[slot].Entry != kNone) slot = (slot + 1) & mask_;
    slots_[slot] = {static_cast<uint32_t>(hash >> 32), entry};
  }
}

uint32_t TLinkSnapshot::Find(std::string_view key) const {
  const uint64_t hash = std::hash<std::string_view>()(key);
  for (size_t slot = hash & mask_;; slot = (slot + 1) & mask_) {
    const TSlot& at = slots_[slot];
    if (at.Entry == kNone) return kNone;
    if (at.Hash == static_cast<uint32_t>(hash >> 32) && Key(at.Entry) == key) return at.Entry;
  }
}

TStringPairList TLinkSnapshot::Links(uint32_t entry) const {
  TStringPairList links;
  for (const TLink* link = LinksBegin(entry); link != LinksEnd(entry); ++link)
    links.push_back({std::string(Text(*link)), {link->Linktype, 0}});
  return links;
}

}  // namespace ravo
