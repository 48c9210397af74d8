// TKeyIndex: the ordered in-memory index of a database file's keys and their places in the file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ravo {

// Keys in file order (unsigned bytes, a shorter prefix first), each with its index block and entry
// offset. Entries sit in sorted chunks of a few hundred, so that an insertion moves little memory,
// a walk reads memory in order, and a search touches few cache lines; each entry carries the
// first eight bytes of its key, so that most comparisons never look at the key bytes themselves.
// Keys are never removed (the file keeps the keys of erased data too).
class TKeyIndex {
 public:
  struct TPlace {
    int32_t Block;
    int16_t Offset;
  };
  // A position in the index: an entry, or the end. Any insertion invalidates every cursor but
  // the one it returns.
  struct TCursor {
    uint32_t Chunk;
    uint32_t Index;
    bool operator==(const TCursor&) const = default;
  };

  void Clear();
  size_t Size() const { return size_; }

  TCursor Begin() const { return {0, 0}; }
  TCursor End() const { return {static_cast<uint32_t>(chunks_.size()), 0}; }
  TCursor Next(TCursor at) const;
  // REQUIRES: `at` is not Begin().
  TCursor Prev(TCursor at) const;

  // The first entry whose key is not less than `key`.
  TCursor LowerBound(std::string_view key) const;
  // The entry of `key`, or End().
  TCursor Find(std::string_view key) const;

  // REQUIRES: `at` is an entry.
  std::string_view Key(TCursor at) const;
  TPlace& Place(TCursor at) { return chunks_[at.Chunk][at.Index].Place; }
  const TPlace& Place(TCursor at) const { return chunks_[at.Chunk][at.Index].Place; }

  // Inserts `key` before `at`, which must be LowerBound(key); returns the new entry.
  // REQUIRES: `key` is not present.
  TCursor Insert(TCursor at, std::string_view key, TPlace place);
  // Appends a key greater than every key held (building the index in order).
  void Append(std::string_view key, TPlace place);

 private:
  struct TEntry {
    uint64_t Prefix;  // the key's first eight bytes, big-endian, zero-padded
    uint32_t KeyPos;  // where the key's bytes start in keys_
    uint8_t KeyLength;
    TPlace Place;
  };
  using TChunk = std::vector<TEntry>;

  static uint64_t PrefixOf(std::string_view key);
  // <0, 0 or >0 as the entry's key sorts before, equal to or after `key`.
  int Compare(const TEntry& entry, uint64_t prefix, std::string_view key) const;
  TEntry MakeEntry(std::string_view key, TPlace place);
  void SplitChunk(uint32_t chunk);

  std::vector<TChunk> chunks_;
  std::vector<uint64_t> firstPrefixes_;  // the prefix of each chunk's first key
  std::string keys_;                     // the bytes of every key, one after another
  size_t size_ = 0;
};

}  // namespace ravo
