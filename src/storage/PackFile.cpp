// PackFile and VerifyFile: the checked in-order walk of the old file and the replacement of it.
#include "storage/PackFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <deque>
#include <filesystem>
#include <string_view>
#include <vector>

#include "storage/BulkWriter.h"
#include "storage/Bytes.h"
#include "storage/FileChecks.h"
#include "storage/FileDump.h"
#include "storage/FileFormat.h"
#include "storage/FileLock.h"
#include "storage/IndexedFile.h"
#include "storage/Journal.h"
#include "storage/ReachMap.h"

namespace ravo {

namespace {

// A chain that is still going after this many records is taken to loop.
constexpr int32_t kMaxChainRecords = 32766;
constexpr int32_t kFullRecord = idb::kBufferSize;
// How many keys the walk may run ahead of the copying.
constexpr size_t kLookahead = 32;
// How much of a record is asked for ahead of its turn: most records are shorter.
constexpr int32_t kRecordPrefetch = 256;
constexpr int32_t kCacheLine = 64;

// The old file, read once: mapped privately with all its pages loaded up front, so that the walk's
// jumps about it cost no page faults. It stays open until the object goes, so that a lock taken on
// it lasts as long.
class TOldFile {
 public:
  TOldFile() = default;
  ~TOldFile() { Close(); }
  TOldFile(const TOldFile&) = delete;
  TOldFile& operator=(const TOldFile&) = delete;

  // False when the file cannot be opened or mapped.
  bool Open(const std::string& path);
  void Close();

  int64_t Size() const { return size_; }
  // The bytes at `pos`. REQUIRES: 0 <= pos <= Size().
  const uint8_t* At(int64_t pos) const { return bytes_ + pos; }
  int Descriptor() const { return fd_; }
  // The permission bits of the file.
  mode_t Permissions() const { return permissions_; }

 private:
  int fd_ = -1;
  const uint8_t* bytes_ = nullptr;
  int64_t size_ = 0;
  mode_t permissions_ = 0;
};

bool TOldFile::Open(const std::string& path) {
  Close();
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) return false;
  struct stat st {};
  bool opened = ::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode);
  permissions_ = st.st_mode & 0777;
  if (opened && st.st_size > 0) {
    void* map = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ,
                       MAP_PRIVATE | MAP_POPULATE, fd_, 0);
    opened = map != MAP_FAILED;
    if (opened) {
      bytes_ = static_cast<const uint8_t*>(map);
      size_ = st.st_size;
    }
  }
  if (!opened) Close();
  return opened;
}

void TOldFile::Close() {
  if (bytes_) ::munmap(const_cast<uint8_t*>(bytes_), static_cast<size_t>(size_));
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  bytes_ = nullptr;
  size_ = 0;
}

// Digits and capital letters as themselves, every other byte as "#" and its decimal value.
std::string DumpBlock(const uint8_t* block) {
  std::string dump;
  for (int i = 0; i < idb::kBlockSize; ++i) {
    const uint8_t c = block[i];
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')) {
      dump += static_cast<char>(c);
    } else {
      dump += '#';
      dump += std::to_string(c);
    }
  }
  return dump;
}

// Reads the old file in index order and feeds every live key with its data to the bulk writer,
// reporting each problem met and going on with the next key or block.
//
// The walk runs a little ahead of the copying: each key it finds waits in a short queue while the
// start of its chain is fetched into the cache, so that the memory latency of the jumps about the
// old file overlaps instead of adding up. Problems of the index wait in the same queue, which keeps
// the report in walk order.
class TIndexCopier {
 public:
  TIndexCopier(const TOldFile& old, TBulkWriter& writer, TPackReport& report,
               TPackCounters& counters)
      : old_(old),
        writer_(writer),
        report_(report),
        counters_(counters),
        visited_(static_cast<size_t>(old.Size() / 64) + 1),
        reach_(old.Size()) {}

  bool ErrorFound() const { return error_; }

