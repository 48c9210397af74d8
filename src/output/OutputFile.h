// TOutputFile: an export's output file, buffered and put in place whole when complete.
#pragma once

#include <string>
#include <string_view>

#include "output/FileReplace.h"

namespace ravo {

// Collects writes in memory and hands them to a TReplacementFile in large pieces, so that an
// export of many short lines costs few system calls. Creating and writing raise EInOutError; a
// file not committed leaves the old one at its path untouched.
class TOutputFile {
 public:
  explicit TOutputFile(const std::string& path) : file_(path) {}

  void Write(std::string_view bytes) {
    buffer_.append(bytes);
    if (buffer_.size() >= kChunk) Flush();
  }
  // Writes `text` and CR LF.
  void Line(std::string_view text) {
    Write(text);
    Write("\r\n");
  }
  void Commit() {
    Flush();
    file_.Commit();
  }

 private:
  static constexpr size_t kChunk = 1 << 16;
  void Flush() {
    file_.Write(buffer_);
    buffer_.clear();
  }

  TReplacementFile file_;
  std::string buffer_;
};

}  // namespace ravo
