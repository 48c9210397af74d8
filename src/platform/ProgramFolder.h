// The folders where the program's own files (template, help page, word lists) are looked up.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace ravo {

// The running executable's own file (from /proc/self/exe); empty when it cannot be told.
std::filesystem::path ExecutablePath();

// The folder of the running executable; empty when it cannot be told.
std::filesystem::path ExecutableFolder();

// In lookup order: the executable's folder, then ../share/ravo32/ beside it (the installed layout).
// Empty when the executable's folder cannot be told.
std::vector<std::filesystem::path> ProgramFolders();

// The first ProgramFolders() entry holding a file `name`; when none does, `name` in the
// executable's folder (so that messages name the expected place). Empty without an executable
// folder.
std::filesystem::path ProgramFile(const std::string& name);

}  // namespace ravo