  void CheckFreeListPointer() {
    if (old_.Size() < 4)
      Problem("%Could not read free list pointer.\r\n");
    else
      reach_.Occupy(idb::kFreeListHead, idb::kRootPosition);
  }

  void WalkIndex(int32_t root);
  void WalkFreeList();
  // Reports a file most of which the index and the free list do not reach (a lost root, say).
  void CheckReach();

 private:
  // One block of the walk: where it is, its bytes, and how far its entries have been taken.
  struct TFrame {
    int32_t Position;
    int32_t Level;
    const uint8_t* Block;
    int32_t Slot;    // offset of the subtree pointer to take next
    bool Descended;  // the subtree at Slot has been walked
    bool Last;       // the entry before Slot ends the block: it left no room for a terminator
  };

  // A key waiting for its chain to be copied, or a problem waiting to be reported.
  struct TPending {
    const uint8_t* Key;  // its length byte in the old file; null for a problem
    int32_t Data;
    int32_t Block;
  };

  bool EnterBlock(int32_t pos, int32_t level);
  void TakeEntry(TFrame& frame);
  bool InOrder(std::string_view key, int32_t block);
  void WalkProblem(std::string line);
  void Enqueue(const TPending& pending);
  void CopyPending(const TPending& pending);
  bool CopyChain(int32_t data, int32_t block);
  bool CopyRecordData(int32_t count);

  bool Inside(int64_t pos) const { return pos > 0 && pos < old_.Size(); }
  // True when `count` bytes follow the read position; otherwise the reading stops at the end.
  bool Available(int64_t count) {
    if (pos_ + count <= old_.Size()) return true;
    pos_ = old_.Size();
    return false;
  }
  bool FirstVisit(int32_t pos) {
    uint64_t& word = visited_[static_cast<size_t>(pos) / 64];
    const uint64_t bit = uint64_t{1} << (pos % 64);
    const bool first = (word & bit) == 0;
    word |= bit;
    return first;
  }
  void Problem(const std::string& line) {
    report_.ReportLine(line);
    error_ = true;
  }

  const TOldFile& old_;
  TBulkWriter& writer_;
  TPackReport& report_;
  TPackCounters& counters_;
  int64_t pos_ = 0;  // the read position in the old file
  bool error_ = false;
  std::vector<TFrame> stack_;
  // Blocks already entered, one bit per file position: a subtree pointer back to one of them
  // would walk it again, or forever.
  std::vector<uint64_t> visited_;
  std::array<TPending, kLookahead> queue_{};
  size_t queued_ = 0;                 // entries ever put into the queue
  size_t taken_ = 0;                  // entries ever taken out of it
  std::deque<std::string> problems_;  // the lines of the problems in the queue, in order
  TReachMap reach_;
  std::string_view lastKey_;  // the greatest key the walk has met, in the old file's bytes
};

std::string Overlap(const char* what, int64_t pos) {
  return "%" + std::string(what) + " at position " + std::to_string(pos) +
         " overlaps a block or record met before.\r\n";
}

bool TIndexCopier::EnterBlock(int32_t pos, int32_t level) {
  if (pos == 0) return false;
  if (pos < 0) {
    WalkProblem("%Pointer position " + std::to_string(pos) + " is negative.\r\n");
    return false;
  }
  if (pos > old_.Size()) {
    WalkProblem("%Pointer position " + std::to_string(pos) + " past end of file.\r\n");
    return false;
  }
  if (!FirstVisit(pos)) {
    WalkProblem("%Index record at position " + std::to_string(pos) + " already visited.\r\n");
    return false;
  }
  if (int64_t{pos} + idb::kBlockSize > old_.Size()) {
    WalkProblem("%Could not read index record at position " + std::to_string(pos) + ".\r\n");
    return false;
  }
  counters_.OldIndexBytes += idb::kBlockSize;
  if (!reach_.Occupy(pos, idb::kBlockSize)) WalkProblem(Overlap("Index record", pos));
  const uint8_t* block = old_.At(pos);
  stack_.push_back({pos, level, block, 0, false, false});
  // The subtrees come soon in the walk: ask for them and their visited bits now. Prefetches are
  // written out where they are used, since the compiler drops calls of a helper that does nothing
  // but prefetch.
  for (int32_t slot = 0; slot + 4 <= idb::kBlockSize;) {
    if (const int32_t child = GetInt32(block + slot); Inside(child)) {
      __builtin_prefetch(&visited_[static_cast<size_t>(child) / 64], 1);
      __builtin_prefetch(reach_.WordAt(child), 1);
      const int64_t end = std::min<int64_t>(int64_t{child} + idb::kBlockSize, old_.Size());
      for (int64_t line = child; line < end; line += kCacheLine) __builtin_prefetch(old_.At(line));
    }
    const int32_t entry = slot + 4;
    if (entry >= idb::kBlockSize || block[entry] == 0) break;
    slot = entry + block[entry] + idb::kEntryOverhead - 4;
  }
  return true;
}

