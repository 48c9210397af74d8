// TWriteBehind: appends buffers to a file on a thread of its own while the caller fills the next.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ravo {

// The buffers handed over are written in order, at the end of the file or where each one says.
// When asked, a second thread makes what has been written durable (fdatasync) over and over while
// the writing goes on: a file that must be synced once complete then has only its last part left
// for that final sync, and the disk's work overlaps the caller's. The writing never waits for a
// sync.
//
// The first failure stops all further writing; Take, Drain and Finish raise it (EInOutError
// naming the file) on the caller's thread, so a failure is never lost, not even one of a
// background sync that a later sync would not report again.
class TWriteBehind {
 public:
  using TBuffer = std::vector<uint8_t>;

  // Writes to `fd` (not owned), named `path` in messages.
  TWriteBehind(int fd, std::string path, bool syncAsWritten);
  // Finish, without raising.
  ~TWriteBehind();
  TWriteBehind(const TWriteBehind&) = delete;
  TWriteBehind& operator=(const TWriteBehind&) = delete;

  // Queues `buffer`, to be written at the end of the file or at `position` when one is given,
  // and gives it back empty (with its capacity) to be filled again. Waits while kMaxQueued
  // buffers are queued already.
  void Take(TBuffer& buffer, int64_t position = kAtEnd);
  // Waits until everything queued is written; a background sync may still be running. Then no
  // further background sync starts: the caller's own final sync need not wait for one to end
  // before it starts (the two end together).
  void Drain();
  // Waits for the threads to end and raises any failure they met.
  void Finish();

 private:
  static constexpr size_t kMaxQueued = 4;
  static constexpr int64_t kAtEnd = -1;

  struct TWrite {
    TBuffer Bytes;
    int64_t Position;
  };

  void Write();
  void Sync();
  void Stop();
  [[noreturn]] void Raise() const;

  int fd_;
  std::string path_;

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<TWrite> queued_;
  std::vector<TBuffer> spare_;
  bool writing_ = false;   // the writer holds a buffer outside the lock
  bool unsynced_ = false;  // bytes were written since the last background sync began
  bool drained_ = false;   // Drain was called: no more background syncs
  bool stopping_ = false;
  int error_ = 0;  // errno of the first failure, of a write or a sync
  std::thread writer_;
  std::thread syncer_;
};

}  // namespace ravo
