// TBulkWriter: builds a new indexed database file from keys given in ascending order.
#pragma once

#include <sys/types.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "storage/FileFormat.h"
#include "storage/WriteBehind.h"

namespace ravo {

// Writes a whole database file in one pass: every key's data records follow its index entry's
// data pointer directly, and the index is built bottom-up as a balanced tree with one open block
// per level. The file is written strictly at its end; only the root goes back to position 4, last.
//
// Order of calls: CreateFile (or CreateCountingFile); BeginBulkFile; for each key in strictly
// ascending key order: set BulkKey, AddBulkKey, write the key's data as one or more records with
// WriteBulkRecord (BulkNextRecord = FileSize() + length + 6 for a record followed by another, 0
// for the last) or at once with WriteBulkData, ReturnToLeafLevel; then EndBulkFile and CloseFile.
//
// The bytes go out on a thread of their own while the caller goes on (TWriteBehind). Write
// failures raise EInOutError, from the call that finds them or at the latest from CloseFile; the
// file is then incomplete.
// A key that sorts before every key given to AddBulkKey, known only once they are written: its
// data was written (with WriteBulkData) at Data, or it has none (0).
struct TLeadingKey {
  std::string Key;
  int32_t Data = 0;
};

class TBulkWriter {
 public:
  TBulkWriter();
  // Closes a file still open; write errors are not reported from here.
  ~TBulkWriter();
  TBulkWriter(const TBulkWriter&) = delete;
  TBulkWriter& operator=(const TBulkWriter&) = delete;

  // Creates `path` afresh, with exactly the permission bits `permissions` when they are given
  // (else as the creation mask allows). False when it cannot be created, and when anything of
  // that name exists already: a file is never replaced, nor a symlink followed.
  bool CreateFile(const std::string& path, std::optional<mode_t> permissions = std::nullopt);
  // Builds without storing anything: sizes and counters come out as for a real file.
  void CreateCountingFile();
  // Writes what is still buffered, syncs the file when SyncAsWritten, and closes it. Raises
  // EInOutError on failure, also for a failed background sync.
  void CloseFile();

  // The empty free list and the root placeholder; one empty level; counters cleared.
  void BeginBulkFile();
  // Adds BulkKey to the index; its data pointer is the present end of the file, where the caller
  // writes its records next. False, with nothing added, for an empty key or one longer than 241.
  // REQUIRES: BulkKey sorts after every key added before.
  bool AddBulkKey();
  // Appends one data record: BulkNextRecord, the size (BulkData + 6) and BulkData; empties
  // BulkData. REQUIRES: BulkData holds at most 255 bytes.
  void WriteBulkRecord();
  // The same for the record of `data` pointing at `next`, for data held elsewhere.
  void WriteBulkRecord(std::string_view data, int32_t next);
  // Writes `data` as consecutive records of up to 255 bytes, each pointing at the next.
  void WriteBulkData(std::string_view data);
  // Makes the bottom level current again, so that the next full block climbs from there.
  void ReturnToLeafLevel() { current_ = 0; }
  // Writes the open blocks of every level, the top one as the root. `leading` (in ascending order,
  // keys of 1 to 241 bytes) go in front of all the others: in a root above the tree, and in a
  // chain of blocks to its left when one block cannot hold them.
  void EndBulkFile(const std::vector<TLeadingKey>& leading = {});

  // The size of the file so far: the position where the next record or block goes.
  int32_t FileSize() const { return size_; }
  int32_t NewIndexBytes() const { return newIndexBytes_; }
  int32_t NewDataBytes() const { return newDataBytes_; }

  // Set before CreateFile: the file is made durable part by part while it is written, and
  // wholly by CloseFile, whose sync then has only the last part left.
  bool SyncAsWritten = false;

  std::string BulkKey;
  std::string BulkData;
  int32_t BulkNextRecord = 0;

 private:
  // An open index block; byte 255 holds the offset where its next entry goes.
  using TLevelBlock = std::array<uint8_t, idb::kBlockSize>;
  static constexpr int kFillByte = idb::kBlockSize - 1;

  static void ClearBlock(TLevelBlock& block);
  // Adds an entry of `key` with data at `data` and no right subtree; false when it does not fit.
  static bool PutEntry(TLevelBlock& block, std::string_view key, int32_t data);
  static bool HasEntry(const TLevelBlock& block) { return block[idb::kFirstEntry] != 0; }
  // Appends a level's block at the end of the file and returns its position.
  int32_t AppendBlock(TLevelBlock& block);

  void Append(const void* bytes, int32_t count);
  void WriteAt(int32_t pos, const void* bytes, int32_t count);
  void FlushBuffer();
  [[noreturn]] void Fail(const char* what) const;

  int fd_ = -1;
  std::unique_ptr<TWriteBehind> writeBehind_;
  bool counting_ = false;
  std::string path_;
  std::vector<uint8_t> buffer_;
  int32_t size_ = 0;

  std::vector<TLevelBlock> levels_;
  size_t current_ = 0;
  int32_t newIndexBytes_ = 0;
  int32_t newDataBytes_ = 0;
};

}  // namespace ravo
