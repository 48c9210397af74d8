// Writing a whole file so that it appears complete or not at all.
#pragma once

#include <string>
#include <string_view>

namespace ravo {

// Writes `bytes` to a new temporary file in the folder of `path` and renames it into place. An
// existing file keeps its permission bits. Any failure (no folder, no permission, a full disk)
// removes the temporary file, leaves an old file at `path` as it was, and raises EInOutError with
// the text "PATH: system error".
void ReplaceFile(const std::string& path, std::string_view bytes);

}  // namespace ravo