// In key order: for each block the leftmost subtree, then each entry followed by its right
// subtree. The walk keeps its own stack, since an unbalanced tree may be thousands of blocks deep.
void TIndexCopier::WalkIndex(int32_t root) {
  EnterBlock(root, 0);
  while (!stack_.empty()) {
    TFrame& frame = stack_.back();
    if (!frame.Descended) {
      if (frame.Slot + 4 > idb::kBlockSize) {
        WalkProblem("%Missing subtree pointer at end of index record at position " +
                    std::to_string(frame.Position) + ".\r\n");
        stack_.pop_back();
        continue;
      }
      frame.Descended = true;
      EnterBlock(GetInt32(frame.Block + frame.Slot), frame.Level + 1);  // may move `frame`
      continue;
    }
    frame.Descended = false;
    TakeEntry(frame);
  }
  while (taken_ < queued_) CopyPending(queue_[taken_++ % kLookahead]);
}

// Takes the entry after the subtree just walked, or ends the block at its terminator.
void TIndexCopier::TakeEntry(TFrame& frame) {
  const int32_t entry = frame.Slot + 4;
  if (frame.Last) {
    stack_.pop_back();
    return;
  }
  if (entry >= idb::kBlockSize) {
    WalkProblem("%Missing key at end of index record at position " +
                std::to_string(frame.Position) + ".\r\n");
    stack_.pop_back();
    return;
  }
  const int32_t length = frame.Block[entry];
  // The terminator may sit as high as offset 254, where no data pointer would fit after it.
  if (length == 0) {
    stack_.pop_back();
    return;
  }
  const int32_t dataSlot = entry + length + 1;
  if (dataSlot + 4 > idb::kBlockSize) {
    WalkProblem("%Key beyond end of index record at position " + std::to_string(frame.Position) +
                "(" + DumpBlock(frame.Block) + ")(Level: " + std::to_string(frame.Level) +
                ").\r\n");
    stack_.pop_back();
    return;
  }
  const int32_t data = GetInt32(frame.Block + dataSlot);
  ++counters_.OldKeys;
  frame.Slot = dataSlot + 4;
  // An entry that ends at 255 or 256 is whole but hides everything after it from a reader. Its
  // key, data and right subtree are kept, and the block ends with it.
  if (!idb::EntryFits(entry, length) && frame.Slot + 4 <= idb::kBlockSize) {
    WalkProblem("%Key leaves no room for the terminator in index record at position " +
                std::to_string(frame.Position) + ".\r\n");
    frame.Last = true;
  }
  // A key out of order or met twice cannot go into the new file, whose keys ascend.
  if (!InOrder(
          {reinterpret_cast<const char*>(frame.Block + entry + 1), static_cast<size_t>(length)},
          frame.Position))
    return;
  // A key without data is left out of the new file.
  if (data == 0) return;
  const int64_t end = std::min<int64_t>(int64_t{data} + kRecordPrefetch, old_.Size());
  for (int64_t line = data; Inside(line) && line < end; line += kCacheLine)
    __builtin_prefetch(old_.At(line));
  if (Inside(data)) __builtin_prefetch(reach_.WordAt(data), 1);
  Enqueue({frame.Block + entry, data, frame.Position});
}

