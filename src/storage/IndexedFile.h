// TIDB: cursor-style access to an indexed database file (index blocks and chained data records).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Prompter.h"
#include "storage/FileFormat.h"
#include "storage/KeyHash.h"
#include "storage/KeyIndex.h"
#include "storage/MappedFile.h"
#include "storage/StorageErrors.h"

namespace ravo {

// One step of the descent path: a block above the current one and the entry offset at which the
// descent left it (the entry whose left subtree was entered).
struct TIDBLocation {
  TIDBLocation(int32_t blockPosition, int16_t entryOffset)
      : BlockPosition(blockPosition), EntryOffset(entryOffset) {}
  int32_t BlockPosition;
  int16_t EntryOffset;
};

// Whether a TIDB indexes a sound file in memory, or always walks the structure on disk as it does
// for a damaged file (both give the same bytes and results; tests hold them to that).
enum class TIDBIndexing { WhenSound, Never };

// Whether a TIDB is opened to change the file (and holds the one-writer lock while it has it
// open), or only to read it, taking no lock and creating nothing.
enum class TIDBAccess { ReadWrite, ReadOnly };

// How the changes of each unit are made all or nothing: through the journal, each record and
// then the file's new bytes made durable (fdatasync); through the journal without syncing (safe
// when the program is killed, not when the machine loses power); or with no journal file (a unit
// can still be undone while the program runs).
enum class TIDBJournaling { Synced, Unsynced, Off };

// A TIDB has one open file and one current position (a current key). Every call goes to the file
// at once, except the new data of the current key, which is buffered and replaces the key's old
// data when the position next moves or the object is closed.
//
// The file's bytes are exactly those of the in-place algorithms (no splitting, first-fit reuse of
// released records, growth in 2000-byte steps). To keep every operation fast whatever the shape of
// the tree on disk, a file whose tree and free list are sound is also indexed in memory; a damaged
// file is handled by bounded walks over the disk structure, which end with the "File read error"
// message instead of running away.
class TIDB {
 public:
  // A journal beside the file (a unit that never finished) is dealt with first: a writer rolls
  // the file back and says "The last change to FILE did not finish and was undone"; a reader
  // shows the file as before that change without touching it (unless a writer has the file,
  // whose unit is still running); a journal that does not belong to the file is left alone and
  // the file is opened read-only, with a message naming both.
  // Opens `fileName`: read-write, or read-only when write access is denied (the owner's write
  // bit is clear, whoever runs the program), when another process holds the file for writing
  // (then InUse), or when the file is not empty and its header or root block does not parse
  // (then Unsound, said once through the prompter). A missing file is created (260 zero bytes)
  // after the notice "About to create new file"; an empty one opened for writing gets those
  // bytes too. Any other failure raises EIDBOpenError. `prompter` must outlive the object.
  // With TIDBAccess::ReadOnly the file is opened read-only at once, and a missing one is an
  // EIDBOpenError.
  TIDB(const std::string& fileName, TPrompter& prompter,
       TIDBIndexing indexing = TIDBIndexing::WhenSound, TIDBAccess access = TIDBAccess::ReadWrite);
  // Ends a pending write; an error doing so is shown through the prompter.
  virtual ~TIDB();
  TIDB(const TIDB&) = delete;
  TIDB& operator=(const TIDB&) = delete;

  // True: positioned on `key`. False: positioned on the smallest key greater than `key`, or past
  // the last key. An empty key positions on the first key and gives false.
  bool FindKey(std::string_view key);
  // Positions on `key`, inserting it first if absent; a key without data then gets a new data
  // chain opened for writing. False, with nothing changed, for an empty key or one longer than 241.
  bool AddKey(std::string_view key);
  // Releases the key's data and leaves the key in the index without data.
  void EraseKey(std::string_view key);
  // The current key; empty when there is none.
  std::string GetKey() const;
  // Whether the position is on the entry of `key` (GetKey() == key, without making a string).
  bool IsOnKey(std::string_view key) const;
  bool NextKey();
  bool PrevKey();

  void BeginRead();
  // Copies the next `count` bytes of the current key's data; bytes past its end are zeros and
  // set EndOfData.
  void ReadData(void* buf, int count);
  // Appends to the new data of the current key. REQUIRES: positioned on a key.
  void WriteData(const void* buf, int count);

