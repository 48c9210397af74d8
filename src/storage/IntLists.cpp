// TIntList and TSortedIntList: insertion, removal, growth within the byte limit, binary search.
#include "storage/IntLists.h"

#include <algorithm>

namespace ravo {

namespace {

// The array is limited to what a 16-bit byte count can describe.
constexpr int64_t kMaxArrayBytes = 65535;
constexpr int32_t kMaxSlots = static_cast<int32_t>(kMaxArrayBytes / sizeof(int32_t));

}  // namespace

TIntList::TIntList(int32_t capacity, int32_t delta)
    : items_(static_cast<size_t>(std::clamp(capacity, 0, kMaxSlots)), 0), delta_(delta) {}

bool TIntList::Grow() {
  const int64_t slots = static_cast<int64_t>(Capacity()) + delta_;
  // Growth is all or nothing: with 16380 slots and a delta of 10, the 16390 slots would take 65560
  // bytes, so none are added.
  if (delta_ <= 0 || slots * static_cast<int64_t>(sizeof(int32_t)) > kMaxArrayBytes) return false;
  items_.resize(static_cast<size_t>(slots), 0);
  return true;
}

void TIntList::Insert(int32_t index, int32_t value) {
  if (index < 0 || index > count_) return;
  if (count_ >= Capacity() && !Grow()) return;
  const auto at = items_.begin() + index;
  // Moves from the back because the ranges overlap; the check above guarantees that slot `count_`
  // exists.
  std::move_backward(at, items_.begin() + count_, items_.begin() + count_ + 1);
  *at = value;
  ++count_;
}

void TIntList::Delete(int32_t index) {
  if (index < 0 || index >= count_) return;
  // The capacity stays as it is, and the old last slot keeps a stale copy beyond `count_`.
  std::move(items_.begin() + index + 1, items_.begin() + count_, items_.begin() + index);
  --count_;
}

int32_t TIntList::IndexOf(int32_t value) const {
  for (int32_t i = count_ - 1; i >= 0; --i)
    if (items_[static_cast<size_t>(i)] == value) return i;
  return -1;
}

void TIntList::Add(int32_t value) {
  Insert(count_, value);
}

bool TSortedIntList::Find(int32_t value, int32_t& index) const {
  // Must come first: with no slots at all, the read of `items[mid]` after the loop would be out of
  // bounds.
  if (Count() < 1) {
    index = 0;
    return false;
  }
  const std::vector<int32_t>& items = Items();
  int32_t lo = 0;
  int32_t hi = Count() - 1;
  int32_t mid = 0;
  while (hi >= lo) {
    mid = (lo + hi) / 2;
    // On a match both tests hold, so `lo` passes `hi` and the loop ends with `mid` still on the
    // value.
    if (value >= items[static_cast<size_t>(mid)]) lo = mid + 1;
    if (value <= items[static_cast<size_t>(mid)]) hi = mid - 1;
  }
  if (items[static_cast<size_t>(mid)] == value) {
    index = mid;
    return true;
  }
  // Searching 25 in 10, 20, 30 tries index 1, then 2, and ends with `lo` at 2, before the 30.
  index = lo;
  return false;
}

int32_t TSortedIntList::IndexOf(int32_t value) const {
  int32_t index;
  return Find(value, index) ? index : -1;
}

void TSortedIntList::Add(int32_t value) {
  int32_t index;
  if (!Find(value, index)) Insert(index, value);
}

}  // namespace ravo
