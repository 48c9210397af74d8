// TMappedFile: a database file held in a shared memory mapping, so that every store reaches the
// file's pages at once without a system call per write.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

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

  // From here on a write first keeps the bytes it covers (each piece of the file once), so that
  // RollBack can give the file back what it holds now without a copy of the whole file; the
  // record never outgrows the file. A second call starts afresh.
  void BeginUndoRecord();
  // Gives the file back the bytes and size it had at BeginUndoRecord: a change that failed
  // part-way is undone without needing disk space (the bytes go over the file's own blocks).
  void RollBack();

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
  std::string path_;
  // Keeps the recorded bytes of the chunks that [begin, end) touches and that are not kept yet.
  void KeepForRollBack(int64_t begin, int64_t end);
  void ForgetKeptChunks();

  bool recording_ = false;
  int64_t recordedSize_ = 0;
  // The kept chunks, in the order kept: (position, length) in undoRanges_, their bytes one after
  // another in undoBytes_; kept_ marks them by chunk number.
  std::vector<std::pair<int64_t, int64_t>> undoRanges_;
  std::string undoBytes_;
  std::vector<bool> kept_;
};

}  // namespace ravo
