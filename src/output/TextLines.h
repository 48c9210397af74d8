// TTextLines: the lines of a text file, read in buffered chunks, ended by CR LF, LF or CR.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Prompter.h"

namespace ravo {

// Reads a file line by line without holding more than one chunk and the current line. Read
// errors raise EInOutError.
class TTextLines {
 public:
  // Opens `path` for reading; Opened() says whether that worked. `maxLength` keeps at most that
  // many bytes of each line (the rest is skipped); 0 keeps whole lines.
  explicit TTextLines(const std::string& path, size_t maxLength = 0);
  ~TTextLines();
  TTextLines(const TTextLines&) = delete;
  TTextLines& operator=(const TTextLines&) = delete;

  bool Opened() const { return fd_ >= 0; }
  // The file's size when it was opened.
  int64_t Size() const { return size_; }
  // The next line without its end, valid until the next call; false at the end of the file.
  // `length` is the line's whole length, the bytes skipped beyond `maxLength` included.
  bool Next(std::string_view& line, size_t& length);

 private:
  bool Fill();
  // The position of the next `c` in the chunk from pos_ on (end_ when none), searched for once
  // per occurrence rather than once per line.
  size_t NextOf(char c, size_t& cached);

  int fd_ = -1;
  int64_t size_ = 0;
  size_t maxLength_;
  std::string path_;
  std::vector<char> buffer_;
  size_t pos_ = 0;
  size_t end_ = 0;
  size_t nextLf_ = 0;
  bool skipLf_ = false;  // the last line ended with CR: a LF right after it belongs to that end
  std::string carried_;  // a line that runs across chunks
};

// The progress of a pass over a file: "read" bytes against 128 times the whole 128-byte units of
// the file plus one, as a percentage that never exceeds 100.
class TReadProgress {
 public:
  explicit TReadProgress(int64_t size) : total_(size / 128 * 128 + 1) {}
  // Counts a line of `length` bytes with its end; the position to show.
  int Advance(size_t length);

 private:
  int64_t total_;
  int64_t read_ = 0;
  int position_ = 0;
  int64_t next_ = 0;  // the least read_ at which the position is past position_
};

// Gives each line of `lines` to `take` under the busy cursor and the progress window. The position
// moves after each line for which `take` returns true, and is shown only when it changes.
void ReadWithProgress(TTextLines& lines, TPrompter& prompter,
                      const std::function<bool(std::string_view)>& take);

}  // namespace ravo
