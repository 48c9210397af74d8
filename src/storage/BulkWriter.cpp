// TBulkWriter: the level blocks of the bottom-up index and the buffered append-only file.
#include "storage/BulkWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "storage/Bytes.h"
#include "storage/StorageErrors.h"

namespace ravo {

namespace {

// Appends are gathered into writes of this size: small enough for the file's first parts to be
// written (and synced) while the rest is made, large enough for few system calls.
constexpr size_t kWriteBuffer = 256 * 1024;

}  // namespace

TBulkWriter::TBulkWriter() {
  buffer_.reserve(kWriteBuffer);
}

TBulkWriter::~TBulkWriter() {
  writeBehind_.reset();
  if (fd_ >= 0) ::close(fd_);
}

bool TBulkWriter::CreateFile(const std::string& path, std::optional<mode_t> permissions) {
  writeBehind_.reset();
  if (fd_ >= 0) ::close(fd_);
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
               permissions.value_or(0666));
  // The creation mask would narrow the bits asked for.
  if (fd_ >= 0 && permissions && ::fchmod(fd_, *permissions) != 0) {
    ::close(fd_);
    ::unlink(path.c_str());
    fd_ = -1;
  }
  counting_ = false;
  path_ = path;
  buffer_.clear();
  size_ = 0;
  if (fd_ < 0) return false;
  writeBehind_ = std::make_unique<TWriteBehind>(fd_, path_, SyncAsWritten);
  return true;
}

void TBulkWriter::CreateCountingFile() {
  writeBehind_.reset();
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  counting_ = true;
  path_.clear();
  buffer_.clear();
  size_ = 0;
}

void TBulkWriter::CloseFile() {
  if (counting_ || fd_ < 0) return;
  FlushBuffer();
  writeBehind_->Drain();
  const bool synced = !SyncAsWritten || ::fsync(fd_) == 0;
  const int error = errno;
  // A failure of a background sync counts too: this sync would not report it again.
  writeBehind_->Finish();
  writeBehind_.reset();
  const int fd = fd_;
  fd_ = -1;
  if (!synced) {
    ::close(fd);
    errno = error;
    Fail("Cannot write");
  }
  if (::close(fd) != 0) Fail("Cannot close");
}

void TBulkWriter::Fail(const char* what) const {
  throw EInOutError(std::string(what) + " " + path_ + ": " + std::strerror(errno));
}

void TBulkWriter::FlushBuffer() {
  if (!buffer_.empty()) writeBehind_->Take(buffer_);
}

void TBulkWriter::Append(const void* bytes, int32_t count) {
  // Positions are int32: a file that would outgrow them cannot be described by its own pointers.
  if (count > INT32_MAX - size_) throw EInOutError("File " + path_ + " would exceed 2 GB");
  size_ += count;
  if (counting_) return;
  if (fd_ < 0) throw EInOutError("No bulk file is open");
  if (buffer_.size() + static_cast<size_t>(count) > kWriteBuffer) FlushBuffer();
  const auto* p = static_cast<const uint8_t*>(bytes);
  buffer_.insert(buffer_.end(), p, p + count);
}

void TBulkWriter::WriteAt(int32_t pos, const void* bytes, int32_t count) {
  if (counting_) return;
  if (fd_ < 0) throw EInOutError("No bulk file is open");
  FlushBuffer();
  const auto* p = static_cast<const uint8_t*>(bytes);
  buffer_.assign(p, p + count);
  writeBehind_->Take(buffer_, pos);
}

void TBulkWriter::ClearBlock(TLevelBlock& block) {
  block.fill(0);
  block[kFillByte] = idb::kFirstEntry;
}

int32_t TBulkWriter::AppendBlock(TLevelBlock& block) {
  const int32_t pos = size_;
  block[block[kFillByte]] = 0;  // the terminator
  Append(block.data(), idb::kBlockSize);
  newIndexBytes_ += idb::kBlockSize;
  return pos;
}

void TBulkWriter::BeginBulkFile() {
  const uint8_t header[idb::kRootPosition + idb::kBlockSize] = {};
  Append(header, sizeof header);
  levels_.assign(1, TLevelBlock{});
  ClearBlock(levels_[0]);
  current_ = 0;
  newIndexBytes_ = 0;
  newDataBytes_ = 0;
}