// True when `key` sorts after every key met before it; otherwise reports it.
bool TIndexCopier::InOrder(std::string_view key, int32_t block) {
  const idb::TKeyOrder order =
      lastKey_.empty() ? idb::TKeyOrder::Ascending : idb::KeyOrder(lastKey_, key);
  if (order == idb::TKeyOrder::Ascending) {
    lastKey_ = key;
    return true;
  }
  WalkProblem(std::string(order == idb::TKeyOrder::Duplicate ? "%Duplicate key " : "%Key ") +
              PrintableKey(key) + (order == idb::TKeyOrder::Duplicate ? "" : " out of order") +
              " in index record at position " + std::to_string(block) + ".\r\n");
  return false;
}

void TIndexCopier::WalkFreeList() {
  if (old_.Size() < idb::kRootPosition) return;
  int64_t previous = 0;
  for (int32_t pos = GetInt32(old_.At(idb::kFreeListHead)); pos != 0;) {
    if (pos < 0 || int64_t{pos} + idb::kRecordHeader > old_.Size()) {
      Problem("%Free list pointer " + std::to_string(pos) + " past end of file.\r\n");
      return;
    }
    // Ascending positions also keep the walk from going round for ever.
    if (pos <= previous) {
      Problem("%Free list not in ascending order at position " + std::to_string(pos) + ".\r\n");
      return;
    }
    const int32_t size = GetInt16(old_.At(pos + 4));
    if (size < idb::kRecordHeader || pos + int64_t{size} > old_.Size())
      Problem("%Bad size " + std::to_string(size) + " of free record at position " +
              std::to_string(pos) + ".\r\n");
    if (!reach_.Occupy(pos, std::max<int32_t>(size, idb::kRecordHeader)))
      Problem(Overlap("Free record", pos));
    previous = pos;
    pos = GetInt32(old_.At(pos));
  }
}

void TIndexCopier::CheckReach() {
  if (old_.Size() >= idb::kNewFileSize && idb::RootLost(old_.At(idb::kRootPosition), old_.Size()))
    Problem("%The root index record holds no key, yet the file has " + std::to_string(old_.Size()) +
            " bytes.\r\n");
  const int64_t reached = reach_.Reached();
  if (idb::ReachesTooLittle(old_.Size(), reached, reach_.Pieces()))
    Problem("%Only " + std::to_string(reached) + " of " + std::to_string(old_.Size()) +
            " bytes are reached from the index and the free list.\r\n");
}

void TIndexCopier::WalkProblem(std::string line) {
  problems_.push_back(std::move(line));
  Enqueue({nullptr, 0, 0});
}

void TIndexCopier::Enqueue(const TPending& pending) {
  if (queued_ - taken_ == kLookahead) CopyPending(queue_[taken_++ % kLookahead]);
  queue_[queued_++ % kLookahead] = pending;
}

void TIndexCopier::CopyPending(const TPending& pending) {
  if (!pending.Key) {
    Problem(problems_.front());
    problems_.pop_front();
    return;
  }
  writer_.BulkKey.assign(reinterpret_cast<const char*>(pending.Key + 1), pending.Key[0]);
  if (CopyChain(pending.Data, pending.Block)) ++counters_.CopiedKeys;
}

