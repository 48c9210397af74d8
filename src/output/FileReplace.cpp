// Writing a whole file so that it appears complete or not at all.
#include "output/FileReplace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "storage/StorageErrors.h"

namespace ravo {
namespace {

// The error number comes in as an argument, so it is read before the string building here can
// change errno. The message names the target path, not the temporary file.
[[noreturn]] void Fail(const std::string& path, int error) {
  throw EInOutError(path + ": " + std::strerror(error));
}

// Creates a temporary file beside `path`; its name is in `temporary`.
int CreateTemporary(const std::string& path, std::string& temporary) {
  const std::filesystem::path target(path);
  // A bare file name has no parent, so "." stands in. Staying in the target's folder keeps both
  // names on one file system, which rename needs.
  const std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
  for (unsigned attempt = 0;; ++attempt) {
    temporary = (folder / ("." + target.filename().string() + "." + std::to_string(::getpid()) +
                           "." + std::to_string(attempt) + ".tmp"))
                    .string();
    const int fd =
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    // Only a name already taken leads to another try, under the next number; any other error, or
    // attempt 100, ends the loop with -1.
    if (fd >= 0 || errno != EEXIST || attempt == 100) return fd;
  }
}

void WriteAll(const std::string& path, int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    // An interrupted write is simply repeated. A write may also take fewer bytes than asked, so
    // the loop goes on with the rest.
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) Fail(path, errno);
    // Nothing written without an error sets no errno, so it is reported as a full disk rather than
    // tried forever.
    if (written == 0) Fail(path, ENOSPC);
    bytes.remove_prefix(static_cast<size_t>(written));
  }
}

}  // namespace

TReplacementFile::TReplacementFile(const std::string& path) : path_(path) {
  fd_ = CreateTemporary(path, temporary_);
  // A throwing constructor runs no destructor, which is fine here: no file was made.
  if (fd_ < 0) Fail(path, errno);
}

TReplacementFile::~TReplacementFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!renamed_) ::unlink(temporary_.c_str());
}

void TReplacementFile::Write(std::string_view bytes) {
  WriteAll(path_, fd_, bytes);
}

void TReplacementFile::Commit() {
  struct stat old {};
  // When stat fails, as for a new path, the mode given at creation stays. The mask leaves out the
  // file type bits of st_mode.
  if (::stat(path_.c_str(), &old) == 0 && ::fchmod(fd_, old.st_mode & 07777) != 0)
    Fail(path_, errno);
  // The bytes must reach the disk before the rename, or a crash could leave the new name on
  // incomplete contents.
  if (::fsync(fd_) != 0) Fail(path_, errno);
  const int fd = fd_;
  // Cleared before the close, so that the destructor does not close the descriptor again if close
  // fails.
  fd_ = -1;
  if (::close(fd) != 0) Fail(path_, errno);
  if (::rename(temporary_.c_str(), path_.c_str()) != 0) Fail(path_, errno);
  renamed_ = true;
}

void ReplaceFile(const std::string& path, const std::function<void(const TByteSink&)>& produce) {
  TReplacementFile file(path);
  // An exception from `produce` passes Commit by, and the destructor of `file` then removes the
  // temporary file.
  produce([&](std::string_view bytes) { file.Write(bytes); });
  file.Commit();
}

void ReplaceFile(const std::string& path, std::string_view bytes) {
  ReplaceFile(path, [bytes](const TByteSink& sink) { sink(bytes); });
}

}  // namespace ravo
