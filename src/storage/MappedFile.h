// TMappedFile: a database file held in a shared memory mapping, so that every store reaches the
// file's pages at once without a system call per write.
#pragma once

#include <cstdint>
#include <string>

#include "storage/Journal.h"

namespace ravo {

class TMappedFile {
 public:
  // The outcome of Open: the file is open, or the errno that refused it.
  struct OpenResult {
    bool Opened;
    int Error;
  };

  TMappedFile() = default;
  ~TMappedFile();
  TMappedFile(const TMappedFile&) = delete;
  TMappedFile& operator=(const TMappedFile&) = delete;

  // Opens an existing regular file for reading and writing, or for reading only. Opening for
  // writing takes the one-writer lock (when another process holds it the error is EWOULDBLOCK)
  // and is refused with EACCES when the owner's write bit is clear, whoever runs the program.
  // Anything but a regular file is refused without waiting: EISDIR for a folder, ENODEV else.
  OpenResult Open(const std::string& path, bool writable);
  // Creates a new file (which must not exist) holding `size` zero bytes, open for writing; on
  // failure nothing is left behind. EWOULDBLOCK when another process has just opened it for
  // writing.
  OpenResult Create(const std::string& path, int64_t size);
  void Close();

  bool ReadOnly() const { return readOnly_; }
  int64_t Size() const { return size_; }

  // Copies bytes [pos, pos + count) that lie inside the file and returns how many that was.
  int64_t Read(int64_t pos, void* buf, int64_t count) const;
  // The bytes at `pos`. REQUIRES: [pos, pos + count) inside the file. Valid until the file grows.
  const uint8_t* At(int64_t pos) const { return map_ + pos; }

  // Writes bytes at `pos`, growing the file first when they reach past its end. Raises
  // EInOutError on a read-only file or when growing fails.
  void Write(int64_t pos, const void* buf, int64_t count);
  // Sets the file's size (zero bytes are added when it grows). Growth reserves its disk blocks
  // first; on failure the file keeps its size and EInOutError names the file and the reason.
  void Resize(int64_t size);
  // Raises EInOutError, naming the file and the reason, unless the file can grow by `bytes`
  // (within the file-size limit, and with its disk blocks set aside past the end, which Close
  // gives back when they were not used). Changes none of the file's bytes.
  void RequireRoom(int64_t bytes);

  // From now on every change first saves what it overwrites in `journal` (none: nothing is
  // saved). The journal must outlive its use here.
  void JournalTo(TJournal* journal) { journal_ = journal; }
  // Makes the file's bytes durable (fdatasync); raises EInOutError naming the file on failure.
  void SyncData();
  // Puts back what a unit overwrote and gives the file its size before the unit, through Write
  // and Resize (so that the journal, if any, saves what this overwrites in turn).
  void Restore(const TBeforeImage& image);
  // A file open read-only is from now on read as though `image` had been put back, the file
  // itself staying as it is (its bytes are copied into memory).
  void ShowRestored(const TBeforeImage& image);
  // Whether another open file description holds the one-writer lock on this read-only file.
  bool HeldByWriter() const;

  // The file's bytes.
  std::string Contents() const;

 private:
  // Each gives 0 or the errno of the failure.
  int SetSize(int64_t size);
  int MapAtLeast(int64_t size);
  int Reserve(int64_t bytes);

  int fd_ = -1;
  bool readOnly_ = false;
  int64_t size_ = 0;
  int64_t reservedEnd_ = 0;  // disk blocks are set aside up to here
  uint8_t* map_ = nullptr;
  int64_t mapped_ = 0;
  bool showing_ = false;  // map_ points at shown_, the bytes ShowRestored made
  std::string shown_;
  TJournal* journal_ = nullptr;
  std::string path_;
};

}  // namespace ravo
