// TKeyHash: hashing, inserting and growing.
#include "storage/KeyHash.h"

namespace ravo {

// FNV-1a: cheap for keys of a few dozen bytes and spreads their last bytes well.
uint32_t TKeyHash::HashOf(std::string_view key) {
  uint32_t hash = 2166136261u;
  for (const char c : key) hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
  return hash;
}

void TKeyHash::Clear() {
  slots_.clear();
  mask_ = 0;
  used_ = 0;
}

void TKeyHash::Reserve(size_t keys) {
  size_t capacity = 16;
  while (capacity * 7 < keys * 10) capacity *= 2;
  if (capacity > slots_.size()) Grow(capacity);
}

void TKeyHash::Insert(uint32_t hash, int32_t block, int16_t offset) {
  if ((used_ + 1) * 10 > slots_.size() * 7) Grow(slots_.empty() ? 16 : slots_.size() * 2);
  size_t i = hash & mask_;
  while (slots_[i].Block != 0) i = (i + 1) & mask_;
  slots_[i] = {hash, block, offset};
  ++used_;
}

void TKeyHash::Grow(size_t capacity) {
  std::vector<TSlot> old;
  old.swap(slots_);
  slots_.assign(capacity, TSlot{0, 0, 0});
  mask_ = capacity - 1;
  used_ = 0;
  for (const TSlot& slot : old)
    if (slot.Block != 0) Insert(slot.Hash, slot.Block, slot.Offset);
}

}  // namespace ravo
