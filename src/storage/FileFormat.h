// The constants of the indexed database file (".the" container); docs/idb-format.md describes it.
#pragma once

#include <cstdint>

namespace ravo::idb {

// Offset 0 holds the position of the first free record; the root index block follows it.
constexpr int32_t kFreeListHead = 0;
constexpr int32_t kRootPosition = 4;
constexpr int32_t kNewFileSize = 260;  // header and an empty root, all zero

// Index blocks: a leftmost subtree pointer, then entries (length byte, key, data pointer, right
// subtree pointer) up to a zero terminator. Nothing ever reaches byte 255.
constexpr int32_t kBlockSize = 256;
constexpr int32_t kFirstEntry = 4;
constexpr int32_t kEntryOverhead = 9;     // length byte + data pointer + right subtree pointer
constexpr int32_t kLastTerminator = 254;  // the highest offset a terminator may sit at
constexpr int32_t kMaxKeyLength = 241;
// With its terminator at offset b a block still takes a key of length L when b + L <= kFitLimit.
constexpr int32_t kFitLimit = kLastTerminator - kEntryOverhead;

// The block-fit rule, the one test every writer and checker applies: an entry with a key of
// `keyLength` bytes placed at `offset` (where the terminator stands before it is added) fits only
// if the terminator that follows it still sits at offset kLastTerminator or lower, so that byte
// 255 is never part of an entry. An entry already in a block is sound by the same test.
constexpr bool EntryFits(int32_t offset, int32_t keyLength) {
  return offset + keyLength <= kFitLimit;
}
static_assert(EntryFits(kFirstEntry, kMaxKeyLength) && !EntryFits(kFirstEntry, kMaxKeyLength + 1));

// Data and free records: next position (int32) and size including the header (int16).
constexpr int32_t kRecordHeader = 6;
constexpr int32_t kMaxRecordSize = 32767;

// The file grows in steps of this many bytes.
constexpr int32_t kGrowthStep = 2000;

// Reads and writes of data move through buffers of this size.
constexpr int32_t kBufferSize = 255;

}  // namespace ravo::idb
