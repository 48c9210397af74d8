// Fixture and helpers for TIDB tests: scratch file, byte pokes, bounded walks, block decoding.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/RecordingPrompter.h"
#include "storage/IndexedFile.h"
#include "support/TestFiles.h"

namespace ravo::testing {

// The message every failed or short read, and every walk that runs away, shows.
inline const char* const kReadErrorMessage =
    "message Error|File read error|Possible corrupted data|OK";

// More steps than any test file has keys or data bytes: a walk that goes past it runs away.
constexpr int kWalkBound = 100000;

// Little-endian fields read straight from file bytes, so that checks do not depend on the code
// under test.
inline int32_t Int32At(const Bytes& bytes, size_t pos) {
  if (pos + 4 > bytes.size()) return 0;
  return static_cast<int32_t>(static_cast<uint32_t>(bytes[pos]) |
                              (static_cast<uint32_t>(bytes[pos + 1]) << 8) |
                              (static_cast<uint32_t>(bytes[pos + 2]) << 16) |
                              (static_cast<uint32_t>(bytes[pos + 3]) << 24));
}

inline int16_t Int16At(const Bytes& bytes, size_t pos) {
  if (pos + 2 > bytes.size()) return 0;
  return static_cast<int16_t>(bytes[pos] | (bytes[pos + 1] << 8));
}

// One index block as the file holds it.
struct BlockImage {
  struct Entry {
    std::string Key;
    int32_t Data;
    int32_t Right;
  };
  int32_t Left = 0;
  std::vector<Entry> Entries;
  int32_t Terminator = 0;  // offset of the terminator in the block
};

inline BlockImage DecodeBlock(const Bytes& bytes, int32_t pos) {
  BlockImage block;
  const size_t base = static_cast<size_t>(pos);
  block.Left = Int32At(bytes, base);
  int32_t offset = 4;
  while (offset < 255 && base + static_cast<size_t>(offset) < bytes.size() &&
         bytes[base + static_cast<size_t>(offset)] != 0) {
    const size_t at = base + static_cast<size_t>(offset);
    const size_t length = bytes[at];
    if (at + length + 9 > bytes.size()) break;
    block.Entries.push_back(
        {std::string(bytes.begin() + static_cast<std::ptrdiff_t>(at + 1),
                     bytes.begin() + static_cast<std::ptrdiff_t>(at + 1 + length)),
         Int32At(bytes, at + 1 + length), Int32At(bytes, at + 5 + length)});
    offset += static_cast<int32_t>(length) + 9;
  }
  block.Terminator = offset;
  return block;
}

// The free list from the header: (position, size) of each record, at most `bound` of them.
inline std::vector<std::pair<int32_t, int16_t>> FreeList(const Bytes& bytes,
                                                         int bound = kWalkBound) {
  std::vector<std::pair<int32_t, int16_t>> list;
  for (int32_t pos = Int32At(bytes, 0); pos > 0 && bound-- > 0;
       pos = Int32At(bytes, static_cast<size_t>(pos)))
    list.emplace_back(pos, Int16At(bytes, static_cast<size_t>(pos) + 4));
  return list;
}

// A scratch database file, opened through a recording prompter.
class IDBTest : public ScratchDir {
 protected:
  void SetUp() override {
    ScratchDir::SetUp();
    file_ = Path("test.the");
  }
  void TearDown() override {
    db_.reset();
    ScratchDir::TearDown();
  }

  // A fresh TIDB on the file, after closing the previous one.
  TIDB& Open() {
    db_.reset();
    db_ = std::make_unique<TIDB>(file_, prompter_);
    return *db_;
  }
  void Close() { db_.reset(); }
  Bytes Contents() const { return ReadFileBytes(file_); }

  // Poking verbs; the database must be closed while they change the file.
  void SetByte(size_t pos, uint8_t value) {
    Bytes bytes = Contents();
    ASSERT_LT(pos, bytes.size());
    bytes[pos] = value;
    WriteFileBytes(file_, bytes);
  }
  void SetInt32(size_t pos, int32_t value) {
    for (size_t i = 0; i < 4; ++i)
      SetByte(pos + i, static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i)));
  }
  void SetInt16(size_t pos, int16_t value) {
    SetByte(pos, static_cast<uint8_t>(value));
    SetByte(pos + 1, static_cast<uint8_t>(static_cast<uint16_t>(value) >> 8));
  }
  void Truncate(size_t size) { std::filesystem::resize_file(file_, size); }

  std::string file_;
  TRecordingPrompter prompter_;
  std::unique_ptr<TIDB> db_;
};

// `n` bytes of a repeating a-z pattern, so that a misplaced piece shows.
inline std::string PatternData(size_t n) {
  std::string data(n, '\0');
  for (size_t i = 0; i < n; ++i) data[i] = static_cast<char>('a' + i % 26);
  return data;
}

// Gives `key` exactly `data` (the write ends at the next positioning).
inline void Put(TIDB& db, std::string_view key, std::string_view data) {
  ASSERT_TRUE(db.AddKey(key)) << key;
  db.WriteData(data.data(), static_cast<int>(data.size()));
}

// The current key's whole data, read byte by byte from its start until EndOfData.
inline std::string ReadAll(TIDB& db) {
  std::string data;
  db.BeginRead();
  for (int i = 0; i < kWalkBound; ++i) {
    char byte = 'x';
    db.ReadData(&byte, 1);
    if (db.EndOfData()) {
      EXPECT_EQ(byte, '\0') << "bytes past the end of the data read as zeros";
      return data;
    }
    data.push_back(byte);
  }
  ADD_FAILURE() << "data runs past " << kWalkBound << " bytes";
  return data;
}

// Appends the current key after each move that `step` makes, up to kWalkBound moves.
template <typename Step>
void CollectMoves(TIDB& db, Step step, const char* name, std::vector<std::string>& keys) {
  for (int i = 0; step(); ++i) {
    if (i == kWalkBound) {
      ADD_FAILURE() << name << " runs past " << kWalkBound << " keys";
      return;
    }
    keys.push_back(db.GetKey());
  }
}

// The keys in order, from the first, by NextKey.
inline std::vector<std::string> WalkForward(TIDB& db) {
  std::vector<std::string> keys;
  db.FindKey("");
  if (db.GetKey().empty()) return keys;
  keys.push_back(db.GetKey());
  CollectMoves(
      db, [&] { return db.NextKey(); }, "NextKey", keys);
  return keys;
}

// The keys in reverse order, from past the last one, by PrevKey.
inline std::vector<std::string> WalkBackward(TIDB& db) {
  std::vector<std::string> keys;
  if (db.FindKey(std::string(241, '\xFF'))) keys.push_back(db.GetKey());
  CollectMoves(
      db, [&] { return db.PrevKey(); }, "PrevKey", keys);
  return keys;
}

}  // namespace ravo::testing
