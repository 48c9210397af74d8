// TIntList and TSortedIntList: small growable lists of 32-bit integers.
#pragma once

#include <cstdint>
#include <vector>

namespace ravo {

// Values in insertion order, in an array of `Capacity` slots that grows by `Delta` slots when full.
// The array never exceeds 65535 bytes (16383 values); an insertion that would need more, or that
// finds the list full with a `Delta` of 0 or less, is dropped without an error.
class TIntList {
 public:
  // An array of `capacity` zero slots (cut to the 16383 that the byte limit allows) and no values.
  TIntList(int32_t capacity, int32_t delta);
  virtual ~TIntList() = default;

  // All `Capacity` slots; those from `Count` on are not values.
  const std::vector<int32_t>& Items() const { return items_; }
  int32_t Count() const { return count_; }
  int32_t Capacity() const { return static_cast<int32_t>(items_.size()); }
  int32_t Delta() const { return delta_; }

  // Puts `value` at `index`, moving later values up. Ignored when `index` is outside 0..Count or
  // when the list is full and cannot grow.
  void Insert(int32_t index, int32_t value);
  // Removes the value at `index`, moving later values down. Ignored outside 0..Count-1.
  void Delete(int32_t index);

  // The highest index holding `value`, or -1.
  virtual int32_t IndexOf(int32_t value) const;
  // Appends `value`.
  virtual void Add(int32_t value);

 private:
  bool Grow();

  std::vector<int32_t> items_;
  int32_t count_ = 0;
  int32_t delta_;
};

// Values kept ascending and unique, as long as they are only put in through Add.
class TSortedIntList : public TIntList {
 public:
  using TIntList::TIntList;

  // The index of `value`, or -1.
  int32_t IndexOf(int32_t value) const override;
  // Inserts `value` at its place unless it is already held.
  void Add(int32_t value) override;
  // Binary search. True with `index` at `value`; false with `index` where `value` would be
  // inserted (0 for an empty list).
  virtual bool Find(int32_t value, int32_t& index) const;
};

}  // namespace ravo
