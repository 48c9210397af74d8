// TIDB: searching, inserting, reading, writing and space management on an indexed database file.
#include "storage/IndexedFile.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <unordered_set>

#include "storage/Bytes.h"
#include "storage/FileFormat.h"

namespace ravo {

using namespace idb;

namespace {

bool IsAccessDenied(int error) {
  return error == EACCES || error == EPERM || error == EROFS;
}

// The key length of the entry at `offset` of a block, or 0 when a terminator is there. An entry
// that would run past the last terminator place counts as a terminator, so that a damaged length
// byte never makes a scan leave the block.
int32_t EntryLengthAt(const uint8_t* block, int32_t offset) {
  if (offset > kLastTerminator) return 0;
  const int32_t length = block[offset];
  return EntryFits(offset, length) ? length : 0;
}

}  // namespace

TIDB::TIDB(const std::string& fileName, TPrompter& prompter, TIDBIndexing indexing,
           TIDBAccess access)
    : prompter_(prompter), fileName_(fileName), journal_(fileName), indexing_(indexing) {
  const bool writable = access == TIDBAccess::ReadWrite;
  TMappedFile::OpenResult result = file_.Open(fileName, writable);
  if (!result.Opened && result.Error == ENOENT && writable) {
    prompter_.Message(TMsgKind::Information, "About to create new file", "", TMsgButtons::OK);
    result = file_.Create(fileName, kNewFileSize);
    created_ = result.Opened;
    // Another process made the file first: it is opened as any existing file.
    if (!result.Opened && result.Error == EEXIST) result = file_.Open(fileName, true);
    if (!result.Opened && result.Error != EWOULDBLOCK)
      throw EInOutError("Cannot create " + fileName + ": " + std::strerror(result.Error));
  }
  if (!result.Opened && writable && (IsAccessDenied(result.Error) || result.Error == EWOULDBLOCK)) {
    inUse_ = result.Error == EWOULDBLOCK;
    result = file_.Open(fileName, false);
  }
  if (!result.Opened) throw EIDBOpenError(result.Error);
  RecoverFromJournal();
  if (!file_.ReadOnly()) file_.JournalTo(&journal_);
  // An empty file holds nothing to lose: a writer makes it a new database (another creator may
  // have left it so when this process took the lock first).
  if (FileSize() == 0 && !file_.ReadOnly()) {
    Grow(kNewFileSize);
    Flush();
  }
  if (!HeaderAndRootParse()) {
    unsound_ = true;
    if (!file_.ReadOnly()) result = file_.Open(fileName, false);
    if (!result.Opened) throw EIDBOpenError(result.Error);
    prompter_.Message(TMsgKind::Warning, "Damaged file",
                      fileName +
                          " is damaged and was opened read-only; check it with ravo verify "
                          "or Pack",
                      TMsgButtons::OK);
  }
  BuildIndex();
}

// Whether the file starts as a database does: a header and a root block whose entries end inside
// it, and a free list that starts after them inside the file. A file that does not is no
// database, or one whose damage any change could spread.
bool TIDB::HeaderAndRootParse() const {
  const int32_t size = FileSize();
  if (size == 0) return true;  // nothing to misread; every read reports its shortness
  if (size < kNewFileSize) return false;
  const int32_t freeHead = GetInt32(file_.At(kFreeListHead));
  if (freeHead != 0 && (freeHead < kNewFileSize || !RecordInFile(freeHead))) return false;
  const uint8_t* root = file_.At(kRootPosition);
  int32_t offset = kFirstEntry;
  while (root[offset] != 0) {
    if (!EntryFits(offset, root[offset])) return false;
    offset += root[offset] + kEntryOverhead;
  }
  return true;
}

// Rolling back writes the old bytes with the journal kept: a crash in its middle finds the journal
// again and rolls back once more.
void TIDB::RecoverFromJournal() {
  if (inUse_) return;  // the writer's unit is still running
  const TJournal::TFound found = TJournal::Read(journal_.Path(), file_.Size());
  switch (found.State) {
    case TJournal::TState::None:
      return;
    case TJournal::TState::Incomplete:  // cut short before the file was touched
      if (!file_.ReadOnly()) ::unlink(journal_.Path().c_str());
      return;
    case TJournal::TState::Foreign: {
      if (!file_.ReadOnly()) {
        const TMappedFile::OpenResult reopened = file_.Open(fileName_, false);
        if (!reopened.Opened) throw EIDBOpenError(reopened.Error);
      }
      prompter_.Message(TMsgKind::Warning, "Journal",
                        "The journal " + journal_.Path() + " does not belong to " + fileName_ +
                            ", which was opened read-only; both files were left as they are",
                        TMsgButtons::OK);
      return;
    }
    case TJournal::TState::Complete:
      break;
  }
  if (file_.ReadOnly()) {
    if (file_.HeldByWriter()) return;
    file_.ShowRestored(found.Image);
    prompter_.Message(TMsgKind::Information, "",
                      "The last change to " + fileName_ +
                          " did not finish; it is shown as it was before that change",
                      TMsgButtons::OK);
    return;
  }
  file_.Restore(found.Image);
  file_.SyncData();
  ::unlink(journal_.Path().c_str());
  prompter_.Message(TMsgKind::Information, "",
                    "The last change to " + fileName_ + " did not finish and was undone",
                    TMsgButtons::OK);
}

TIDB::~TIDB() {
  try {
    EndPendingWrite();
    CommitUnit();
  } catch (const std::exception& error) {
    prompter_.Message(TMsgKind::Error, "", error.what(), TMsgButtons::OK);
  }
}

void TIDB::Flush() {
  EndPendingWrite();
  if (unitDepth_ == 0) CommitUnit();
}

// The changes made before the outermost BeginUnit are a unit of their own.
void TIDB::BeginUnit() {
  if (unitDepth_ == 0) {
    EndPendingWrite();
    CommitUnit();
  }
  ++unitDepth_;
}

TBeforeImage TIDB::EndUnit() {
  if (unitDepth_ > 0 && --unitDepth_ > 0) return {};
  EndPendingWrite();
  return CommitUnit();
}

// The file's new bytes reach the disk before the journal that could undo them goes.
TBeforeImage TIDB::CommitUnit() {
  if (!journal_.Open()) return {};
  if (journaling_ == TIDBJournaling::Synced) file_.SyncData();
  return journal_.Finish();
}

void TIDB::UndoUnit() {
  unitDepth_ = 0;
  writing_ = false;
  if (!journal_.Open()) {
    ResetPosition();
    return;
  }
  file_.JournalTo(nullptr);  // the journal holds the bytes being put back until they are there
  try {
    file_.Restore(journal_.Saved());
    if (journaling_ == TIDBJournaling::Synced) file_.SyncData();
  } catch (...) {
    file_.JournalTo(&journal_);
    throw;
  }
  journal_.Finish();
  file_.JournalTo(&journal_);
  ResetPosition();
}

void TIDB::Restore(const TBeforeImage& image) {
  EndPendingWrite();
  if (image.Empty()) return;
  BeginUnit();
  try {
    file_.Restore(image);
  } catch (...) {
    UndoUnit();
    throw;
  }
  EndUnit();
  ResetPosition();
}

void TIDB::SetJournaling(TIDBJournaling journaling) {
  journaling_ = journaling;
  journal_.SetSynced(journaling == TIDBJournaling::Synced);
  journal_.SetWritten(journaling != TIDBJournaling::Off);
}

// Forgets the position and the pending write, and indexes the file's bytes afresh.
void TIDB::ResetPosition() {
  writing_ = false;
  reading_ = false;
  std::memset(block_, 0, sizeof block_);
  blockPos_ = 0;
  blockLoaded_ = true;
  entryOffset_ = kFirstEntry;
  path_.clear();
  dataPointer_ = 0;
  noData_ = true;
  BuildIndex();
}

// The most the file can grow by: each 2000-byte step carries at least one record of 1994 bytes,
// and every chain or new index block may start a step of its own.
void TIDB::RequireRoomFor(int64_t dataBytes, int chains, int newKeys) {
  const int64_t steps =
      dataBytes / (kGrowthStep - kRecordHeader) + 2 * int64_t{chains} + newKeys + 1;
  file_.RequireRoom(steps * kGrowthStep);
}

// ---- File access --------------------------------------------------------------------------------

bool TIDB::ReadChecked(int32_t pos, void* buf, int32_t count) {
  const int64_t got = file_.Read(pos, buf, count);
  if (got >= count) return true;
  std::memset(static_cast<uint8_t*>(buf) + got, 0, static_cast<size_t>(count - got));
  ReportReadError();
  return false;
}

// A file that opened as damaged has had its one message: its reads fail without more.
void TIDB::ReportReadError() {
  readErrorReported_ = true;
  if (unsound_) return;
  prompter_.Message(TMsgKind::Error, "File read error", "Possible corrupted data", TMsgButtons::OK);
}

// A change that cannot be made (no room, or a journal that cannot be written) undoes the unit
// it is part of, so that the file never holds half of one.
void TIDB::WriteBytes(int32_t pos, const void* buf, int32_t count) {
  try {
    file_.Write(pos, buf, count);
  } catch (const EInOutError&) {
    UndoUnit();
    throw;
  }
}

void TIDB::Grow(int64_t size) {
  try {
    file_.Resize(size);
  } catch (const EInOutError&) {
    UndoUnit();
    throw;
  }
}

void TIDB::RequireWritable() const {
  if (file_.ReadOnly()) throw EInOutError("File " + fileName_ + " is open read-only");
}

// Walks along record chains and free lists never take more steps than records fit in the file.
bool TIDB::RecordInFile(int32_t pos) const {
  return pos > 0 && pos <= FileSize() - kRecordHeader;
}

int32_t TIDB::ChainBound() const {
  return FileSize() / kRecordHeader + 1;
}

// ---- The current block --------------------------------------------------------------------------

// The padding after the block's 256 bytes stays zero: nothing writes there.
void TIDB::LoadBlock(int32_t pos) {
  blockPos_ = pos;
  blockLoaded_ = true;
  ReadChecked(pos, block_, kBlockSize);
}

// In an indexed file every block lies inside the file and every change to one goes through the
// current block, so a block that is only looked at is read where it is; the copy is made when the
// block is about to change.
void TIDB::ViewBlock(int32_t pos) {
  if (!indexed_) {
    LoadBlock(pos);
  } else if (pos != blockPos_) {
    blockPos_ = pos;
    blockLoaded_ = false;
  }
}

uint8_t* TIDB::MutableBlock() {
  if (!blockLoaded_) LoadBlock(blockPos_);
  return block_;
}

void TIDB::StoreBlock() {
  WriteBytes(blockPos_, block_, kBlockSize);
}

bool TIDB::IsEntry(int32_t offset) const {
  return EntryLengthAt(Block(), offset) != 0;
}

std::string_view TIDB::EntryKey(int32_t offset) const {
  const uint8_t* block = Block();
  return {reinterpret_cast<const char*>(block + offset + 1), block[offset]};
}

int32_t TIDB::SlotBefore(int32_t offset) const {
  return GetInt32(Block() + offset - 4);
}

int32_t TIDB::TerminatorFrom(int32_t offset) const {
  while (IsEntry(offset)) offset = EntryEnd(offset);
  return offset;
}

int32_t TIDB::PreviousEntry(int32_t offset) const {
  for (int32_t p = kFirstEntry; p < offset && IsEntry(p); p = EntryEnd(p))
    if (EntryEnd(p) == offset) return p;
  return -1;
}

// ---- Positioning --------------------------------------------------------------------------------

bool TIDB::SearchKey(std::string_view key) {
  EndPendingWrite();
  CloseRead();
  walkDirection_ = 0;
  return indexed_ ? IndexedSearch(key) : DiskSearch(key);
}

// The search through the blocks on disk, from the root down.
bool TIDB::DiskSearch(std::string_view key) {
  path_.clear();
  LoadBlock(kRootPosition);
  entryOffset_ = kFirstEntry;
  for (;;) {
    while (IsEntry(entryOffset_) && EntryKey(entryOffset_) < key)
      entryOffset_ = EntryEnd(entryOffset_);
    if (IsEntry(entryOffset_) && EntryKey(entryOffset_) == key) return true;
    const int32_t child = SlotBefore(entryOffset_);
    if (child <= 0 || !CanDescendTo(child)) return false;
    path_.emplace_back(blockPos_, static_cast<int16_t>(entryOffset_));
    LoadBlock(child);
    entryOffset_ = kFirstEntry;
  }
}

// The same search answered by the index: the key's place when present, otherwise the one empty
// subtree slot between its predecessor and its successor, which is where the disk search ends.
bool TIDB::IndexedSearch(std::string_view key) {
  if (!key.empty()) {
    const auto holds = [&](int32_t block, int16_t offset) {
      return EntryHolds(block, offset, key);
    };
    if (const TKeyHash::TSlot* hit = hash_.Find(TKeyHash::HashOf(key), holds)) {
      PlaceAt(hit->Block, hit->Offset);
      atStale_ = true;
      return true;
    }
  }
  atStale_ = false;
  at_ = keys_.LowerBound(key);
  if (at_ != keys_.End() && keys_.Key(at_) == key) {
    PlaceAt(keys_.Place(at_).Block, keys_.Place(at_).Offset);
    return true;
  }
  if (at_ != keys_.Begin()) {
    const TKeyIndex::TPlace& before = keys_.Place(keys_.Prev(at_));
    ViewBlock(before.Block);
    const int32_t after = EntryEnd(before.Offset);
    if (SlotBefore(after) <= 0) {
      entryOffset_ = after;
      return false;
    }
  }
  if (at_ != keys_.End()) {
    const TKeyIndex::TPlace& after = keys_.Place(at_);
    ViewBlock(after.Block);
    if (SlotBefore(after.Offset) <= 0) {
      entryOffset_ = after.Offset;
      return false;
    }
  }
  return DiskSearch(key);  // only empty blocks lie between the neighbours
}

void TIDB::PlaceAt(int32_t block, int32_t offset) {
  ViewBlock(block);
  entryOffset_ = offset;
}

void TIDB::PlacePastLast() {
  path_.clear();
  LoadBlock(kRootPosition);
  entryOffset_ = TerminatorFrom(kFirstEntry);
  at_ = keys_.End();
}

void TIDB::LoadDataPointer() {
  if (OnEntry()) {
    dataPointer_ = GetInt32(Block() + entryOffset_ + 1 + EntryKeyLength(entryOffset_));
    noData_ = dataPointer_ <= 0;
  } else {
    dataPointer_ = 0;
    noData_ = true;
  }
}

// From a terminator, climbs to the nearest ancestor entry to the right: the next key in order.
void TIDB::SettleOnEntry() {
  CloseRead();
  if (indexed_) {
    if (!OnEntry()) {
      if (at_ != keys_.End())
        PlaceAt(keys_.Place(at_).Block, keys_.Place(at_).Offset);
      else
        PlacePastLast();
    }
  } else {
    while (!IsEntry(entryOffset_) && !path_.empty()) {
      const TIDBLocation up = path_.back();
      path_.pop_back();
      LoadBlock(up.BlockPosition);
      entryOffset_ = up.EntryOffset;
    }
  }
  LoadDataPointer();
}

bool TIDB::FindKey(std::string_view key) {
  if (SearchKey(key)) {
    LoadDataPointer();
    return true;
  }
  SettleOnEntry();
  return false;
}

std::string TIDB::GetKey() const {
  if (!OnEntry()) return {};
  return std::string(EntryKey(entryOffset_));
}

bool TIDB::IsOnKey(std::string_view key) const {
  return OnEntry() && EntryKey(entryOffset_) == key;
}

bool TIDB::NextKey() {
  EndPendingWrite();
  CloseRead();
  if (!OnEntry()) return false;
  if (!indexed_) return EndsWalkUnlessMoved(DiskNextKey());
  SyncCursor();
  at_ = keys_.Next(at_);
  if (at_ == keys_.End()) {
    PlacePastLast();
    LoadDataPointer();
    return false;
  }
  PlaceAt(keys_.Place(at_).Block, keys_.Place(at_).Offset);
  LoadDataPointer();
  PrefetchAhead();
  return true;
}

// A walk takes the keys in order, but their entries and data lie anywhere in the file. While the
// caller reads this key's data, the memory of the next keys is fetched: the entry two keys ahead,
// and the first data record of the next key, whose entry the previous step fetched.
void TIDB::PrefetchAhead() const {
  const TKeyIndex::TCursor next = keys_.Next(at_);
  if (next == keys_.End()) return;
  const TKeyIndex::TPlace& place = keys_.Place(next);
  const uint8_t* entry = file_.At(place.Block) + place.Offset;
  const TKeyIndex::TCursor afterNext = keys_.Next(next);
  if (afterNext != keys_.End()) {
    const TKeyIndex::TPlace& later = keys_.Place(afterNext);
    __builtin_prefetch(file_.At(later.Block) + later.Offset);
  }
  const int32_t data = GetInt32(entry + 1 + entry[0]);
  if (data > 0 && data <= FileSize() - kRecordHeader) __builtin_prefetch(file_.At(data));
}

bool TIDB::PrevKey() {
  EndPendingWrite();
  CloseRead();
  if (blockPos_ == 0) return false;
  if (!indexed_) return EndsWalkUnlessMoved(DiskPrevKey());
  SyncCursor();
  if (at_ == keys_.Begin()) {
    // Nothing before: the position falls back to the root's first entry.
    path_.clear();
    PlaceAt(kRootPosition, kFirstEntry);
    at_ = IsEntry(kFirstEntry) ? keys_.Find(EntryKey(kFirstEntry)) : keys_.End();
    return false;
  }
  at_ = keys_.Prev(at_);
  PlaceAt(keys_.Place(at_).Block, keys_.Place(at_).Offset);
  LoadDataPointer();
  return true;
}

// A walk over a damaged tree may meet the same entries again and again; it ends after as many
// steps as the file has room for entries. A walk is a run of moves in one direction that each
// found a key: a search, a turn or a move that found nothing starts the count again, so that
// browsing back and forth never runs into the bound.
bool TIDB::CountWalkStep(int direction) {
  if (direction != walkDirection_) {
    walkDirection_ = direction;
    walkSteps_ = 0;
  }
  if (++walkSteps_ <= FileSize() / (kEntryOverhead + 1) + 1) return true;
  ReportReadError();
  PlacePastLast();
  return false;
}

// A subtree pointer is followed only to a block inside the file, and never deeper than the file
// has blocks (deeper, the pointers loop); otherwise the walk ends with the read-error message.
bool TIDB::CanDescendTo(int32_t child) {
  if (child <= FileSize() - kBlockSize &&
      path_.size() < static_cast<size_t>(FileSize() / kBlockSize))
    return true;
  ReportReadError();
  return false;
}

// Descends through the subtree left of the entry offset, to its leftmost entry or, backwards, to
// its right end; false (past the last key) when a damaged pointer ends the walk.
bool TIDB::DescendSubtrees(bool toRightEnd) {
  for (int32_t child; (child = SlotBefore(entryOffset_)) > 0;) {
    if (!CanDescendTo(child)) {
      PlacePastLast();
      return false;
    }
    path_.emplace_back(blockPos_, static_cast<int16_t>(entryOffset_));
    LoadBlock(child);
    entryOffset_ = toRightEnd ? TerminatorFrom(kFirstEntry) : kFirstEntry;
  }
  return true;
}

bool TIDB::EndsWalkUnlessMoved(bool moved) {
  if (!moved) walkDirection_ = 0;
  return moved;
}

bool TIDB::DiskNextKey() {
  if (!CountWalkStep(1)) return false;
  entryOffset_ = EntryEnd(entryOffset_);
  if (!DescendSubtrees(false)) return false;
  SettleOnEntry();
  return OnEntry();
}

bool TIDB::DiskPrevKey() {
  if (!CountWalkStep(-1) || !DescendSubtrees(true)) return false;
  while (entryOffset_ == kFirstEntry) {
    if (path_.empty()) return false;
    const TIDBLocation up = path_.back();
    path_.pop_back();
    LoadBlock(up.BlockPosition);
    entryOffset_ = up.EntryOffset;
  }
  const int32_t previous = PreviousEntry(entryOffset_);
  if (previous < 0) {  // no entry ends where the descent left this block
    ReportReadError();
    PlacePastLast();
    return false;
  }
  entryOffset_ = previous;
  LoadDataPointer();
  return true;
}

bool TIDB::AddKey(std::string_view key) {
  const int32_t length = static_cast<int32_t>(key.size());
  if (length == 0 || length > kMaxKeyLength) return false;
  if (!SearchKey(key)) {
    RequireWritable();
    int32_t terminator = TerminatorFrom(entryOffset_);
    if (!EntryFits(terminator, length)) {
      // The block is full: hang a new block in the empty subtree slot where the search ended.
      int32_t size = kBlockSize;
      const int32_t child = AllocateRecord(size);
      const uint8_t emptyBlock[kFirstEntry + 1] = {};
      WriteBytes(child, emptyBlock, sizeof emptyBlock);
      PutInt32(MutableBlock() + entryOffset_ - 4, child);
      StoreBlock();
      // Keep the parent on the path, so that walking on from the new key continues in it.
      path_.emplace_back(blockPos_, static_cast<int16_t>(entryOffset_));
      std::memset(block_, 0, sizeof block_);
      blockLoaded_ = true;
      blockPos_ = child;
      entryOffset_ = kFirstEntry;
      terminator = kFirstEntry;
    }
    uint8_t* entry = MutableBlock() + entryOffset_;
    std::memmove(entry + length + kEntryOverhead, entry,
                 static_cast<size_t>(terminator - entryOffset_ + 1));
    entry[0] = static_cast<uint8_t>(length);
    std::memcpy(entry + 1, key.data(), key.size());
    std::memset(entry + 1 + length, 0, 8);
    StoreBlock();
    if (indexed_) IndexInsertedEntry(entryOffset_);
  }
  LoadDataPointer();
  if (noData_) BeginWrite();
  return true;
}

void TIDB::EraseKey(std::string_view key) {
  if (!SearchKey(key)) return;
  RequireWritable();
  LoadDataPointer();
  PutInt32(MutableBlock() + entryOffset_ + 1 + EntryKeyLength(entryOffset_), 0);
  StoreBlock();
  ReleaseChain();
  dataPointer_ = 0;
  noData_ = true;
  endOfData_ = true;
}

void TIDB::EndPendingWrite() {
  if (writing_) EndWrite();
}

// ---- The in-memory index ------------------------------------------------------------------------

// Indexes the file when its tree and free list are sound: every block inside the file and reached
// once, keys strictly ascending in order, free records ascending without overlap. Anything else
// leaves that part to the bounded walks over the disk structure.
void TIDB::BuildIndex() {
  keys_.Clear();
  hash_.Clear();
  atStale_ = false;
  indexed_ = false;
  at_ = keys_.End();
  freeIndexed_ = LoadFreeIndex() && indexing_ == TIDBIndexing::WhenSound;
  if (!freeIndexed_) {
    free_.clear();
    usable_.clear();
  }
  const int32_t fileSize = FileSize();
  if (fileSize < kNewFileSize || indexing_ == TIDBIndexing::Never) return;

  struct Frame {
    int32_t Block;
    int32_t Offset;
    bool Descended;
  };
  std::vector<Frame> stack;
  std::unordered_set<int32_t> seen;
  auto enter = [&](int32_t block) {
    if (block < kRootPosition || block > fileSize - kBlockSize || !seen.insert(block).second)
      return false;
    stack.push_back({block, kFirstEntry, false});
    return true;
  };
  enter(kRootPosition);
  while (!stack.empty()) {
    Frame& frame = stack.back();
    const uint8_t* block = file_.At(frame.Block);
    if (!frame.Descended) {
      frame.Descended = true;
      const int32_t child = GetInt32(block + frame.Offset - 4);
      if (child > 0) {
        if (!enter(child)) {
          keys_.Clear();
          hash_.Clear();
          return;
        }
        continue;
      }
    }
    const int32_t length = EntryLengthAt(block, frame.Offset);
    if (length == 0) {
      stack.pop_back();
      continue;
    }
    const std::string_view key(reinterpret_cast<const char*>(block + frame.Offset + 1),
                               static_cast<size_t>(length));
    if (keys_.Size() > 0 && !(keys_.Key(keys_.Prev(keys_.End())) < key)) {
      keys_.Clear();
      hash_.Clear();
      return;
    }
    keys_.Append(key, {frame.Block, static_cast<int16_t>(frame.Offset)});
    hash_.Insert(TKeyHash::HashOf(key), frame.Block, static_cast<int16_t>(frame.Offset));
    frame.Offset += length + kEntryOverhead;
    frame.Descended = false;
  }
  indexed_ = true;
  at_ = keys_.End();
}

// Records a key just written at `offset` of the current block, and the new offsets of the
// entries after it, which moved up to make room. The search before it left at_ at the key's
// place in the index.
void TIDB::IndexInsertedEntry(int32_t offset) {
  at_ = keys_.Insert(at_, EntryKey(offset), {blockPos_, static_cast<int16_t>(offset)});
  hash_.Insert(TKeyHash::HashOf(EntryKey(offset)), blockPos_, static_cast<int16_t>(offset));
  const int32_t shift = EntryEnd(offset) - offset;
  for (int32_t p = EntryEnd(offset); IsEntry(p); p = EntryEnd(p)) {
    const TKeyIndex::TCursor moved = keys_.Find(EntryKey(p));
    if (moved != keys_.End()) keys_.Place(moved).Offset = static_cast<int16_t>(p);
    const auto before = [&](int32_t block, int16_t old) {
      return block == blockPos_ && old == p - shift;
    };
    if (TKeyHash::TSlot* slot = hash_.Find(TKeyHash::HashOf(EntryKey(p)), before))
      slot->Offset = static_cast<int16_t>(p);
  }
}

// Whether the entry at (block, offset) of an indexed file holds `key`.
bool TIDB::EntryHolds(int32_t block, int32_t offset, std::string_view key) const {
  const uint8_t* entry = file_.At(block);
  return EntryLengthAt(entry, offset) == static_cast<int32_t>(key.size()) &&
         std::memcmp(entry + offset + 1, key.data(), key.size()) == 0;
}

// Finds the index cursor of a key that the hash found, once a walk needs it.
void TIDB::SyncCursor() {
  if (!atStale_) return;
  at_ = keys_.Find(EntryKey(entryOffset_));
  atStale_ = false;
}

// ---- Reading ------------------------------------------------------------------------------------

void TIDB::BeginRead() {
  readLen_ = 0;
  readIndex_ = 1;
  readRecords_ = 0;
  if (dataPointer_ <= 0 || dataPointer_ >= FileSize()) {
    endOfData_ = true;
    return;
  }
  readBytes_ = 0;
  EnterReadRecord(dataPointer_);
  readOffset_ = kRecordHeader;
  endOfData_ = readSize_ <= kRecordHeader;
  reading_ = true;
}

void TIDB::ReadData(void* buf, int count) {
  if (!reading_) BeginRead();
  if (count <= 0) return;
  uint8_t* out = static_cast<uint8_t*>(buf);
  int32_t done = 0;
  while (done < count && !endOfData_) {
    if (readIndex_ > readLen_) {
      FillReadBuffer();
      continue;
    }
    const int32_t n = std::min(count - done, readLen_ - readIndex_ + 1);
    std::memcpy(out + done, readBuf_ + readIndex_ - 1, static_cast<size_t>(n));
    readIndex_ += n;
    done += n;
  }
  std::memset(out + done, 0, static_cast<size_t>(count - done));
}

void TIDB::FillReadBuffer() {
  readIndex_ = 1;
  readLen_ = 0;
  while (readOffset_ >= readSize_) {  // this record is used up, or holds no data bytes
    if (!NextReadRecord()) return;
    readOffset_ = kRecordHeader;
  }
  const int32_t n = std::min(kBufferSize, readSize_ - readOffset_);
  ReadChecked(readRecord_ + readOffset_, readBuf_, n);
  readLen_ = n;
  readOffset_ += n;
}

// Records of one chain lie anywhere in the file: the next one is fetched while this one is read.
void TIDB::PrefetchRecord(int32_t pos) const {
  if (RecordInFile(pos)) __builtin_prefetch(file_.At(pos));
}

bool TIDB::NextReadRecord() {
  const bool looping = ++readRecords_ > ChainBound() || readBytes_ > FileSize();
  if (looping) ReportReadError();
  if (looping || readNext_ <= 0 || readNext_ >= FileSize()) {
    endOfData_ = true;
    readLen_ = 0;
    return false;
  }
  EnterReadRecord(readNext_);
  return true;
}

// Makes the record at `pos` the one being read: its header, and the bytes read so far.
void TIDB::EnterReadRecord(int32_t pos) {
  readRecord_ = pos;
  uint8_t header[kRecordHeader];
  ReadChecked(readRecord_, header, kRecordHeader);
  readNext_ = GetInt32(header);
  PrefetchRecord(readNext_);
  readSize_ = GetInt16(header + 4);
  readBytes_ += std::max(readSize_, 0);
}

// ---- Writing ------------------------------------------------------------------------------------

void TIDB::WriteData(const void* buf, int count) {
  if (!writing_) {
    if (!OnEntry()) throw std::logic_error("WriteData without a current key");
    BeginWrite();
  }
  const uint8_t* in = static_cast<const uint8_t*>(buf);
  while (count > 0) {
    const int32_t n = std::min(count, kBufferSize - writeLen_);
    std::memcpy(writeBuf_ + writeLen_, in, static_cast<size_t>(n));
    writeLen_ += n;
    in += n;
    count -= n;
    if (writeLen_ == kBufferSize) FlushWriteBuffer();
  }
}

void TIDB::BeginWrite() {
  RequireWritable();
  int32_t capacity = 0;
  const int32_t first = AllocateRecord(capacity);
  writeLen_ = 0;
  writeFirst_ = first;
  writeRecord_ = first;
  writeCapacity_ = capacity;
  writeOffset_ = kRecordHeader;
  writing_ = true;
}

void TIDB::FlushWriteBuffer() {
  const int32_t n = std::min(writeLen_, writeCapacity_ - writeOffset_);
  WriteBytes(writeRecord_ + writeOffset_, writeBuf_, n);
  std::memmove(writeBuf_, writeBuf_ + n, static_cast<size_t>(writeLen_ - n));
  writeLen_ -= n;
  writeOffset_ += n;
  if (writeOffset_ >= writeCapacity_) ExtendChain();
}

// A full record gets a successor at once, even when no more bytes follow.
void TIDB::ExtendChain() {
  int32_t capacity = 0;
  const int32_t next = AllocateRecord(capacity);
  uint8_t header[kRecordHeader];
  PutInt32(header, next);
  PutInt16(header + 4, static_cast<int16_t>(writeOffset_));
  WriteBytes(writeRecord_, header, kRecordHeader);
  writeRecord_ = next;
  writeCapacity_ = capacity;
  writeOffset_ = kRecordHeader;
}

void TIDB::EndWrite() {
  writing_ = false;
  while (writeLen_ > 0) FlushWriteBuffer();
  uint8_t header[kRecordHeader];
  PutInt32(header, 0);
  PutInt16(header + 4, static_cast<int16_t>(writeOffset_));
  WriteBytes(writeRecord_, header, kRecordHeader);
  ReleaseRecord(writeRecord_ + writeOffset_, writeCapacity_ - writeOffset_);
  PutInt32(MutableBlock() + entryOffset_ + 1 + EntryKeyLength(entryOffset_), writeFirst_);
  StoreBlock();
  ReleaseChain();  // the old data, whose pointer was loaded when the position was taken
  dataPointer_ = writeFirst_;
  noData_ = false;
}

// ---- Space management ---------------------------------------------------------------------------

void TIDB::ReleaseChain() {
  if (noData_) return;
  int32_t steps = 0;
  for (int32_t pos = dataPointer_; pos > 0 && pos < FileSize();) {
    if (++steps > ChainBound()) {
      ReportReadError();
      return;
    }
    uint8_t header[kRecordHeader];
    ReadChecked(pos, header, kRecordHeader);
    ReleaseRecord(pos, GetInt16(header + 4));
    pos = GetInt32(header);
  }
}

// Puts a piece on the free list in position order, unless it lies inside a free record already.
void TIDB::ReleaseRecord(int32_t pos, int32_t size) {
  if (size < kRecordHeader) return;
  RequireWritable();
  int32_t before = kFreeListHead;
  int32_t next = 0;
  if (freeIndexed_) {
    const auto after = free_.upper_bound(pos);
    if (after != free_.begin()) {
      const auto previous = std::prev(after);
      if (previous->first + previous->second > pos) return;
      before = previous->first;
    }
    next = after == free_.end() ? 0 : after->first;
  } else {
    int32_t beforeSize = 0;
    next = FreeNextOf(kFreeListHead);
    for (int32_t steps = 0;; ++steps) {
      if (before != kFreeListHead && before + beforeSize > pos) return;
      if (next == 0 || next > pos) break;
      if (!RecordInFile(next)) {  // a damaged link ends the list
        ReportReadError();
        next = 0;
        break;
      }
      if (steps > ChainBound()) {
        ReportReadError();
        return;
      }
      before = next;
      uint8_t header[kRecordHeader];
      ReadChecked(before, header, kRecordHeader);
      next = GetInt32(header);
      beforeSize = GetInt16(header + 4);
    }
  }
  uint8_t header[kRecordHeader];
  PutInt32(header, next);
  PutInt16(header + 4, static_cast<int16_t>(size));
  WriteBytes(pos, header, kRecordHeader);
  SetFreeNext(before, pos);
  if (freeIndexed_) {
    FreeInsert(pos, size);
    LowerAllocationCursors(pos);
    if (next != 0 && pos + size > next) {  // an overlap: only the list on disk tells its order now
      freeIndexed_ = false;
      free_.clear();
      usable_.clear();
    }
  }
}

// First fit from the start of the file: runs of free records less than 6 bytes apart count as one
// piece of at most 32767 bytes; without a fitting run the file grows in steps of 2000 bytes.
// `size` 0 asks for any size and returns the size obtained.
int32_t TIDB::AllocateRecord(int32_t& size) {
  RequireWritable();
  const int32_t wanted = size;
  // The scan state: the free record last visited (the list head counts as a record of size 0 at
  // position 0) and the run being gathered.
  int32_t current = kFreeListHead, currentSize = 0, currentNext = 0;
  int32_t before = kFreeListHead, runFirst = 0, runLength = 0;
  std::map<int32_t, int32_t>::iterator it;
  if (freeIndexed_) {
    // Resume at the cursor, stepping back to the start of its chain of adjacent records, where a
    // scan from the head would begin a new run too.
    // Only the records that can be part of a run are scanned (see usable_).
    it = usable_.lower_bound(AllocationCursor(wanted));
    auto adjacentToPrevious = [&](std::map<int32_t, int32_t>::iterator at) {
      const auto previous = std::prev(at);
      return at->first - (previous->first + previous->second) < kRecordHeader;
    };
    while (it != usable_.begin() && it != usable_.end() && adjacentToPrevious(it)) --it;
    if (it != usable_.begin()) {
      current = std::prev(it)->first;
      currentSize = std::prev(it)->second;
    }
    currentNext = it == usable_.end() ? 0 : it->first;
  } else {
    currentNext = FreeNextOf(kFreeListHead);
  }

  bool found = false;
  for (int32_t steps = 0; currentNext != 0; ++steps) {
    if (!freeIndexed_ && steps > ChainBound()) {
      ReportReadError();
      break;
    }
    const int32_t record = currentNext;
    if (!freeIndexed_ && !RecordInFile(record)) {  // a damaged link ends the list
      ReportReadError();
      currentNext = 0;
      break;
    }
    int32_t recordSize = 0, recordNext = 0;
    if (freeIndexed_) {
      recordSize = it->second;
      ++it;
      recordNext = it == usable_.end() ? 0 : it->first;
    } else {
      uint8_t header[kRecordHeader];
      ReadChecked(record, header, kRecordHeader);
      recordNext = GetInt32(header);
      recordSize = GetInt16(header + 4);
    }
    const int32_t gap = record - (current + currentSize);
    if (runFirst != 0 && gap < kRecordHeader && runLength + gap + recordSize <= kMaxRecordSize) {
      runLength += gap + recordSize;
    } else {
      before = current;
      runFirst = record;
      runLength = recordSize;
    }
    current = record;
    currentSize = recordSize;
    currentNext = recordNext;
    if (runLength >= wanted && runLength > kRecordHeader) {
      found = true;
      break;
    }
  }

  int32_t afterRun = currentNext;
  if (freeIndexed_) {
    // The scan passed over the lone pieces; the run's neighbours on the list are the real ones.
    const auto first = free_.find(runFirst);
    const auto after = free_.upper_bound(current);
    if (found) {
      before = first == free_.begin() ? kFreeListHead : std::prev(first)->first;
      afterRun = after == free_.end() ? 0 : after->first;
    } else {
      current = free_.empty() ? kFreeListHead : std::prev(free_.end())->first;
    }
  }
  if (!found) {
    before = current;
    runFirst = FileSize();
    runLength = (wanted / kGrowthStep + 1) * kGrowthStep;
    Grow(static_cast<int64_t>(runFirst) + runLength);
    afterRun = 0;
  } else if (freeIndexed_) {
    FreeErase(runFirst, current);
  }

  int32_t link = afterRun;
  if (wanted > 0 && runLength >= wanted + kRecordHeader) {
    link = runFirst + wanted;
    uint8_t header[kRecordHeader];
    PutInt32(header, afterRun);
    PutInt16(header + 4, static_cast<int16_t>(runLength - wanted));
    WriteBytes(link, header, kRecordHeader);
    if (freeIndexed_) FreeInsert(link, runLength - wanted);
  }
  SetFreeNext(before, link);
  if (freeIndexed_) {
    LowerAllocationCursors(runFirst);
    AllocationCursor(wanted) = runFirst;
  }
  if (wanted == 0) size = runLength;
  return runFirst;
}

int32_t& TIDB::AllocationCursor(int32_t size) {
  return allocationCursors_.try_emplace(size, kFreeListHead).first->second;
}

// A change to the free list at `pos` may let a run from there on satisfy any request.
void TIDB::LowerAllocationCursors(int32_t pos) {
  for (auto& [size, cursor] : allocationCursors_) cursor = std::min(cursor, pos);
}

// Reads the free list from the file into the index; false when it is not sound.
bool TIDB::LoadFreeIndex() {
  free_.clear();
  usable_.clear();
  allocationCursors_.clear();
  const int32_t fileSize = FileSize();
  if (fileSize < kNewFileSize) return false;
  int32_t previousEnd = kNewFileSize;
  for (int32_t pos = GetInt32(file_.At(kFreeListHead)); pos != 0;) {
    if (pos < previousEnd || pos > fileSize - kRecordHeader ||
        free_.size() > static_cast<size_t>(ChainBound())) {
      free_.clear();
      return false;
    }
    const int32_t size = GetInt16(file_.At(pos) + 4);
    if (size < kRecordHeader) {
      free_.clear();
      return false;
    }
    free_.emplace(pos, size);
    previousEnd = pos + size;
    pos = GetInt32(file_.At(pos));
  }
  for (const auto& [pos, size] : free_) RefreshUsable(pos);
  return true;
}

// A free piece of at most 6 bytes with no other free record within 6 bytes on either side can
// never be part of a run that is handed out; usable_ holds every other free record, so that first
// fit does not walk the many such pieces that empty chain ends leave behind.
void TIDB::RefreshUsable(int32_t pos) {
  const auto it = free_.find(pos);
  if (it == free_.end()) return;
  auto near = [](int32_t end, int32_t start) { return start - end < kRecordHeader; };
  const bool lone =
      it->second <= kRecordHeader &&
      (it == free_.begin() || !near(std::prev(it)->first + std::prev(it)->second, it->first)) &&
      (std::next(it) == free_.end() || !near(it->first + it->second, std::next(it)->first));
  if (lone)
    usable_.erase(pos);
  else
    usable_[pos] = it->second;
}

void TIDB::FreeInsert(int32_t pos, int32_t size) {
  const auto it = free_.emplace(pos, size).first;
  RefreshUsable(pos);
  if (it != free_.begin()) RefreshUsable(std::prev(it)->first);
  if (std::next(it) != free_.end()) RefreshUsable(std::next(it)->first);
}

// Removes the records from `first` through `last`, a run being handed out.
void TIDB::FreeErase(int32_t first, int32_t last) {
  const auto from = free_.find(first), to = free_.upper_bound(last);
  const int32_t previous = from == free_.begin() ? 0 : std::prev(from)->first;
  const int32_t following = to == free_.end() ? 0 : to->first;
  free_.erase(from, to);
  usable_.erase(usable_.lower_bound(first), usable_.upper_bound(last));
  if (previous != 0) RefreshUsable(previous);
  if (following != 0) RefreshUsable(following);
}

// The next pointer stored at `pos`: the list head for position 0, else a free record's first field.
int32_t TIDB::FreeNextOf(int32_t pos) {
  if (pos == kFreeListHead && freeIndexed_) return free_.empty() ? 0 : free_.begin()->first;
  uint8_t bytes[4];
  ReadChecked(pos, bytes, 4);
  return GetInt32(bytes);
}

void TIDB::SetFreeNext(int32_t pos, int32_t next) {
  uint8_t bytes[4];
  PutInt32(bytes, next);
  WriteBytes(pos, bytes, 4);
}

void AsOneUnit(TIDB& db, const std::function<void()>& change) {
  db.BeginUnit();
  try {
    change();
  } catch (...) {
    db.UndoUnit();
    throw;
  }
  db.EndUnit();
}

}  // namespace ravo
