// TTextLines: the lines of a text file, read in buffered chunks, ended by CR LF, LF or CR.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Prompter.h"

namespace ravo {

// Reads a file line by line without holding more than a few chunks and the current line. A
// regular file is read ahead on a thread of its own, which also finds the line ends of each chunk:
// the caller only takes the lines. Read errors raise EInOutError.
class TTextLines {
 public:
  // Opens `path` for reading; Opened() says whether that worked. `maxLength` keeps at most that
  // many bytes of each line (the rest is skipped); 0 keeps whole lines.
  explicit TTextLines(const std::string& path, size_t maxLength = 0);
  ~TTextLines();
  TTextLines(const TTextLines&) = delete;
  TTextLines& operator=(const TTextLines&) = delete;

  // Every line handed out is followed in memory by at least this many bytes that can be read (of
  // no particular value): a line's fields can be read a word at a time.
  static constexpr size_t kReadableAfter = 32;

  bool Opened() const { return fd_ >= 0; }
  // The file's size when it was opened.
  int64_t Size() const { return size_; }
  // The next line without its end, valid until the next call; false at the end of the file.
  // `length` is the line's whole length, the bytes skipped beyond `maxLength` included.
  bool Next(std::string_view& line, size_t& length) {
    // Most lines end in the chunk they begin in: they are taken where they stand.
    if (pos_ < end_) {
      const size_t stop = LineEnd();
      if (stop < end_) {
        const std::string_view whole(data_ + pos_, stop - pos_);
        length = whole.size();
        line = Kept(whole, 0);
        EndLineAt(stop);
        return true;
      }
    }
    return NextAcrossChunks(line, length);
  }

 private:
  bool Fill();
  bool NextAcrossChunks(std::string_view& line, size_t& length);
  // The line gathered in carried_, with kReadableAfter bytes after it.
  std::string_view Carried();
  // Where the line from pos_ on ends in the chunk, from the chunk's list of line ends, one a line;
  // end_ when it does not end there.
  size_t LineEnd() const { return nextEnd_ < endsCount_ ? ends_[nextEnd_] : end_; }
  // Goes past the line end at `stop`: a LF right after a CR belongs to it.
  void EndLineAt(size_t stop) {
    ++nextEnd_;
    pos_ = stop + 1;
    if (data_[stop] != '\r') return;
    if (pos_ < end_) {
      if (data_[pos_] == '\n') ++pos_;
    } else {
      skipLf_ = true;
    }
  }
  // What is kept of `piece` when `kept` bytes of its line are kept already.
  std::string_view Kept(std::string_view piece, size_t kept) const {
    return maxLength_ == 0 ? piece : piece.substr(0, maxLength_ > kept ? maxLength_ - kept : 0);
  }

  struct TChunk;
  class TReadAhead;

  int fd_ = -1;
  int64_t size_ = 0;
  size_t maxLength_;
  std::string path_;
  std::unique_ptr<TChunk> own_;            // the one chunk of a file that is not read ahead
  std::unique_ptr<TReadAhead> readAhead_;  // for a regular file
  // The current chunk: its bytes (kReadableAfter more can be read), the positions of its CRs and
  // LFs, and the line being taken.
  const char* data_ = nullptr;
  const uint32_t* ends_ = nullptr;
  size_t endsCount_ = 0;
  size_t nextEnd_ = 0;
  size_t pos_ = 0;
  size_t end_ = 0;
  bool skipLf_ = false;  // the chunk ended with a CR: a LF starting the next one belongs to it
  std::string carried_;  // a line that runs across chunks, then kReadableAfter bytes
};

// The progress of a pass over a file: "read" bytes against 128 times the whole 128-byte units of
// the file plus one, as a percentage that never exceeds 100.
class TReadProgress {
 public:
  explicit TReadProgress(int64_t size) : total_(size / 128 * 128 + 1) {}
  // Counts a line of `length` bytes with its end; the position to show.
  int Advance(size_t length) {
    read_ += static_cast<int64_t>(length) + 2;
    // The position moves only every hundredth of the file: it is worked out again only then.
    if (read_ >= next_) Recount();
    return position_;
  }

 private:
  void Recount();

  int64_t total_;
  int64_t read_ = 0;
  int position_ = 0;
  int64_t next_ = 0;  // the least read_ at which the position is past position_
};

// Gives each line of `lines` to `take` (returning bool) under the busy cursor and the progress
// window. The position moves after each line for which `take` returns true, and is shown only
// when it changes.
template <class TTake>
void ReadWithProgress(TTextLines& lines, TPrompter& prompter, TTake&& take) {
  TBusyScope busy(prompter);
  TProgressScope progressWindow(prompter, 100);
  TReadProgress progress(lines.Size());
  int shown = -1;
  std::string_view line;
  size_t length = 0;
  while (lines.Next(line, length)) {
    const int position = progress.Advance(length);
    if (take(line) && position != shown) {
      prompter.SetProgress(position);
      shown = position;
    }
  }
}

}  // namespace ravo
