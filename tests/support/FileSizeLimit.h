// Test helper: runs code or a program with a small file-size limit, the way a full disk behaves
// for a writer that cannot be root: a write past the limit fails with EFBIG.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>

namespace ravo::testing {

// Runs `body` in a forked child whose files may not grow past `bytes`, with SIGXFSZ ignored so
// that the write fails instead of killing it. Returns what `body` returns (a small exit status),
// 100 when it threw, -1 when the child did not exit normally.
inline int RunWithFileSizeLimit(int64_t bytes, const std::function<int()>& body) {
  const pid_t child = ::fork();
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)};
    int status = 100;
    if (::setrlimit(RLIMIT_FSIZE, &limit) == 0) {
      try {
        status = body();
      } catch (...) {
        status = 100;
      }
    }
    ::_exit(status);
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The same for a program run through RunProgram: pass it as the `asUser` prefix.
inline std::string FileSizeLimitPrefix(int64_t bytes) {
  return "trap '' XFSZ; prlimit --fsize=" + std::to_string(bytes);
}

}  // namespace ravo::testing