// Copies the key's chain into consecutive records of up to 255 data bytes. A damaged chain still
// ends in a proper last record holding what could be read, so that the new file stays sound.
bool TIndexCopier::CopyChain(int32_t data, int32_t block) {
  if (!writer_.AddBulkKey()) {
    Problem("%Key longer than " + std::to_string(idb::kMaxKeyLength) +
            " bytes in index record at position " + std::to_string(block) + ".\r\n");
    return false;
  }
  writer_.BulkData.clear();
  int32_t record = data;
  bool overlapReported = false;  // one line for a chain, however often it comes round
  for (int32_t records = 0; record != 0;) {
    if (record < 0 || record > old_.Size()) {
      Problem("%Pointer past end of file: " + std::to_string(record) + ".\r\n");
      break;
    }
    pos_ = record;
    if (!Available(4)) {
      Problem("%Could not read next record pointer at position " + std::to_string(pos_) + ".\r\n");
      break;
    }
    const int32_t next = GetInt32(old_.At(pos_));
    pos_ += 4;
    int32_t size = 0;
    if (Available(2)) {
      size = GetInt16(old_.At(pos_));
      pos_ += 2;
    }
    if (!reach_.Occupy(record, std::max<int32_t>(size, idb::kRecordHeader)) && !overlapReported) {
      Problem(Overlap("Data record", record));
      overlapReported = true;
    }
    if (size < idb::kRecordHeader) {
      Problem("%Could not read record size at position " + std::to_string(pos_) + ".\r\n");
      break;
    }
    ++records;
    if (!CopyRecordData(size - idb::kRecordHeader)) {
      Problem("%Could not read record data at position " + std::to_string(pos_) + ".\r\n");
      break;
    }
    if (records > kMaxChainRecords) {
      Problem("%Chain exceeded " + std::to_string(kMaxChainRecords) + " records at position " +
              std::to_string(pos_) + ".\r\n");
      break;
    }
    record = next;
  }
  writer_.BulkNextRecord = 0;
  writer_.WriteBulkRecord();
  writer_.ReturnToLeafLevel();
  return true;
}

// Moves `count` data bytes of the old record into BulkData, writing each record that fills up.
bool TIndexCopier::CopyRecordData(int32_t count) {
  while (count > 0) {
    const int32_t room = kFullRecord - static_cast<int32_t>(writer_.BulkData.size());
    const int32_t take = std::min(count, room);
    const int64_t got = std::clamp<int64_t>(old_.Size() - pos_, 0, take);
    writer_.BulkData.append(reinterpret_cast<const char*>(old_.At(pos_)), static_cast<size_t>(got));
    pos_ += got;
    counters_.OldDataBytes += static_cast<int32_t>(got);
    if (got < take) return false;
    count -= take;
    if (count > 0) {
      writer_.BulkNextRecord = writer_.FileSize() + kFullRecord + idb::kRecordHeader;
      writer_.WriteBulkRecord();
    }
  }
  return true;
}

void ReportStatistics(TPackReport& report, const TPackCounters& c) {
  auto pair = [](int64_t old, int64_t now) {
    return std::to_string(old) + "\t" + std::to_string(now) + "\r\n";
  };
  report.ReportLine("\tOld file\tNew file\r\n");
  report.ReportLine("Total bytes:\t" + pair(c.OldSize, c.NewSize));
  report.ReportLine("Index bytes:\t" + pair(c.OldIndexBytes, c.NewIndexBytes));
  report.ReportLine("Keys: \t" + pair(c.OldKeys, c.CopiedKeys));
  report.ReportLine("Actual data bytes: \t" + pair(c.OldDataBytes, c.NewDataBytes));
}

// Opens the old file for the walk; false (with the report line) when it cannot be opened.
bool OpenOldFile(const std::string& path, TOldFile& old, TPackReport& report) {
  if (path.empty()) {
    report.ReportLine("%No input file specified.\r\n");
    return false;
  }
  if (!old.Open(path)) {
    report.ReportLine("%Cannot open file " + path + ".\r\n");
    return false;
  }
  return true;
}

// Walks the open old file into `writer` (a created file or a counting one) and reports.
TPackResult CopyIndex(const TOldFile& old, TBulkWriter& writer, TPackReport& report) {
  TPackResult result;
  TPackCounters& counters = result.Counters;
  TIndexCopier copier(old, writer, report, counters);
  copier.CheckFreeListPointer();
  writer.BeginBulkFile();
  copier.WalkIndex(idb::kRootPosition);
  copier.WalkFreeList();
  copier.CheckReach();
  writer.EndBulkFile();
  counters.OldSize = old.Size();
  counters.NewSize = writer.FileSize();
  counters.NewIndexBytes = writer.NewIndexBytes();
  counters.NewDataBytes = writer.NewDataBytes();
  ReportStatistics(report, counters);
  result.ErrorFound = copier.ErrorFound();
  return result;
}

