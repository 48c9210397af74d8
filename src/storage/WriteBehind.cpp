// TWriteBehind: the writing thread, its queue and its failures.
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
    if (n == 0) return ENOSPC;
    p += n;
    left -= static_cast<size_t>(n);
    if (position >= 0) position += n;
  }
  return 0;
}

}  // namespace

TWriteBehind::TWriteBehind(int fd, std::string path, bool syncAsWritten)
    : fd_(fd), path_(std::move(path)), syncAsWritten_(syncAsWritten), thread_([this] { Run(); }) {}

TWriteBehind::~TWriteBehind() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void TWriteBehind::Raise() const {
  throw EInOutError("Cannot write " + path_ + ": " + std::strerror(error_));
}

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
  changed_.wait(lock, [&] { return error_ != 0 || (queued_.empty() && !busy_); });
  if (error_ != 0) Raise();
}

void TWriteBehind::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] {
      return stopping_ || error_ != 0 || !queued_.empty() || (syncAsWritten_ && unsynced_);
    });
    if (error_ != 0 || (stopping_ && queued_.empty())) return;
    busy_ = true;
    int error = 0;
    if (!queued_.empty()) {
      TWrite write = std::move(queued_.front());
      queued_.pop_front();
      lock.unlock();
      error = WriteAll(fd_, write.Bytes, write.Position);
      write.Bytes.clear();
      lock.lock();
      spare_.push_back(std::move(write.Bytes));
      unsynced_ = true;
    } else {
      // Nothing waits to be written: the disk can take what was written so far.
      unsynced_ = false;
      lock.unlock();
      if (::fdatasync(fd_) != 0) error = errno;
      lock.lock();
    }
    busy_ = false;
    if (error != 0) error_ = error;
    changed_.notify_all();
  }
}

}  // namespace ravo
