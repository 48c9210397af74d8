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

// The buffers handed over are written in order, at the end of the file or where each one says. When
// asked, the thread also makes what it has written durable (fdatasync) whenever it has nothing else
// to write: a file that must be synced once complete then has only its last part left for that
// final sync, and the disk's work overlaps the caller's.
//
// The first failure stops all further writing; Take and Drain raise it (EInOutError naming the
// file) on the caller's thread, so a failure is never lost, not even one of a background sync that
// a later sync on another descriptor would not see again.
class TWriteBehind {
 public:
  using TBuffer = std::vector<uint8_t>;

  // Writes to `fd` (not owned), named `path` in messages.
  TWriteBehind(int fd, std::string path, bool syncAsWritten);
  // Stops the thread once it has written what it holds; failures are not reported from here.
  ~TWriteBehind();
  TWriteBehind(const TWriteBehind&) = delete;
  TWriteBehind& operator=(const TWriteBehind&) = delete;

  // Queues `buffer`, to be written at the end of the file or at `position` when one is given,
  // and gives it back empty (with its capacity) to be filled again. Waits while kMaxQueued
  // buffers are queued already.
  void Take(TBuffer& buffer, int64_t position = kAtEnd);
  // Waits until everything queued is written and no sync is running.
  void Drain();

 private:
  static constexpr size_t kMaxQueued = 4;
  static constexpr int64_t kAtEnd = -1;

  struct TWrite {
    TBuffer Bytes;
    int64_t Position;
  };

  void Run();
  [[noreturn]] void Raise() const;

  int fd_;
  std::string path_;
  bool syncAsWritten_;

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<TWrite> queued_;
  std::vector<TBuffer> spare_;
  bool busy_ = false;      // the thread is writing or syncing outside the lock
  bool unsynced_ = false;  // bytes were written since the last sync
  bool stopping_ = false;
  int error_ = 0;  // errno of the first failure, of a write or a sync
  std::thread thread_;
};

}  // namespace ravo
