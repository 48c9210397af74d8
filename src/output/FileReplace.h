// Writing a whole file so that it appears complete or not at all.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace ravo {

// Takes the bytes of a file piece by piece, in order.
using TByteSink = std::function<void(std::string_view bytes)>;

// Writes what `produce` gives its sink to a new temporary file in the folder of `path` and
// renames it into place. An existing file keeps its permission bits. Any failure (no folder, no
// permission, a full disk, or an exception from `produce`) removes the temporary file and leaves
// an old file at `path` as it was; the failures of the system raise EInOutError with the text
// "PATH: system error".
void ReplaceFile(const std::string& path, const std::function<void(const TByteSink&)>& produce);

// The same for bytes at hand.
void ReplaceFile(const std::string& path, std::string_view bytes);

}  // namespace ravo