bool TBulkWriter::PutEntry(TLevelBlock& block, std::string_view key, int32_t data) {
  int fill = block[kFillByte];
  const int32_t length = static_cast<int32_t>(key.size());
  if (!idb::EntryFits(fill, length)) return false;
  block[fill] = static_cast<uint8_t>(length);
  std::memcpy(&block[fill + 1], key.data(), key.size());
  fill += length + 1;
  PutInt32(&block[fill], data);
  PutInt32(&block[fill + 4], 0);  // the right subtree, set when the next block below is written
  block[kFillByte] = static_cast<uint8_t>(fill + 8);
  return true;
}

bool TBulkWriter::AddBulkKey() {
  const int32_t length = static_cast<int32_t>(BulkKey.size());
  if (length == 0 || length > idb::kMaxKeyLength) return false;
  // A full block is written out and hung as the left subtree of this key one level up. The climb
  // counts from the bottom, which is where ReturnToLeafLevel leaves the current block.
  size_t level = 0;
  while (!PutEntry(levels_[current_], BulkKey, size_)) {  // the data pointer: the records come next
    const int32_t pos = AppendBlock(levels_[current_]);
    ClearBlock(levels_[current_]);
    ++level;
    if (level == levels_.size()) {
      levels_.emplace_back();
      ClearBlock(levels_.back());
    }
    current_ = level;
    TLevelBlock& parent = levels_[current_];
    PutInt32(&parent[parent[kFillByte] - 4], pos);
  }
  return true;
}

void TBulkWriter::WriteBulkRecord() {
  WriteBulkRecord(BulkData, BulkNextRecord);
  BulkData.clear();
}

void TBulkWriter::WriteBulkRecord(std::string_view data, int32_t next) {
  const int32_t length = static_cast<int32_t>(data.size());
  uint8_t header[idb::kRecordHeader];
  PutInt32(header, next);
  PutInt16(header + 4, static_cast<int16_t>(length + idb::kRecordHeader));
  Append(header, sizeof header);
  Append(data.data(), length);
  newDataBytes_ += length;
}

void TBulkWriter::WriteBulkData(std::string_view data) {
  constexpr size_t kPiece = idb::kBufferSize;
  for (size_t at = 0; at < data.size(); at += kPiece) {
    const size_t length = std::min(kPiece, data.size() - at);
    const bool last = at + length == data.size();
    WriteBulkRecord(data.substr(at, length),
                    last ? 0 : size_ + static_cast<int32_t>(length) + idb::kRecordHeader);
  }
}

void TBulkWriter::EndBulkFile(const std::vector<TLeadingKey>& leading) {
  // Each level's block becomes the rightmost subtree of the level above. A level left empty
  // between two others (its block was just written and nothing followed) still gets a block, so
  // that every bottom block stays at the same depth.
  int32_t last = 0;
  const TLevelBlock* root = nullptr;
  for (size_t level = 0; level < levels_.size(); ++level) {
    TLevelBlock& block = levels_[level];
    if (!HasEntry(block) && last == 0) continue;
    PutInt32(&block[block[kFillByte] - 4], last);
    if (level + 1 == levels_.size() && leading.empty())
      root = &block;
    else
      last = AppendBlock(block);
  }
  TLevelBlock above;
  if (!leading.empty()) {
    // The leading keys fill blocks in order, each block the left subtree of the next; the last
    // one is the root, and its last key has the tree of all the other keys on its right.
    ClearBlock(above);
    for (const TLeadingKey& key : leading) {
      if (PutEntry(above, key.Key, key.Data)) continue;
      const int32_t pos = AppendBlock(above);
      ClearBlock(above);
      PutInt32(&above[idb::kFirstEntry - 4], pos);
      PutEntry(above, key.Key, key.Data);
    }
    PutInt32(&above[above[kFillByte] - 4], last);
    root = &above;
  }
  if (root != nullptr) {
    WriteAt(idb::kRootPosition, root->data(), idb::kBlockSize);
    newIndexBytes_ += idb::kBlockSize;
  }
  levels_.clear();
  current_ = 0;
}

}  // namespace ravo
