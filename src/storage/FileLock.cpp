// The exclusive advisory lock of the one writer of a database file.
#include "storage/FileLock.h"

#include <sys/file.h>

#include <cerrno>

namespace ravo {

bool TryLockForWriting(int fd) {
  int result;
  do {
    result = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  return result == 0;
}

std::string InUseMessage(const std::string& path) {
  return path + " is in use by another program";
}

}  // namespace ravo
