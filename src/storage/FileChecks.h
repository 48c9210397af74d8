// The rules of a sound database file that both the structure dump and the checked walk of packing
// and verification apply, one function per rule (the block-fit rule is idb::EntryFits).
#pragma once

#include <cstdint>
#include <string_view>

namespace ravo::idb {

// How a key stands to the key that must sort before it: a key occurs once in the whole file, and
// the walk in key order meets every key after the one before it.
enum class TKeyOrder { Ascending, Duplicate, OutOfOrder };
TKeyOrder KeyOrder(std::string_view before, std::string_view key);

// True when the blocks and records that the index and the free list reach (`pieces` of them,
// header included, `reachedBytes` in all) leave more of the file unreached than a sound file can
// hold. Sound files leave only the pieces of fewer than 6 bytes that the allocator cannot put on
// the free list (at most one beside each piece) and the end of one growth step; a lost root or
// subtree leaves far more.
bool ReachesTooLittle(int64_t fileSize, int64_t reachedBytes, int64_t pieces);

// True when the root block holds no key although the file is larger than a new one. Keys are
// only ever added to a file in place, and a packed file without keys is a new file's 260 bytes,
// so a root found empty in a larger file was lost, with every key below it.
bool RootLost(const uint8_t* root, int64_t fileSize);

}  // namespace ravo::idb
