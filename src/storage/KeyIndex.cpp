// TKeyIndex: chunked sorted entries with key prefixes.
#include "storage/KeyIndex.h"

#include <algorithm>
#include <cstring>

namespace ravo {

namespace {

// Chunks are split in two when they grow past this many entries; building fills them to half.
constexpr size_t kChunkLimit = 256;

}  // namespace

void TKeyIndex::Clear() {
  chunks_.clear();
  firstPrefixes_.clear();
  keys_.clear();
  size_ = 0;
}

uint64_t TKeyIndex::PrefixOf(std::string_view key) {
  uint64_t prefix = 0;
  for (size_t i = 0; i < 8; ++i)
    prefix = (prefix << 8) | (i < key.size() ? static_cast<uint8_t>(key[i]) : 0u);
  return prefix;
}

// Prefixes compare as the keys do wherever they differ: a zero byte of padding is never greater
// than a real byte, and equal padded prefixes are settled by the whole keys.
int TKeyIndex::Compare(const TEntry& entry, uint64_t prefix, std::string_view key) const {
  if (entry.Prefix != prefix) return entry.Prefix < prefix ? -1 : 1;
  return std::string_view(keys_.data() + entry.KeyPos, entry.KeyLength).compare(key);
}

TKeyIndex::TEntry TKeyIndex::MakeEntry(std::string_view key, TPlace place) {
  TEntry entry{PrefixOf(key), static_cast<uint32_t>(keys_.size()), static_cast<uint8_t>(key.size()),
               place};
  keys_.append(key);
  ++size_;
  return entry;
}

TKeyIndex::TCursor TKeyIndex::Next(TCursor at) const {
  if (++at.Index >= chunks_[at.Chunk].size()) at = {at.Chunk + 1, 0};
  return at;
}

TKeyIndex::TCursor TKeyIndex::Prev(TCursor at) const {
  if (at.Index > 0) return {at.Chunk, at.Index - 1};
  const uint32_t chunk = at.Chunk - 1;
  return {chunk, static_cast<uint32_t>(chunks_[chunk].size() - 1)};
}

TKeyIndex::TCursor TKeyIndex::LowerBound(std::string_view key) const {
  if (chunks_.empty()) return End();
  const uint64_t prefix = PrefixOf(key);
  // The last chunk whose first key is not greater than `key` (or the first chunk).
  uint32_t lo = 0, hi = static_cast<uint32_t>(chunks_.size());
  while (hi - lo > 1) {
    const uint32_t mid = (lo + hi) / 2;
    const TEntry& first = chunks_[mid].front();
    if (firstPrefixes_[mid] < prefix ||
        (firstPrefixes_[mid] == prefix && Compare(first, prefix, key) <= 0))
      lo = mid;
    else
      hi = mid;
  }
  const TChunk& chunk = chunks_[lo];
  const auto it = std::partition_point(chunk.begin(), chunk.end(), [&](const TEntry& entry) {
    return Compare(entry, prefix, key) < 0;
  });
  const TCursor at{lo, static_cast<uint32_t>(it - chunk.begin())};
  return it == chunk.end() ? TCursor{lo + 1, 0} : at;
}

TKeyIndex::TCursor TKeyIndex::Find(std::string_view key) const {
  const TCursor at = LowerBound(key);
  return at != End() && Key(at) == key ? at : End();
}

std::string_view TKeyIndex::Key(TCursor at) const {
  const TEntry& entry = chunks_[at.Chunk][at.Index];
  return {keys_.data() + entry.KeyPos, entry.KeyLength};
}

TKeyIndex::TCursor TKeyIndex::Insert(TCursor at, std::string_view key, TPlace place) {
  if (chunks_.empty()) {
    Append(key, place);
    return Begin();
  }
  // A key past the end of a chunk joins that chunk rather than starting the next one.
  if (at.Index == 0 && at.Chunk > 0)
    at = {at.Chunk - 1, static_cast<uint32_t>(chunks_[at.Chunk - 1].size())};
  TChunk& chunk = chunks_[at.Chunk];
  chunk.insert(chunk.begin() + at.Index, MakeEntry(key, place));
  if (at.Index == 0) firstPrefixes_[at.Chunk] = chunk.front().Prefix;
  if (chunk.size() > kChunkLimit) {
    SplitChunk(at.Chunk);
    const uint32_t half = static_cast<uint32_t>(chunks_[at.Chunk].size());
    if (at.Index >= half) at = {at.Chunk + 1, at.Index - half};
  }
  return at;
}

void TKeyIndex::SplitChunk(uint32_t chunk) {
  TChunk& full = chunks_[chunk];
  const size_t half = full.size() / 2;
  TChunk upper(full.begin() + static_cast<long>(half), full.end());
  full.resize(half);
  const uint64_t upperPrefix = upper.front().Prefix;
  chunks_.insert(chunks_.begin() + chunk + 1, std::move(upper));
  firstPrefixes_.insert(firstPrefixes_.begin() + chunk + 1, upperPrefix);
}

void TKeyIndex::Append(std::string_view key, TPlace place) {
  if (chunks_.empty() || chunks_.back().size() >= kChunkLimit / 2) {
    chunks_.emplace_back();
    chunks_.back().reserve(kChunkLimit / 2);
    firstPrefixes_.push_back(PrefixOf(key));
  }
  chunks_.back().push_back(MakeEntry(key, place));
}

}  // namespace ravo
