// The program's folders, found from the executable's own path.
#include "platform/ProgramFolder.h"

#include <system_error>

namespace ravo {

// Locates the program's files from the link Linux keeps to the running executable, so the current
// directory plays no part.
std::filesystem::path ExecutablePath() {
  std::error_code error;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : self;
}

std::filesystem::path ExecutableFolder() {
  return ExecutablePath().parent_path();
}

std::vector<std::filesystem::path> ProgramFolders() {
  const std::filesystem::path folder = ExecutableFolder();
  if (folder.empty()) return {};
  // The ".." is resolved in the text alone: /opt/ravo/bin gives /opt/ravo/share/ravo32.
  return {folder, (folder / ".." / "share" / "ravo32").lexically_normal()};
}

std::filesystem::path ProgramFile(const std::string& name) {
  // With an error code, a folder that cannot be examined is passed over instead of throwing.
  std::error_code error;
  for (const std::filesystem::path& folder : ProgramFolders())
    if (std::filesystem::is_regular_file(folder / name, error)) return folder / name;
  const std::filesystem::path folder = ExecutableFolder();
  return folder.empty() ? folder : folder / name;
}

}  // namespace ravo
