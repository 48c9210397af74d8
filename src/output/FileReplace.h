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

// The same written piece by piece, for outputs that keep several files open at once: the
// temporary file is created on construction (EInOutError when it cannot be), Write appends to it,
// Commit puts it in place of `path`; destroyed uncommitted, it is removed and `path` stays as it
// was.
class TReplacementFile {
 public:
  explicit TReplacementFile(const std::string& path);
  ~TReplacementFile();
  TReplacementFile(const TReplacementFile&) = delete;
  TReplacementFile& operator=(const TReplacementFile&) = delete;

  void Write(std::string_view bytes);
  // Makes the written file complete on disk and renames it into place.
  void Commit();

 private:
  const std::string path_;
  std::string temporary_;
  int fd_ = -1;
  bool renamed_ = false;
};

}  // namespace ravo
