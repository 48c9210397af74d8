// DumpIDB: walks the index tree, the data chains and the free list of a raw database file.
#include "storage/FileDump.h"

#include <algorithm>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "storage/Bytes.h"
#include "storage/FileChecks.h"
#include "storage/FileFormat.h"

namespace ravo {
namespace {

using std::to_string;

// A piece of the file that something occupies: the header, a block, a data or a free record.
struct TExtent {
  // The piece covers [Start, End); Occupy cuts End to the file size.
  int64_t Start;
  int64_t End;
  std::string What;
};

struct TEntry {
  // Counted from the start of the block, not of the file.
  int32_t Offset;
  std::string Key;
  int32_t Data;
  // The subtree of the keys between this one and the next entry's; 0 for none.
  int32_t Right;
};

// A data or free record as its header describes it.
struct TRecord {
  int32_t Pos;
  // As stored, header included; in a damaged file it can be below the header's size or negative.
  int32_t Size;
};

struct TBlock {
  int32_t Pos;
  int32_t Left;
  std::vector<TEntry> Entries;
  // The offset of the zero length byte that ends the entries; empty when an entry that does not
  // fit ended the reading instead.
  std::optional<int32_t> Terminator;
};

// A block on the current descent: the next of its subtree slots to visit (0 is the leftmost) and
// the key range that the block and its subtrees must keep within.
struct TFrame {
  TBlock Block;
  size_t NextSlot;
  // Both bounds are exclusive, and an empty one sets no limit. They are copies, since the frames
  // that hold the original keys move when the stack grows.
  std::optional<std::string> Low;
  std::optional<std::string> High;
  int Depth;
};

std::string Count(int64_t n, const std::string& thing) {
  return to_string(n) + " " + thing + (n == 1 ? "" : "s");
}

// Collects everything in one pass: the index walk enters each block once and follows the data
// chain of each key, then the free list is walked. Both record the bytes they meet through Occupy
// and what is wrong through Problem, and go on where they can. CheckOverlaps then compares the
// recorded pieces. The counters and lists are never reset, so an object serves for one Run.
class TDumper {
 public:
  TDumper(std::span<const uint8_t> file, std::ostream& out) : file_(file), out_(out) {}
  int Run();

 private:
  int64_t Size() const { return static_cast<int64_t>(file_.size()); }
  // Does not check the range: the caller makes sure first that the bytes lie inside the file.
  int32_t Int32At(int64_t pos) const { return GetInt32(file_.data() + pos); }
  int16_t Int16At(int64_t pos) const { return GetInt16(file_.data() + pos); }
  // Empty when [pos, pos + count) lies inside the file, else what is wrong with it.
  std::string Beyond(int64_t pos, int64_t count) const;
  void Problem(std::string text) { problems_.push_back(std::move(text)); }
  void Occupy(int64_t start, int64_t size, std::string what);

  void WalkIndex();
  bool CanEnter(int32_t child, const std::string& where);
  void Enter(std::vector<TFrame>& stack, int32_t pos, const std::string& where, int depth,
             std::optional<std::string> low, std::optional<std::string> high);
  TBlock ReadBlock(int32_t pos);
  void DumpChain(int32_t dataPointer, const std::string& owner);
  void WalkFreeList();
  // The records linked from `first` by their next positions, up to a next position of 0 or one
  // that is negative, past the end of the file or seen before (reported as coming from `pointer`).
  // Each record's size is checked and its bytes occupied under the name `kind` + position.
  std::vector<TRecord> WalkRecords(int32_t first, std::string pointer, const std::string& kind);
  int64_t CheckOverlaps();
  void PrintProblems();