  bool NoData() const { return noData_; }
  bool EndOfData() const { return endOfData_; }
  bool ReadOnly() const { return file_.ReadOnly(); }
  // Opened read-only because another process holds the file for writing.
  bool InUse() const { return inUse_; }
  // Opened read-only because the header or root block does not parse: damaged, or no database.
  bool Unsound() const { return unsound_; }
  // The file did not exist and was made by this object.
  bool Created() const { return created_; }
  // Some read met a short read or a runaway walk and showed "File read error" (an Unsound file
  // shows no more than its first message).
  bool ReadErrorReported() const { return readErrorReported_; }
  const std::string& FileName() const { return fileName_; }

  // Ends a pending write now, so that errors surface to the caller rather than the destructor;
  // outside BeginUnit it also ends the unit the changes since the last Flush formed.
  void Flush();

  // Units: the changes between BeginUnit and the matching EndUnit (they nest; the outermost
  // counts) are all or nothing, even when the program is killed in their middle. Changes made
  // outside a unit form one that ends at the next Flush or on closing. A unit whose journal cannot
  // be written, or that fails to grow the file, is rolled back before the error goes on.
  void BeginUnit();
  // Ends the pending write and, for the outermost call, the unit; gives what the unit
  // overwrote (Empty when it changed nothing, or for an inner call).
  TBeforeImage EndUnit();
  // Undoes the changes of the unit in progress and ends it (however deep): drops the pending write,
  // needs no disk space (the bytes go over the file's own blocks) and leaves the object as just
  // opened.
  void UndoUnit();
  // Undoes a finished unit, given what it overwrote, as a unit of its own; REQUIRES: every unit
  // after it was undone. Leaves the object as just opened.
  void Restore(const TBeforeImage& image);
  // REQUIRES: no unit in progress.
  void SetJournaling(TIDBJournaling journaling);

  // Raises EInOutError, naming the file and the reason, unless the file can grow enough for
  // `dataBytes` of new data in `chains` new chains and `newKeys` new keys, however the allocator
  // places them. A change to several keys asks first, so that a full disk stops it before it
  // writes anything. Writes nothing.
  void RequireRoomFor(int64_t dataBytes, int chains, int newKeys);

 protected:
  TPrompter& Prompter() const { return prompter_; }

 private:
  bool HeaderAndRootParse() const;
  void RecoverFromJournal();
  TBeforeImage CommitUnit();
  void ResetPosition();

  // File access.
  bool ReadChecked(int32_t pos, void* buf, int32_t count);
  void ReportReadError();
  void WriteBytes(int32_t pos, const void* buf, int32_t count);
  void Grow(int64_t size);
  int32_t FileSize() const { return static_cast<int32_t>(file_.Size()); }
  void RequireWritable() const;

  // The current block.
  void LoadBlock(int32_t pos);
  void ViewBlock(int32_t pos);
  const uint8_t* Block() const { return blockLoaded_ ? block_ : file_.At(blockPos_); }
  uint8_t* MutableBlock();
  void StoreBlock();
  bool IsEntry(int32_t offset) const;
  int32_t EntryKeyLength(int32_t offset) const { return Block()[offset]; }
  std::string_view EntryKey(int32_t offset) const;
  int32_t EntryEnd(int32_t offset) const { return offset + Block()[offset] + idb::kEntryOverhead; }
  int32_t SlotBefore(int32_t offset) const;
  int32_t TerminatorFrom(int32_t offset) const;
  int32_t PreviousEntry(int32_t offset) const;
  bool OnEntry() const { return blockPos_ != 0 && IsEntry(entryOffset_); }

  // Positioning.
  bool SearchKey(std::string_view key);
  bool DiskSearch(std::string_view key);
  bool IndexedSearch(std::string_view key);
  void PlaceAt(int32_t block, int32_t offset);
  void PlacePastLast();
  void LoadDataPointer();
  void SettleOnEntry();
  bool DiskNextKey();
  void PrefetchAhead() const;
  bool DiskPrevKey();
  bool CountWalkStep(int direction);
  bool EndsWalkUnlessMoved(bool moved);
  bool CanDescendTo(int32_t child);
  bool DescendSubtrees(bool toRightEnd);
  void CloseRead() { reading_ = false; }
  void EndPendingWrite();

