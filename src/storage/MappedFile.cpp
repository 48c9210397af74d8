// TMappedFile: open, create, read, write and grow a file through one shared mapping.
#include "storage/MappedFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "storage/FileLock.h"
#include "storage/StorageErrors.h"

namespace ravo {

namespace {

// The mapping is made larger than the file, so that growing in small steps rarely remaps.
constexpr int64_t kMinMapping = 1 << 20;

// How far past the end RequireRoom sets blocks aside at a time.
constexpr int64_t kReserveAhead = 1 << 20;

std::string ErrorText(const std::string& what, const std::string& path, int error) {
  return what + " " + path + ": " + std::strerror(error);
}

// Why a file that is not a regular file cannot be opened: a folder is one, and anything else
// (a FIFO, socket or device) cannot be mapped, which is what mmap itself would answer.
int NotARegularFileError(mode_t mode) {
  return S_ISDIR(mode) ? EISDIR : ENODEV;
}

}  // namespace

TMappedFile::~TMappedFile() {
  Close();
}

TMappedFile::OpenResult TMappedFile::Open(const std::string& path, bool writable) {
  Close();
  // Without O_NONBLOCK, opening a FIFO for reading would wait for a writer.
  const int fd = ::open(path.c_str(), (writable ? O_RDWR : O_RDONLY) | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return {false, errno};
  struct stat st {};
  int error = 0;
  if (::fstat(fd, &st) != 0)
    error = errno;
  else if (!S_ISREG(st.st_mode))
    error = NotARegularFileError(st.st_mode);
  else if (writable && (st.st_mode & S_IWUSR) == 0)
    error = EACCES;  // the read-only attribute, which binds root too
  else if (writable && !TryLockForWriting(fd))
    error = EWOULDBLOCK;
  if (error != 0) {
    ::close(fd);
    return {false, error};
  }
  fd_ = fd;
  readOnly_ = !writable;
  size_ = st.st_size;
  path_ = path;
  if (const int mapError = MapAtLeast(size_); mapError != 0) {
    Close();
    return {false, mapError};
  }
  return {true, 0};
}

TMappedFile::OpenResult TMappedFile::Create(const std::string& path, int64_t size) {
  Close();
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return {false, errno};
  // Another process may have opened the new file for writing before this one took the lock:
  // the file is then its to fill.
  if (!TryLockForWriting(fd)) {
    ::close(fd);
    return {false, EWOULDBLOCK};
  }
  fd_ = fd;
  readOnly_ = false;
  size_ = 0;
  path_ = path;
  int error = SetSize(size);
  if (error == 0) error = MapAtLeast(size_);
  if (error != 0) {
    Close();
    ::unlink(path.c_str());  // an empty file left behind would be no database
    return {false, error};
  }
  return {true, 0};
}

void TMappedFile::Close() {
  if (map_ && !showing_) ::munmap(map_, static_cast<size_t>(mapped_));
  showing_ = false;
  shown_.clear();
  map_ = nullptr;
  mapped_ = 0;
  // Blocks set aside past the end and never used go back to the file system.
  if (fd_ >= 0 && reservedEnd_ > size_) {
    [[maybe_unused]] const int released = ::ftruncate(fd_, size_);
  }
  reservedEnd_ = 0;
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  size_ = 0;
}

int TMappedFile::MapAtLeast(int64_t size) {
  if (map_ && size <= mapped_) return 0;
  const long page = ::sysconf(_SC_PAGESIZE);
  int64_t want = std::max<int64_t>({kMinMapping, size, mapped_ * 2});
  want = (want + page - 1) / page * page;
  const int prot = readOnly_ ? PROT_READ : PROT_READ | PROT_WRITE;
  void* p =
      map_ ? ::mremap(map_, static_cast<size_t>(mapped_), static_cast<size_t>(want), MREMAP_MAYMOVE)
           : ::mmap(nullptr, static_cast<size_t>(want), prot, MAP_SHARED, fd_, 0);
  if (p == MAP_FAILED) return errno;
  map_ = static_cast<uint8_t*>(p);
  mapped_ = want;
  return 0;
}

int64_t TMappedFile::Read(int64_t pos, void* buf, int64_t count) const {
  if (pos < 0 || count <= 0 || pos >= size_) return 0;
  const int64_t n = std::min(count, size_ - pos);
  std::memcpy(buf, map_ + pos, static_cast<size_t>(n));
  return n;
}

void TMappedFile::Write(int64_t pos, const void* buf, int64_t count) {
  if (count <= 0) return;
  if (readOnly_) throw EInOutError("File " + path_ + " is open read-only");
  if (pos < 0) throw EInOutError("Write before the start of " + path_);
  if (pos + count > size_) Resize(pos + count);
  if (journal_) journal_->BeforeChange(pos, count, map_, size_);
  std::memcpy(map_ + pos, buf, static_cast<size_t>(count));
}

void TMappedFile::Resize(int64_t size) {
  if (readOnly_) throw EInOutError("File " + path_ + " is open read-only");
  if (size > INT32_MAX) throw EInOutError("File " + path_ + " would exceed 2 GB");
  const bool grows = size > size_;
  if (journal_ && size != size_)
    journal_->BeforeChange(std::min(size, size_), std::abs(size - size_), map_, size_);
  if (const int error = SetSize(size); error != 0)
    throw EInOutError(ErrorText(grows ? "Cannot write" : "Cannot resize", path_, error));
  if (const int error = MapAtLeast(size_); error != 0)
    throw EInOutError(ErrorText("Cannot map", path_, error));
}

int TMappedFile::SetSize(int64_t size) {
  if (size > size_) {
    // The new pages get their disk blocks now, so that a full disk is an error here and never a
    // signal when the mapping touches them.
    const int error = ::posix_fallocate(fd_, size_, size - size_);
    if (error != 0) {
      // A reservation that failed part-way may have lengthened the file: give it back its size.
      [[maybe_unused]] const int restored = ::ftruncate(fd_, size_);
      return error;
    }
  } else if (::ftruncate(fd_, size) != 0) {
    return errno;
  }
  size_ = size;
  return 0;
}

std::string TMappedFile::Contents() const {
  return std::string(reinterpret_cast<const char*>(map_), static_cast<size_t>(size_));
}

void TMappedFile::SyncData() {
  if (::fdatasync(fd_) != 0) throw EInOutError(ErrorText("Cannot write", path_, errno));
}

void TMappedFile::Restore(const TBeforeImage& image) {
  for (const auto& [pos, bytes] : image.Chunks)
    Write(pos, bytes.data(), static_cast<int64_t>(bytes.size()));
  Resize(image.Size);
}

void TMappedFile::ShowRestored(const TBeforeImage& image) {
  std::string bytes = Contents();
  bytes.resize(static_cast<size_t>(std::max(image.Size, size_)));
  for (const auto& [pos, chunk] : image.Chunks)
    bytes.replace(static_cast<size_t>(pos), chunk.size(), chunk);
  bytes.resize(static_cast<size_t>(image.Size));
  if (map_ && !showing_) ::munmap(map_, static_cast<size_t>(mapped_));
  showing_ = true;
  shown_ = std::move(bytes);
  map_ = reinterpret_cast<uint8_t*>(shown_.data());
  mapped_ = size_ = image.Size;
}

bool TMappedFile::HeldByWriter() const {
  if (::flock(fd_, LOCK_SH | LOCK_NB) != 0) return errno == EWOULDBLOCK;
  ::flock(fd_, LOCK_UN);
  return false;
}

void TMappedFile::RequireRoom(int64_t bytes) {
  if (readOnly_) throw EInOutError("File " + path_ + " is open read-only");
  if (size_ + bytes > INT32_MAX) throw EInOutError("File " + path_ + " would exceed 2 GB");
  struct rlimit limit {};
  if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
      static_cast<uint64_t>(size_ + bytes) > limit.rlim_cur)
    throw EInOutError(ErrorText("Cannot write", path_, EFBIG));
  if (size_ + bytes <= reservedEnd_) return;
  // Blocks are set aside past the end for this change and the ones after it, so that most
  // changes need no call here and growth into them cannot fail for space.
  const int error = Reserve(std::max(bytes, kReserveAhead)) == 0 ? 0 : Reserve(bytes);
  if (error != 0) throw EInOutError(ErrorText("Cannot write", path_, error));
}

int TMappedFile::Reserve(int64_t bytes) {
  if (::fallocate(fd_, FALLOC_FL_KEEP_SIZE, size_, bytes) == 0) {
    reservedEnd_ = size_ + bytes;
    return 0;
  }
  if (errno != EOPNOTSUPP) return errno;
  // A file system that cannot set blocks aside: at least there is room now.
  struct statvfs fs {};
  if (::fstatvfs(fd_, &fs) == 0 &&
      static_cast<uint64_t>(bytes) > static_cast<uint64_t>(fs.f_bavail) * fs.f_frsize)
    return ENOSPC;
  return 0;
}

}  // namespace ravo
