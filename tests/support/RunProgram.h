// Test helper: runs a built program as a user would from a shell, and captures what it wrote.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace ravo::testing {

struct TRun {
  int Status;  // the exit status; -1 when the program did not exit normally
  std::string Out;
  std::string Err;
};

// `word` as one word of a POSIX shell command line, whatever bytes it holds.
inline std::string ShellQuoted(const std::string& word) {
  std::string quoted = "'";
  for (const char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Runs `program ARGS...` in `folder` with `input` on standard input (no terminal), prefixed by
// the command `asUser` when one is given. Standard output and error pass through files in
// `folder`.
inline TRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                       const std::filesystem::path& folder, const std::string& input = "",
                       const std::string& asUser = "") {
  const std::filesystem::path in = folder / ".run-stdin", out = folder / ".run-stdout",
                              err = folder / ".run-stderr";
  std::ofstream(in, std::ios::binary) << input;
  std::string command =
      "cd " + ShellQuoted(folder.string()) + " && " + asUser + " " + ShellQuoted(program);
  for (const std::string& arg : args) command += " " + ShellQuoted(arg);
  command += " <" + ShellQuoted(in.string()) + " >" + ShellQuoted(out.string()) + " 2>" +
             ShellQuoted(err.string());
  const int status = std::system(command.c_str());
  const auto text = [](const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  };
  std::filesystem::remove(in);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text(out), text(err)};
}

// The command prefix that runs a program as the unprivileged user "nobody" when the tests run as
// root (root would write to a read-only file); empty otherwise.
inline std::string AsNobody() {
  return ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups" : "";
}

}  // namespace ravo::testing
