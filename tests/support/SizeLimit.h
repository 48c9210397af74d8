// Test helpers: run code or a program under a small file-size limit, as on a disk that fills up.
// SIGXFSZ is ignored there, so that going past the limit is the error EFBIG ("File too large")
// and never the signal.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "support/RunProgram.h"

namespace ravo::testing {

// In a child process: no file may grow past `bytes`.
inline void LimitFileSize(int64_t bytes) {
  ::signal(SIGXFSZ, SIG_IGN);
  const rlimit limit{static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)};
  if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(126);
}

// Waits for `pid`: its exit status, or -1 when a signal ended it.
inline int ExitStatusOf(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs `body` in a forked child with the file-size limit and returns the status it exits with
// (its return value, 100 when it threw), or -1 when a signal ended it.
inline int InChildWithFileSizeLimit(int64_t bytes, const std::function<int()>& body) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    LimitFileSize(bytes);
    int status = 100;
    try {
      status = body();
    } catch (...) {
    }
    ::_exit(status);
  }
  return ExitStatusOf(pid);
}

// Runs `program ARGS...` in `folder` with the file-size limit and `input` on standard input,
// and captures what it wrote (which stays well below the limit).
inline TRun RunProgramWithFileSizeLimit(const std::string& program,
                                        const std::vector<std::string>& args,
                                        const std::filesystem::path& folder, int64_t bytes,
                                        const std::string& input = "") {
  const std::filesystem::path in = folder / ".limited-stdin", out = folder / ".limited-stdout",
                              err = folder / ".limited-stderr";
  std::ofstream(in, std::ios::binary) << input;
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(folder.c_str()) != 0) ::_exit(126);
    const int inFd = ::open(in.c_str(), O_RDONLY);
    const int outFd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (inFd < 0 || outFd < 0 || errFd < 0) ::_exit(126);
    ::dup2(inFd, 0);
    ::dup2(outFd, 1);
    ::dup2(errFd, 2);
    LimitFileSize(bytes);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  const int status = ExitStatusOf(pid);
  const auto text = [](const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  };
  TRun run{status, text(out), text(err)};
  std::filesystem::remove(in);
  std::filesystem::remove(out);
  std::filesystem::remove(err);
  return run;
}

}  // namespace ravo::testing
