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
    nextLf_ = 0;
    return n > 0;
  }
}

size_t TTextLines::NextOf(char c, size_t& cached) {
  if (cached < pos_ || (cached == pos_ && pos_ == 0)) {
    const void* found = std::memchr(buffer_.data() + pos_, c, end_ - pos_);
    cached = found ? static_cast<size_t>(static_cast<const char*>(found) - buffer_.data()) : end_;
  }
  return cached;
}

bool TTextLines::Next(std::string_view& line, size_t& length) {
  carried_.clear();
  line = {};
  length = 0;
  if (fd_ < 0) return false;
  bool any = false;
  auto keep = [this](std::string_view text, size_t kept) {
    return maxLength_ == 0 ? text : text.substr(0, maxLength_ > kept ? maxLength_ - kept : 0);
  };
  for (;;) {
    if (pos_ == end_ && !Fill()) {
      if (any) line = carried_;
      return any;
    }
    if (skipLf_) {
      skipLf_ = false;
      if (buffer_[pos_] == '\n') {
        ++pos_;
        continue;
      }
    }
    // The next LF is found once; a CR is looked for only within the line it ends.
    const size_t lf = NextOf('\n', nextLf_);
    const void* cr = std::memchr(buffer_.data() + pos_, '\r', lf - pos_);
    const size_t lineEnd =
        cr ? static_cast<size_t>(static_cast<const char*>(cr) - buffer_.data()) : lf;
    const std::string_view piece(buffer_.data() + pos_, lineEnd - pos_);
    pos_ = lineEnd;
    length += piece.size();
    if (lineEnd == end_) {
      // The line goes on in the next chunk.
      carried_.append(keep(piece, carried_.size()));
      any = true;
      continue;
    }
    skipLf_ = buffer_[lineEnd] == '\r';
    ++pos_;
    if (!any) {
      line = keep(piece, 0);
    } else {
      carried_.append(keep(piece, carried_.size()));
      line = carried_;
    }
    return true;
  }
}

int TReadProgress::Advance(size_t length) {
  read_ += static_cast<int64_t>(length) + 2;
  // The position moves only every hundredth of the file: it is worked out again only then.
  if (read_ >= next_) {
    position_ = static_cast<int>(std::min<int64_t>(100, read_ * 100 / total_));
    next_ = ((position_ + 1) * total_ + 99) / 100;
  }
  return position_;
}

void ReadWithProgress(TTextLines& lines, TPrompter& prompter,
                      const std::function<bool(std::string_view)>& take) {
  TBusyScope busy(prompter);
  TProgressScope progressWindow(prompter, 100);
  TReadProgress progress(lines.Size());
  int shown = -1;
  std::string_view line;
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