  // The in-memory index, built when the file is opened and sound.
  void BuildIndex();
  void IndexInsertedEntry(int32_t offset);
  bool EntryHolds(int32_t block, int32_t offset, std::string_view key) const;
  void SyncCursor();

  // Reading.
  void FillReadBuffer();
  bool NextReadRecord();
  void EnterReadRecord(int32_t pos);
  void PrefetchRecord(int32_t pos) const;

  // Writing.
  void BeginWrite();
  void FlushWriteBuffer();
  void ExtendChain();
  void EndWrite();

  // Space management.
  void ReleaseChain();
  void ReleaseRecord(int32_t pos, int32_t size);
  int32_t AllocateRecord(int32_t& size);
  bool LoadFreeIndex();
  void RefreshUsable(int32_t pos);
  void FreeInsert(int32_t pos, int32_t size);
  void FreeErase(int32_t first, int32_t last);
  int32_t& AllocationCursor(int32_t size);
  void LowerAllocationCursors(int32_t pos);
  int32_t FreeNextOf(int32_t pos);
  void SetFreeNext(int32_t pos, int32_t next);
  int32_t ChainBound() const;
  bool RecordInFile(int32_t pos) const;

  TPrompter& prompter_;
  std::string fileName_;
  TMappedFile file_;
  TJournal journal_;
  TIDBJournaling journaling_ = TIDBJournaling::Synced;
  int unitDepth_ = 0;
  bool inUse_ = false;
  bool unsound_ = false;
  bool created_ = false;
  bool readErrorReported_ = false;

  // Position: the current block (padded, so that damaged lengths never read outside it), its
  // file position, the entry offset in it and the descent path.
  uint8_t block_[2 * idb::kBlockSize] = {};
  int32_t blockPos_ = 0;
  bool blockLoaded_ = true;  // block_ holds the block; otherwise it is read in the file itself
  int32_t entryOffset_ = idb::kFirstEntry;
  std::vector<TIDBLocation> path_;
  int32_t dataPointer_ = 0;
  bool noData_ = true;
  int64_t walkSteps_ = 0;  // moves of the present walk
  int walkDirection_ = 0;  // its direction: 1 forwards, -1 backwards, 0 none yet

  // Reading state.
  bool reading_ = false;
  bool endOfData_ = false;
  uint8_t readBuf_[idb::kBufferSize] = {};
  int32_t readLen_ = 0;
  int32_t readIndex_ = 1;
  int32_t readRecord_ = 0;
  int32_t readNext_ = 0;
  int32_t readSize_ = 0;
  int32_t readOffset_ = 0;
  int32_t readRecords_ = 0;  // records and bytes of the chain read so far: a chain that loops
  int64_t readBytes_ = 0;    // ends once it would hold more than the file

  // Writing state.
  bool writing_ = false;
  uint8_t writeBuf_[idb::kBufferSize] = {};
  int32_t writeLen_ = 0;
  int32_t writeFirst_ = 0;
  int32_t writeRecord_ = 0;
  int32_t writeCapacity_ = 0;
  int32_t writeOffset_ = 0;

  // The in-memory index of a sound file: every key's place, and the free list by position.
  TIDBIndexing indexing_;
  bool indexed_ = false;
  TKeyIndex keys_;
  TKeyIndex::TCursor at_{};  // the current key, or the next key after the position
  bool atStale_ = false;     // at_ is yet to be found for a key found through the hash
  TKeyHash hash_;
  bool freeIndexed_ = false;
  std::map<int32_t, int32_t> free_;
  std::map<int32_t, int32_t> usable_;  // the free records that can be part of a run
  // For each requested size, a position before which no free record can start a run that
  // satisfies it, so that first fit need not walk the small pieces at the front again.
  std::map<int32_t, int32_t> allocationCursors_;
};

// Runs `change` as one unit of `db`: ended when it returns, undone when it throws.
void AsOneUnit(TIDB& db, const std::function<void()>& change);

}  // namespace ravo
