// TReachMap: which bytes of a database file its structure reaches.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

namespace ravo {

// Marks the bytes that the index and the free list reach, one bit per byte of the file, so that
// pieces overlapping each other and bytes that nothing reaches show.
class TReachMap {
 public:
  explicit TReachMap(int64_t size) : size_(size), words_(static_cast<size_t>(size / 64) + 1) {}

  // Marks [start, start + count) within the file; false when some of it was marked before.
  // REQUIRES: start >= 0.
  bool Occupy(int64_t start, int64_t count) {
    const int64_t end = std::min(start + count, size_);
    ++pieces_;
    bool fresh = true;
    for (int64_t at = start; at < end;) {
      const int64_t bits = std::min<int64_t>(end - at, 64 - at % 64);
      const uint64_t mask = (bits == 64 ? ~uint64_t{0} : (uint64_t{1} << bits) - 1) << (at % 64);
      uint64_t& word = words_[static_cast<size_t>(at / 64)];
      if ((word & mask) == 0) {
        reached_ += bits;
      } else {
        fresh = false;
        reached_ += std::popcount(mask & ~word);
      }
      word |= mask;
      at += bits;
    }
    return fresh;
  }
  int64_t Pieces() const { return pieces_; }
  int64_t Reached() const { return reached_; }
  // The word that holds the mark of `pos`, for prefetching. REQUIRES: 0 <= pos <= the size.
  const uint64_t* WordAt(int64_t pos) const { return &words_[static_cast<size_t>(pos / 64)]; }

 private:
  int64_t size_;
  std::vector<uint64_t> words_;
  int64_t pieces_ = 0;
  int64_t reached_ = 0;
};

}  // namespace ravo
