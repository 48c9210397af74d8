// IsThesaurusArgument: options told from paths.
#include "ui/CommandLine.h"

#include <filesystem>

namespace ravo {

bool IsThesaurusArgument(const std::string& argument) {
  if (argument.empty()) return false;
  if (argument[0] != '/') return true;
  // A second slash settles it as a path; only a single name needs the file system.
  const bool singleName = argument.find('/', 1) == std::string::npos;
  // With an error code, exists reports a failed lookup as false instead of throwing.
  std::error_code ignored;
  return !singleName || std::filesystem::exists(argument, ignored);
}

}  // namespace ravo
