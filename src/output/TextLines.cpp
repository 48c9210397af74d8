// TTextLines: buffered line reading with the three line ends.
#include "output/TextLines.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include "output/ConversionText.h"
#include "storage/StorageErrors.h"

namespace ravo {
namespace {

constexpr size_t kChunk = 64 * 1024;
constexpr size_t kAhead = 2;  // chunks read ahead besides the one being taken

}  // namespace

struct TTextLines::TChunk {
  std::vector<char> Bytes = std::vector<char>(kChunk + kReadableAfter);
  size_t Size = 0;
  int Error = 0;  // errno of a failed read
  // Where its lines end: each CR and each LF, but a LF right after a CR (the CR LF's end is the
  // CR).
  std::vector<uint32_t> Ends;
  bool AfterCr = false;  // it ends with a CR: a LF first in the next one belongs to that

  // Reads the next chunk of `fd` (`afterCr`: the one before ended with a CR) and finds its line
  // ends, thirty-two bytes at a time (the bytes after the chunk are room for that).
  void Read(int fd, bool afterCr) {
    ssize_t n;
    do {
      n = ::read(fd, Bytes.data(), kChunk);
    } while (n < 0 && errno == EINTR);
    Error = n < 0 ? errno : 0;
    Size = n > 0 ? static_cast<size_t>(n) : 0;
    Ends.clear();
    const char* data = Bytes.data();
    for (size_t at = 0; at < Size; at += 32) {
      auto ends = [&](size_t from) {
        return ByteMask16(data + from, '\n') | ByteMask16(data + from, '\r');
      };
      for (uint32_t found = ends(at) | ends(at + 16) << 16; found != 0; found &= found - 1) {
        const size_t end = at + static_cast<size_t>(__builtin_ctz(found));
        const bool lfOfCr = data[end] == '\n' && (end == 0 ? afterCr : data[end - 1] == '\r');
        if (end < Size && !lfOfCr) Ends.push_back(static_cast<uint32_t>(end));
      }
    }
    AfterCr = Size > 0 && data[Size - 1] == '\r';
  }
};

// A thread reading the chunks of a file in order, kAhead of them ahead of the one being taken.
class TTextLines::TReadAhead {
 public:
  explicit TReadAhead(int fd) : chunks_(kAhead + 1), thread_([this, fd] { Run(fd); }) {}
  ~TReadAhead() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
  }
  TReadAhead(const TReadAhead&) = delete;
  TReadAhead& operator=(const TReadAhead&) = delete;

  // The next chunk; the one given before goes back to be read into again. After the last one
  // (empty: the end of the file, or a failure) that one again.
  const TChunk& Next() {
    std::unique_lock lock(mutex_);
    if (last_ != nullptr && last_->Size == 0) return *last_;
    if (last_ != nullptr) {
      --ready_;
      changed_.notify_all();
    }
    changed_.wait(lock, [&] { return ready_ > 0; });
    last_ = &chunks_[taken_++ % chunks_.size()];
    return *last_;
  }

 private:
  void Run(int fd) {
    bool afterCr = false;
    for (size_t read = 0;; ++read) {
      {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return stopping_ || ready_ < chunks_.size(); });
        if (stopping_) return;
      }
      TChunk& chunk = chunks_[read % chunks_.size()];
      chunk.Read(fd, afterCr);
      afterCr = chunk.AfterCr;
      {
        std::lock_guard lock(mutex_);
        ++ready_;
      }
      changed_.notify_all();
      // The end of the file, or a failure: nothing more to read.
      if (chunk.Size == 0) return;
    }
  }

  std::vector<TChunk> chunks_;
  std::mutex mutex_;
  std::condition_variable changed_;
  size_t ready_ = 0;  // chunks read and not given back, the one being taken among them
  size_t taken_ = 0;  // chunks given out
  const TChunk* last_ = nullptr;
  bool stopping_ = false;
  std::thread thread_;
};

TTextLines::TTextLines(const std::string& path, size_t maxLength)
    : maxLength_(maxLength), path_(path) {
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat info {};
  if (fd_ >= 0 && (::fstat(fd_, &info) != 0 || S_ISDIR(info.st_mode))) {
    ::close(fd_);
    fd_ = -1;
  }
  if (fd_ < 0) return;
  size_ = info.st_size;
  // Anything else (a pipe, a terminal) is read when its lines are asked for: a thread blocked
  // reading it could not be stopped.
  if (S_ISREG(info.st_mode))
    readAhead_ = std::make_unique<TReadAhead>(fd_);
  else
    own_ = std::make_unique<TChunk>();
}

TTextLines::~TTextLines() {
  readAhead_.reset();
  if (fd_ >= 0) ::close(fd_);
}

bool TTextLines::Fill() {
  const TChunk* chunk = own_.get();
  if (readAhead_)
    chunk = &readAhead_->Next();
  else
    own_->Read(fd_, own_->AfterCr);
  if (chunk->Error != 0)
    throw EInOutError("Cannot read " + path_ + ": " + std::strerror(chunk->Error));
  data_ = chunk->Bytes.data();
  ends_ = chunk->Ends.data();
  endsCount_ = chunk->Ends.size();
  nextEnd_ = 0;
  pos_ = 0;
  end_ = chunk->Size;
  if (skipLf_ && end_ > 0) {
    skipLf_ = false;
    if (data_[0] == '\n') pos_ = 1;
  }
  return end_ > 0;
}

bool TTextLines::NextAcrossChunks(std::string_view& line, size_t& length) {
  carried_.clear();
  line = {};
  length = 0;
  if (fd_ < 0) return false;
  bool any = false;
  for (;;) {
    if (pos_ == end_) {
      if (!Fill()) {
        if (any) line = Carried();
        return any;
      }
      continue;  // a chunk may hold nothing but the LF of a CR before it
    }
    const size_t stop = LineEnd();
    const std::string_view piece(data_ + pos_, stop - pos_);
    length += piece.size();
    carried_.append(Kept(piece, carried_.size()));
    any = true;
    if (stop < end_) {
      EndLineAt(stop);
      line = Carried();
      return true;
    }
    pos_ = end_;  // the line goes on in the next chunk
  }
}

std::string_view TTextLines::Carried() {
  const size_t length = carried_.size();
  carried_.append(kReadableAfter, '\0');
  return std::string_view(carried_).substr(0, length);
}

void TReadProgress::Recount() {
  position_ = static_cast<int>(std::min<int64_t>(100, read_ * 100 / total_));
  next_ = ((position_ + 1) * total_ + 99) / 100;
}

}  // namespace ravo
