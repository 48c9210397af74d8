// TMappedFile: open, create, read, write and grow a file through one shared mapping.
#include "storage/MappedFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "storage/FileLock.h"
#include "storage/IDBErrors.h"

namespace ravo {

namespace {

// The mapping is made larger than the file, so that growing in small steps rarely remaps.
constexpr int64_t kMinMapping = 1 << 20;

std::string ErrorText(const std::string& what, const std::string& path, int error) {
  return what + " " + path + ": " + std::strerror(error);
}

}  // namespace

TMappedFile::~TMappedFile() {
  Close();
}

TMappedFile::OpenResult TMappedFile::Open(const std::string& path, bool writable) {
  Close();
  const int fd = ::open(path.c_str(), (writable ? O_RDWR : O_RDONLY) | O_CLOEXEC);
  if (fd < 0) return {false, errno};
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const int error = S_ISREG(st.st_mode) ? errno : EISDIR;
    ::close(fd);
    return {false, error};
  }
  if (writable && !TryLockForWriting(fd)) {
    ::close(fd);
    return {false, EWOULDBLOCK};
  }
  fd_ = fd;
  readOnly_ = !writable;
  size_ = st.st_size;
  path_ = path;
  try {
    MapAtLeast(size_);
  } catch (const EInOutError&) {
    const int error = errno;
    Close();
    return {false, error};
  }
  return {true, 0};
}

TMappedFile::OpenResult TMappedFile::Create(const std::string& path, int64_t size) {
  Close();
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return {false, errno};
  TryLockForWriting(fd);  // nobody else can hold the lock of a file made this instant
  fd_ = fd;
  readOnly_ = false;
  size_ = 0;
  path_ = path;
  try {
    Resize(size);
  } catch (const EInOutError&) {
    const int error = errno;
    Close();
    return {false, error};
  }
  return {true, 0};
}

void TMappedFile::Close() {
  if (map_) ::munmap(map_, static_cast<size_t>(mapped_));
  map_ = nullptr;
  mapped_ = 0;
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  size_ = 0;
}

void TMappedFile::MapAtLeast(int64_t size) {
  if (map_ && size <= mapped_) return;
  const long page = ::sysconf(_SC_PAGESIZE);
  int64_t want = std::max<int64_t>({kMinMapping, size, mapped_ * 2});
  want = (want + page - 1) / page * page;
  const int prot = readOnly_ ? PROT_READ : PROT_READ | PROT_WRITE;
  void* p =
      map_ ? ::mremap(map_, static_cast<size_t>(mapped_), static_cast<size_t>(want), MREMAP_MAYMOVE)
           : ::mmap(nullptr, static_cast<size_t>(want), prot, MAP_SHARED, fd_, 0);
  if (p == MAP_FAILED) throw EInOutError(ErrorText("Cannot map", path_, errno));
  map_ = static_cast<uint8_t*>(p);
  mapped_ = want;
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
  std::memcpy(map_ + pos, buf, static_cast<size_t>(count));
}

void TMappedFile::Resize(int64_t size) {
  if (readOnly_) throw EInOutError("File " + path_ + " is open read-only");
  if (size > INT32_MAX) throw EInOutError("File " + path_ + " would exceed 2 GB");
  if (size > size_) {
    // The new pages get their disk blocks now, so that a full disk is an error here and never a
    // signal when the mapping touches them.
    const int error = ::posix_fallocate(fd_, size_, size - size_);
    if (error != 0) {
      // A reservation that failed part-way may have lengthened the file: give it back its size.
      [[maybe_unused]] const int restored = ::ftruncate(fd_, size_);
      throw EInOutError(ErrorText("Cannot write", path_, error));
    }
  } else if (::ftruncate(fd_, size) != 0) {
    throw EInOutError(ErrorText("Cannot resize", path_, errno));
  }
  size_ = size;
  MapAtLeast(size_);
}

void TMappedFile::RequireRoom(int64_t bytes) const {
  if (readOnly_) throw EInOutError("File " + path_ + " is open read-only");
  if (size_ + bytes > INT32_MAX) throw EInOutError("File " + path_ + " would exceed 2 GB");
  struct rlimit limit {};
  if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
      static_cast<uint64_t>(size_ + bytes) > limit.rlim_cur)
    throw EInOutError(ErrorText("Cannot write", path_, EFBIG));
  struct statvfs fs {};
  if (::fstatvfs(fd_, &fs) == 0 &&
      static_cast<uint64_t>(bytes) > static_cast<uint64_t>(fs.f_bavail) * fs.f_frsize)
    throw EInOutError(ErrorText("Cannot write", path_, ENOSPC));
}

}  // namespace ravo
