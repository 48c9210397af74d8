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
    : maxLength_(maxLength), path_(path), buffer_(kChunk + kReadableAfter) {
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
    const ssize_t n = ::read(fd_, buffer_.data(), kChunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw EInOutError("Cannot read " + path_ + ": " + std::strerror(errno));
    pos_ = 0;
    end_ = static_cast<size_t>(n);
    if (skipLf_ && n > 0) {
      skipLf_ = false;
      if (buffer_[0] == '\n') pos_ = 1;
    }
    return n > 0;
  }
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
    const std::string_view piece(buffer_.data() + pos_, stop - pos_);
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