// Creates "~.bak" afresh for `writer`, with the old file's permission bits. A plain file of that
// name left by an earlier pack goes first; anything else there (a symlink, a folder) stays, and
// the creation fails. So does a "~.bak" that is the file being packed.
bool CreateBak(const std::string& path, const std::filesystem::path& bak, const TOldFile& old,
               TBulkWriter& writer) {
  std::error_code ignored;
  if (std::filesystem::equivalent(path, bak, ignored)) return false;
  struct stat st {};
  if (::lstat(bak.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(bak.c_str());
  return writer.CreateFile(bak.string(), old.Permissions());
}

// Why the old file may not be replaced, as the report line that says so; empty when it may.
std::string Refusal(const std::string& path, const TOldFile& old) {
  // The read-only attribute is the owner's write bit, whoever runs the program.
  if ((old.Permissions() & S_IWUSR) == 0) return "%" + path + ": the file is read-only.\r\n";
  if (!TryLockForWriting(old.Descriptor())) return "%" + InUseMessage(path) + ".\r\n";
  return "";
}

}  // namespace

TPackResult PackFile(const std::string& path, TPrompter& prompter, TPackReport& report) {
  // A change that never finished is undone first, as opening the thesaurus does, so that the
  // packed file holds the state before it rather than half of it.
  std::error_code noJournal;
  if (std::filesystem::exists(TJournal::PathFor(path), noJournal)) TIDB undo(path, prompter);
  // The old file stays open, and locked against other writers, until the pack is over.
  TOldFile old;
  if (!OpenOldFile(path, old, report)) return {};
  if (const std::string refusal = Refusal(path, old); !refusal.empty()) {
    report.ReportLine(refusal);
    return {};
  }
  const std::filesystem::path bak = std::filesystem::path(path).parent_path() / "~.bak";
  TBulkWriter writer;
  if (!CreateBak(path, bak, old, writer)) {
    report.ReportLine("%Cannot write temporary file ~.bak.\r\n");
    return {};
  }
  report.ReportLine("Packing file\r\n");
  TPackResult result;
  try {
    result = CopyIndex(old, writer, report);
    writer.CloseFile();
  } catch (...) {
    // A write that failed (a full disk, say) leaves the old file as it was and no "~.bak".
    std::error_code ignored;
    std::filesystem::remove(bak, ignored);
    throw;
  }

  std::error_code error;
  if (result.ErrorFound &&
      prompter.Message(TMsgKind::Confirmation, "",
                       "One or more errors were found in the old file. Proceed anyway?",
                       TMsgButtons::YesNo) != TMsgAnswer::Yes) {
    std::filesystem::remove(bak, error);
    result.Outcome = TPackOutcome::Declined;
    return result;
  }
  result.Outcome = TPackOutcome::LeftAsBak;
  if (!std::filesystem::remove(path, error)) {
    prompter.Message(TMsgKind::Warning, "",
                     "Could not delete old file. New file is stored as ~.bak.", TMsgButtons::OK);
    return result;
  }
  std::filesystem::rename(bak, path, error);
  if (error) {
    prompter.Message(TMsgKind::Warning, "", "Could not rename new file. It is stored as ~.bak.",
                     TMsgButtons::OK);
    return result;
  }
  result.Outcome = TPackOutcome::Replaced;
  return result;
}

TPackResult VerifyFile(const std::string& path, TPackReport& report) {
  TOldFile old;
  if (!OpenOldFile(path, old, report)) return {};
  TBulkWriter writer;
  writer.CreateCountingFile();
  TPackResult result = CopyIndex(old, writer, report);
  result.Outcome = TPackOutcome::Verified;
  return result;
}

}  // namespace ravo
