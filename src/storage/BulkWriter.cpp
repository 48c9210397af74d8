// TBulkWriter: the level blocks of the bottom-up index and the buffered append-only file.
#include "storage/BulkWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "storage/Bytes.h"
#include "storage/StorageErrors.h"

namespace ravo {

namespace {

// Appends are gathered into writes of this size.
constexpr size_t kWriteBuffer = 1 << 20;

}  // namespace

TBulkWriter::TBulkWriter() {
  buffer_.reserve(kWriteBuffer);
}

TBulkWriter::~TBulkWriter() {
  if (fd_ >= 0) ::close(fd_);
}

bool TBulkWriter::CreateFile(const std::string& path, std::optional<mode_t> permissions) {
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
  return fd_ >= 0;
}

void TBulkWriter::CreateCountingFile() {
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
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) Fail("Cannot close");
}

void TBulkWriter::Fail(const char* what) const {
  throw EInOutError(std::string(what) + " " + path_ + ": " + std::strerror(errno));
}

void TBulkWriter::FlushBuffer() {
  const uint8_t* p = buffer_.data();
  size_t left = buffer_.size();
  while (left > 0) {
    const ssize_t n = ::write(fd_, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) Fail("Cannot write");
    p += n;
    left -= static_cast<size_t>(n);
  }
  buffer_.clear();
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
  if (::pwrite(fd_, bytes, static_cast<size_t>(count), pos) != count) Fail("Cannot write");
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

bool TBulkWriter::AddBulkKey() {
  const int32_t length = static_cast<int32_t>(BulkKey.size());
  if (length == 0 || length > idb::kMaxKeyLength) return false;
  // A full block is written out and hung as the left subtree of this key one level up. The climb
  // counts from the bottom, which is where ReturnToLeafLevel leaves the current block.
  size_t level = 0;
  while (!idb::EntryFits(levels_[current_][kFillByte], length)) {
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
  TLevelBlock& block = levels_[current_];
  int fill = block[kFillByte];
  block[fill] = static_cast<uint8_t>(length);
  std::memcpy(&block[fill + 1], BulkKey.data(), BulkKey.size());
  fill += length + 1;
  PutInt32(&block[fill], size_);  // the data pointer: the records come next
  PutInt32(&block[fill + 4], 0);  // the right subtree, set when the next block below is written
  block[kFillByte] = static_cast<uint8_t>(fill + 8);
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

void TBulkWriter::EndBulkFile() {
  // Each level's block becomes the rightmost subtree of the level above. A level left empty
  // between two others (its block was just written and nothing followed) still gets a block, so
  // that every bottom block stays at the same depth.
  int32_t last = 0;
  for (size_t level = 0; level < levels_.size(); ++level) {
    TLevelBlock& block = levels_[level];
    if (!HasEntry(block) && last == 0) continue;
    PutInt32(&block[block[kFillByte] - 4], last);
    if (level + 1 == levels_.size()) {
      WriteAt(idb::kRootPosition, block.data(), idb::kBlockSize);
      newIndexBytes_ += idb::kBlockSize;
    } else {
      last = AppendBlock(block);
    }
  }
  levels_.clear();
  current_ = 0;
}

}  // namespace ravo
