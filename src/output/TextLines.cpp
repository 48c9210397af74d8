// TTextLines: buffered line reading with the three line ends.
#include "output/TextLines.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "storage/StorageErrors.h"

namespace ravo {
namespace {

constexpr size_t kChunk = 64 * 1024;

}  // namespace

TTextLines::TTextLines(const std::string& path, size_t maxLength)
    : maxLength_(maxLength), path_(path), buffer_(kChunk) {
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat info {};
  if (fd_ >= 0 && (::fstat(fd_, &info) != 0 || S_ISDIR(info.st_mode))) {
    ::close(fd_);
    fd_ = -1;
  }
  if (fd_ >= 0) size_ = info.st_size;
}

TTextLines::~TTextLines() {
  if (fd_ >= 0) ::close(fd_);
}

bool TTextLines::Fill() {
  for (;;) {
    const ssize_t n = ::read(fd_, buffer_.data(), buffer_.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw EInOutError("Cannot read " + path_ + ": " + std::strerror(errno));
    pos_ = 0;
    end_ = static_cast<size_t>(n);
    return n > 0;
  }
}

bool TTextLines::Next(std::string& line, size_t& length) {
  line.clear();
  length = 0;
  if (fd_ < 0) return false;
  bool any = false;
  for (;;) {
    if (pos_ == end_ && !Fill()) return any;
    if (skipLf_) {
      skipLf_ = false;
      if (buffer_[pos_] == '\n') {
        ++pos_;
        continue;
      }
    }
    any = true;
    const char* begin = buffer_.data() + pos_;
    const char* stop = buffer_.data() + end_;
    const char* lineEnd = std::find_if(begin, stop, [](char c) { return c == '\r' || c == '\n'; });
    const size_t count = static_cast<size_t>(lineEnd - begin);
    length += count;
    const size_t room = maxLength_ == 0 ? count : maxLength_ - std::min(maxLength_, line.size());
    line.append(begin, std::min(count, room));
    pos_ += count;
    if (lineEnd != stop) {
      skipLf_ = *lineEnd == '\r';
      ++pos_;
      return true;
    }
  }
}

int TReadProgress::Advance(size_t length) {
  read_ += static_cast<int64_t>(length) + 2;
  return static_cast<int>(std::min<int64_t>(100, read_ * 100 / total_));
}

void ReadWithProgress(TTextLines& lines, TPrompter& prompter,
                      const std::function<bool(std::string_view)>& take) {
  TBusyScope busy(prompter);
  TProgressScope progressWindow(prompter, 100);
  TReadProgress progress(lines.Size());
  int shown = -1;
  std::string line;
  size_t length = 0;
  while (lines.Next(line, length)) {
    const int position = progress.Advance(length);
    if (take(line) && position != shown) {
      prompter.SetProgress(position);
      shown = position;
    }
  }
}

}  // namespace ravo
