// TWriteBehind: the writing and syncing threads, their queue and their failures.
#include "storage/WriteBehind.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "storage/StorageErrors.h"

namespace ravo {
namespace {

// Writes all of `buffer` at the end of the file, or at `position` when it is not negative; the
// errno of a failure, else 0.
int WriteAll(int fd, const TWriteBehind::TBuffer& buffer, int64_t position) {
  const uint8_t* p = buffer.data();
  size_t left = buffer.size();
  while (left > 0) {
    const ssize_t n = position < 0 ? ::write(fd, p, left) : ::pwrite(fd, p, left, position);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    // A zero-byte result sets no errno, so it is reported as a full disk instead of looping for
    // ever.
    if (n == 0) return ENOSPC;
    p += n;
    left -= static_cast<size_t>(n);
    // After 4 of 10 bytes at position 100, the next call writes 6 at 104; a plain write moves the
    // file offset itself.
    if (position >= 0) position += n;
  }
  return 0;
}

}  // namespace

// Members are initialised in declaration order, so whatever Write() uses must be declared before
// writer_.
TWriteBehind::TWriteBehind(int fd, std::string path, bool syncAsWritten)
    : fd_(fd), path_(std::move(path)), writer_([this] { Write(); }) {
  if (syncAsWritten) syncer_ = std::thread([this] { Sync(); });
}

TWriteBehind::~TWriteBehind() {
  Stop();
}

// Can run twice, as after Finish: joined threads are no longer joinable. Writes still queued are
// finished first unless one has failed.
void TWriteBehind::Stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  if (writer_.joinable()) writer_.join();
  if (syncer_.joinable()) syncer_.join();
}

void TWriteBehind::Finish() {
  Stop();
  if (error_ != 0) Raise();
}

void TWriteBehind::Raise() const {
  throw EInOutError("Cannot write " + path_ + ": " + std::strerror(error_));
}

// Blocks while kMaxQueued writes wait. The caller gets back an empty buffer, reusing a written
// one's storage when there is one; on an earlier failure it raises and leaves `buffer` untouched.
void TWriteBehind::Take(TBuffer& buffer, int64_t position) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return error_ != 0 || queued_.size() < kMaxQueued; });
  if (error_ != 0) Raise();
  queued_.push_back({std::move(buffer), position});
  if (spare_.empty()) {
    buffer = TBuffer();
    buffer.reserve(queued_.back().Bytes.capacity());
  } else {
    buffer = std::move(spare_.back());
    spare_.pop_back();
  }
  lock.unlock();
  changed_.notify_all();
}

void TWriteBehind::Drain() {
  std::unique_lock lock(mutex_);
  // The write in progress has already left the queue, so an empty queue alone would not mean that
  // everything is written.
  changed_.wait(lock, [&] { return error_ != 0 || (queued_.empty() && !writing_); });
  drained_ = true;
  if (error_ != 0) Raise();
}

void TWriteBehind::Write() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return stopping_ || error_ != 0 || !queued_.empty(); });
    if (error_ != 0 || queued_.empty()) return;  // stopping, with everything written
    TWrite write = std::move(queued_.front());
    queued_.pop_front();
    writing_ = true;
    // The lock is released during the write so that Take can go on queueing.
    lock.unlock();
    const int error = WriteAll(fd_, write.Bytes, write.Position);
    write.Bytes.clear();
    lock.lock();
    writing_ = false;
    spare_.push_back(std::move(write.Bytes));
    unsynced_ = true;
    if (error != 0) error_ = error;
    changed_.notify_all();
  }
}

void TWriteBehind::Sync() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return stopping_ || error_ != 0 || (unsynced_ && !drained_); });
    if (stopping_ || error_ != 0 || drained_) return;
    // Cleared before syncing: a write that ends during fdatasync sets it again and gets another
    // sync.
    unsynced_ = false;
    lock.unlock();
    const int error = ::fdatasync(fd_) != 0 ? errno : 0;
    lock.lock();
    if (error != 0) error_ = error;
    changed_.notify_all();
  }
}

}  // namespace ravo
