// Writing a whole file so that it appears complete or not at all.
#include "output/FileReplace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "storage/StorageErrors.h"

namespace ravo {
namespace {

[[noreturn]] void Fail(const std::string& path, int error) {
  throw EInOutError(path + ": " + std::strerror(error));
}

// Creates a temporary file beside `path`; its name is in `temporary`.
int CreateTemporary(const std::string& path, std::string& temporary) {
  const std::filesystem::path target(path);
  const std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
  for (unsigned attempt = 0;; ++attempt) {
    temporary = (folder / ("." + target.filename().string() + "." + std::to_string(::getpid()) +
                           "." + std::to_string(attempt) + ".tmp"))
                    .string();
    const int fd =
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST || attempt == 100) return fd;
  }
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      if (written == 0) errno = ENOSPC;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

}  // namespace

void ReplaceFile(const std::string& path, std::string_view bytes) {
  std::string temporary;
  const int fd = CreateTemporary(path, temporary);
  if (fd < 0) Fail(path, errno);
  struct stat old {};
  const bool replacing = ::stat(path.c_str(), &old) == 0;
  const bool written = WriteAll(fd, bytes) &&
                       (!replacing || ::fchmod(fd, old.st_mode & 07777) == 0) && ::fsync(fd) == 0;
  const int error = errno;
  const bool closed = ::close(fd) == 0;
  if (!written || !closed) {
    const int reported = written ? errno : error;
    ::unlink(temporary.c_str());
    Fail(path, reported);
  }
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    const int reported = errno;
    ::unlink(temporary.c_str());
    Fail(path, reported);
  }
}

}  // namespace ravo
