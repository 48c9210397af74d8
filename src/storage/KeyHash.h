// TKeyHash: a flat hash from a key to its place in the file, for finding a present key in one
// probe.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace ravo {

// Open addressing with linear probing over slots of (hash, block, entry offset); the keys
// themselves stay in the file, and a caller confirms a candidate by looking at the entry there.
class TKeyHash {
 public:
  struct TSlot {
    uint32_t Hash;
    int32_t Block;  // 0: the slot is empty
    int16_t Offset;
  };

  static uint32_t HashOf(std::string_view key);

  void Clear();
  void Reserve(size_t keys);
  void Insert(uint32_t hash, int32_t block, int16_t offset);
  // The first slot with `hash` for which `matches(block, offset)` holds, or null.
  template <typename Matches>
  TSlot* Find(uint32_t hash, Matches matches) {
    if (slots_.empty()) return nullptr;
    for (size_t i = hash & mask_;; i = (i + 1) & mask_) {
      TSlot& slot = slots_[i];
      if (slot.Block == 0) return nullptr;
      if (slot.Hash == hash && matches(slot.Block, slot.Offset)) return &slot;
    }
  }

 private:
  void Grow(size_t capacity);

  std::vector<TSlot> slots_;
  size_t mask_ = 0;
  size_t used_ = 0;
};

}  // namespace ravo