  std::span<const uint8_t> file_;
  std::ostream& out_;
  std::vector<std::string> problems_;
  // In the order met until CheckOverlaps sorts them; their number is also the count of pieces for
  // ReachesTooLittle.
  std::vector<TExtent> extents_;
  std::set<int32_t> visited_;  // every block entered
  std::set<int32_t> onPath_;   // the blocks of the current descent
  int64_t keys_ = 0;
  // Includes keys whose data pointer is negative or past the end of the file.
  int64_t keysWithoutData_ = 0;
  int64_t dataRecords_ = 0;
  int64_t freeRecords_ = 0;
  // Whole records, headers included.
  int64_t freeBytes_ = 0;
};

// REQUIRES: pos is not negative, which callers test first. In a file of 300 bytes, 256 bytes at
// 100 run past the end, and position 300 is past it already. The 64-bit sum cannot overflow for
// 32-bit positions.
std::string TDumper::Beyond(int64_t pos, int64_t count) const {
  if (pos >= Size()) return "past end of file";
  if (pos + count > Size()) return "runs past end of file";
  return "";
}

void TDumper::Occupy(int64_t start, int64_t size, std::string what) {
  // Cutting the piece at the end of the file keeps the count of unused bytes in CheckOverlaps from
  // going negative.
  const int64_t end = std::min(start + size, Size());
  if (end > start) extents_.push_back({start, end, std::move(what)});
}

int TDumper::Run() {
  out_ << "file size " << Size();
  if (Size() >= idb::kRootPosition) {
    out_ << ", free list head " << Int32At(idb::kFreeListHead);
    Occupy(idb::kFreeListHead, idb::kRootPosition, "file header");
  }
  out_ << "\n";
  // The root is entered without a range check of its own, so this test is what keeps its reads
  // inside the file.
  if (Size() < idb::kNewFileSize) {
    Problem("the file is shorter than the header and root block (" + to_string(idb::kNewFileSize) +
            " bytes)");
  } else {
    WalkIndex();
    WalkFreeList();
  }
  // Has to follow both walks, which supply the pieces, and precede the summary, because it adds
  // problems of its own. Bytes covered twice count once in Size() - unused.
  const int64_t unused = CheckOverlaps();
  if (Size() >= idb::kNewFileSize && idb::RootLost(file_.data() + idb::kRootPosition, Size()))
    Problem("the root holds no key, yet the file has " + to_string(Size()) + " bytes");
  if (idb::ReachesTooLittle(Size(), Size() - unused, static_cast<int64_t>(extents_.size())))
    Problem("only " + to_string(Size() - unused) + " of " + to_string(Size()) +
            " bytes are reached from the root and the free list");
  out_ << "\nsummary: " << Count(static_cast<int64_t>(visited_.size()), "block") << ", "
       << Count(keys_, "key") << " (" << keysWithoutData_ << " without data), "
       << Count(dataRecords_, "data record") << ", " << Count(freeRecords_, "free record") << " ("
       << Count(freeBytes_, "byte") << "), " << Count(unused, "byte") << " in no block or record\n";
  PrintProblems();
  return static_cast<int>(problems_.size());
}

// Pre-order, with an explicit stack: trees written by adding keys in order are thousands deep.
void TDumper::WalkIndex() {
  out_ << "\nindex blocks:\n";
  std::vector<TFrame> stack;
  Enter(stack, idb::kRootPosition, "root", 0, std::nullopt, std::nullopt);
  while (!stack.empty()) {
    // These references point into the stack, and Enter may move its frames when it pushes. So
    // everything needed from them is copied out before that call, and nothing is read through them
    // after it.
    TFrame& top = stack.back();
    const std::vector<TEntry>& entries = top.Block.Entries;
    // A block of n entries has n + 1 slots, so it is done only once NextSlot has passed n. Leaving
    // it clears it from the path, but it stays in visited_.
    if (top.NextSlot > entries.size()) {
      onPath_.erase(top.Block.Pos);
      stack.pop_back();
      continue;
    }
    // Advanced before the tests below, so that a child that is absent or refused is not tried
    // again.
    const size_t slot = top.NextSlot++;
    const int32_t child = slot == 0 ? top.Block.Left : entries[slot - 1].Right;
    if (child == 0) continue;
    const std::string block = "block " + to_string(top.Block.Pos);
    const std::string where = slot == 0 ? "left subtree of " + block
                                        : "right subtree of entry " +
                                              to_string(entries[slot - 1].Offset) + " in " + block;
    if (!CanEnter(child, where)) continue;
    // The keys beside the slot narrow the range, and the outer slots inherit the block's own
    // bounds. In a block with keys B and F and bounds A and M, slot 0 gets A to B, slot 1 gets B
    // to F and slot 2 gets F to M.
    std::optional<std::string> low = slot == 0 ? top.Low : entries[slot - 1].Key;
    std::optional<std::string> high = slot < entries.size() ? entries[slot].Key : top.High;
    Enter(stack, child, where, top.Depth + 1, std::move(low), std::move(high));
  }
}

// Lets a block in only once, which makes the walk end even when pointers form a cycle. Ancestors
// are in visited_ too, so onPath_ is asked first to tell a cycle from a shared block. The sign is
// tested before Beyond, which takes no negative position.
bool TDumper::CanEnter(int32_t child, const std::string& where) {
  const std::string target = where + ": block " + to_string(child);
  std::string wrong;
  if (child < 0)
    wrong = "is negative";
  else if (onPath_.count(child))
    wrong = "is its own ancestor: cycle";
  else if (visited_.count(child))
    wrong = "was already reached from another subtree pointer";
  else
    wrong = Beyond(child, idb::kBlockSize);
  if (wrong.empty()) return true;
  Problem(target + " " + wrong);
  return false;
}

// REQUIRES: the whole block at `pos` lies inside the file. Reports the block, its keys and their
// chains at once, then leaves its subtrees to WalkIndex by pushing a frame.
void TDumper::Enter(std::vector<TFrame>& stack, int32_t pos, const std::string& where, int depth,
                    std::optional<std::string> low, std::optional<std::string> high) {
  visited_.insert(pos);
  onPath_.insert(pos);
  const std::string name = "block " + to_string(pos);
  Occupy(pos, idb::kBlockSize, name);
  TBlock block = ReadBlock(pos);

  out_ << name << " (" << (depth == 0 ? where : "depth " + to_string(depth) + ", " + where)
       << "): left " << block.Left << ", terminator "
       << (block.Terminator ? to_string(*block.Terminator) : "none") << "\n";
  // Points into `low` or into the block's entries, so both may be moved into the frame only after
  // the loop.
  const std::string* previous = low ? &*low : nullptr;
  for (const TEntry& entry : block.Entries) {
    const std::string entryName = "entry " + to_string(entry.Offset) + " in " + name;
    out_ << "  entry " << entry.Offset << ": data " << entry.Data << ", right " << entry.Right
         << ", key " << PrintableKey(entry.Key) << "\n";
    // Each key is held against the one before it and then against the upper bound. With bounds B
    // and F, a key F occurs twice and a key G is out of order. A misplaced key still becomes the
    // next one's predecessor: of A, C, B, D only B is reported.
    idb::TKeyOrder order =
        previous ? idb::KeyOrder(*previous, entry.Key) : idb::TKeyOrder::Ascending;
    if (order == idb::TKeyOrder::Ascending && high) order = idb::KeyOrder(entry.Key, *high);
    if (order != idb::TKeyOrder::Ascending)
      Problem(entryName + ": key " + PrintableKey(entry.Key) +
              (order == idb::TKeyOrder::Duplicate ? " occurs twice" : " out of order"));
    previous = &entry.Key;
    ++keys_;
    DumpChain(entry.Data, entryName);
  }
  stack.push_back({std::move(block), 0, std::move(low), std::move(high), depth});
}

// An entry is a length byte, the key, the data pointer and the right subtree pointer. A key of 3
// bytes at offset 4 takes 1 + 3 + 4 + 4 bytes, so the next entry starts at 16.
TBlock TDumper::ReadBlock(int32_t pos) {
  const uint8_t* bytes = file_.data() + pos;
  TBlock block{pos, GetInt32(bytes), {}, std::nullopt};
  int32_t offset = idb::kFirstEntry;
  for (;;) {
    const int32_t length = bytes[offset];
    if (length == 0) {
      block.Terminator = offset;
      return block;
    }
    const int32_t next = offset + length + idb::kEntryOverhead;
    // Tested before the key and pointers are read, as a damaged length could lead out of the
    // block. The entries before this one are kept. From offset 4, a length of 244 ends at 257,
    // past the block, while 243 ends at 256 and leaves the terminator no room.
    if (!idb::EntryFits(offset, length)) {
      Problem("block " + to_string(pos) + ": entry " + to_string(offset) + " (key length " +
              to_string(length) + ") " +
              (next > idb::kBlockSize ? "runs past the end of the block"
                                      : "leaves no room for the terminator"));
      return block;
    }
    const char* key = reinterpret_cast<const char*>(bytes + offset + 1);
    block.Entries.push_back({offset, std::string(key, static_cast<size_t>(length)),
                             GetInt32(bytes + offset + 1 + length),
                             GetInt32(bytes + offset + 5 + length)});
    offset = next;
  }
}

void TDumper::DumpChain(int32_t dataPointer, const std::string& owner) {
  if (dataPointer == 0) {
    ++keysWithoutData_;
    return;
  }
  // A pointer that passes this test but leaves less than a header before the end of the file is
  // reported by WalkRecords, and the chain prints as none.
  if (dataPointer < 0 || dataPointer >= Size()) {
    ++keysWithoutData_;
    Problem(owner + ": data pointer " + to_string(dataPointer) +
            (dataPointer < 0 ? " is negative" : " past end of file") + " (reads as no data)");
    return;
  }
  std::string records;
  int64_t dataBytes = 0;
  const std::vector<TRecord> chain =
      WalkRecords(dataPointer, owner + ": data pointer", "data record");
  dataRecords_ += static_cast<int64_t>(chain.size());
  for (const TRecord& record : chain) {
    records += (records.empty() ? "" : ", ") + to_string(record.Pos) + " (" +
               to_string(record.Size) + " bytes)";
    // A size below the header's counts as no data instead of lowering the sum.
    dataBytes += std::max<int32_t>(record.Size - idb::kRecordHeader, 0);
  }
  out_ << "    chain " << (records.empty() ? "none" : records) << ": " << dataBytes
       << " data bytes\n";
}

void TDumper::WalkFreeList() {
  out_ << "\nfree list:\n";
  const std::vector<TRecord> records =
      WalkRecords(Int32At(idb::kFreeListHead), "free list head", "free record");
  for (size_t i = 0; i < records.size(); ++i) {
    const TRecord& record = records[i];
    // The record before holds the misplaced link, so the problem names that one. The walk has
    // already gone on past it, and later records are listed as usual.
    if (i > 0 && record.Pos <= records[i - 1].Pos)
      Problem("free record " + to_string(records[i - 1].Pos) + ": next position " +
              to_string(record.Pos) + " is not in ascending order");
    out_ << "  " << record.Pos << " (" << record.Size << " bytes)\n";
    freeBytes_ += std::max<int32_t>(record.Size, 0);
  }
  freeRecords_ = static_cast<int64_t>(records.size());
  if (records.empty()) out_ << "  empty\n";
}

std::vector<TRecord> TDumper::WalkRecords(int32_t first, std::string pointer,
                                          const std::string& kind) {
  std::vector<TRecord> records;
  // Covers this chain only. A record shared by two chains is walked in both, and CheckOverlaps
  // reports it as used twice.
  std::set<int32_t> seen;
  for (int32_t pos = first; pos != 0;) {
    // The whole header must lie inside the file before the size and the next position are read
    // from it.
    std::string wrong = pos < 0 ? "is negative" : Beyond(pos, idb::kRecordHeader);
    if (wrong.empty() && seen.count(pos)) wrong = "comes round again: cycle";
    if (!wrong.empty()) {
      Problem(pointer + " " + to_string(pos) + " " + wrong);
      break;
    }
    seen.insert(pos);
    const std::string name = kind + " " + to_string(pos);
    const int32_t size = Int16At(pos + 4);
    // A wrong size does not end the walk, since the next position stands in the header, which is
    // known to be readable.
    if (size < idb::kRecordHeader)
      Problem(name + ": size " + to_string(size) + " is below " + to_string(idb::kRecordHeader));
    else if (!Beyond(pos, size).empty())
      Problem(name + ": size " + to_string(size) + " runs past end of file");
    Occupy(pos, std::max<int32_t>(size, idb::kRecordHeader), name);
    records.push_back({pos, size});
    // A bad link found in the next round is blamed on the record that holds it.
    pointer = name + ": next position";
    pos = Int32At(pos);
  }
  return records;
}

// Reports every piece that starts inside an earlier one, and returns the bytes that no piece
// occupies.
int64_t TDumper::CheckOverlaps() {
  // Of pieces with the same start the longest comes first, so that a piece inside another is the
  // one reported.
  std::sort(extents_.begin(), extents_.end(), [](const TExtent& a, const TExtent& b) {
    return a.Start != b.Start ? a.Start < b.Start : a.End > b.End;
  });
  int64_t unused = 0;
  // The piece that reaches furthest so far, not simply the one before: after 0 to 100 and 10 to
  // 20, a piece at 50 overlaps the first but not the second.
  const TExtent* widest = nullptr;
  for (const TExtent& extent : extents_) {
    if (!widest) {
      unused += extent.Start;
    } else if (extent.Start < widest->End) {
      Problem(extent.What +
              (extent.What == widest->What ? " is used twice" : " overlaps " + widest->What));
    } else {
      unused += extent.Start - widest->End;
    }
    if (!widest || extent.End > widest->End) widest = &extent;
  }
  // Adds the gap behind the last piece. Pieces 0 to 260 and 270 to 280 in a file of 300 bytes
  // leave 10 + 20 = 30; with no piece at all the whole file is unused.
  return unused + Size() - (widest ? widest->End : 0);
}

void TDumper::PrintProblems() {
  if (problems_.empty()) {
    out_ << "no problems found\n";
    return;
  }
  out_ << "problems found: " << problems_.size() << "\n";
  for (const std::string& problem : problems_) out_ << "  " << problem << "\n";
}

}  // namespace

// Returns the number of problems found, 0 for none.
int DumpIDB(std::span<const uint8_t> file, std::ostream& out) {
  return TDumper(file, out).Run();
}

std::string PrintableKey(std::string_view key) {
  static const char kDigits[] = "0123456789abcdef";
  std::string text;
  for (const char c : key) {
    // As a signed char, a byte from 0x80 up would be negative and spoil the digit lookups below;
    // 0xE9 prints as \xe9. Doubling the backslash keeps a key that contains the text \xe9 distinct
    // from that byte.
    const auto byte = static_cast<uint8_t>(c);
    if (byte == '\\') {
      text += "\\\\";
    } else if (byte >= 32 && byte <= 126) {
      text += c;
    } else {
      text += "\\x";
      text += kDigits[byte >> 4];
      text += kDigits[byte & 15];
    }
  }
  return text;
}

}  // namespace ravo
