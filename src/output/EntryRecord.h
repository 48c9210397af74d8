// TEntryRecord: the term record of the current heading, assembled while its links are read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "storage/BulkWriter.h"

namespace ravo {

// Runs of links of one linktype, in the order they come: the linktype as two bytes (low first),
// then each target as a length byte and its bytes; a 0 byte between two runs.
class TEntryRecord {
 public:
  // The longest target AddLink takes whole as a line's field.
  static constexpr size_t kShortTarget = 32;

  // Appends a link, its target upper-cased when `upperCase`. `readableAfter`: kShortTarget bytes
  // after the target can be read (it lies in a line of TTextLines, or in a buffer with that much
  // room); a short one is then copied and upper-cased as kShortTarget bytes, which takes no
  // decision on its length. REQUIRES: `target` holds 1 to 255 bytes.
  void AddLink(int16_t linktype, std::string_view target, bool upperCase = false,
               bool readableAfter = false);
  // WriteEntryRecord: appends the record and its two closing 0 bytes to `writer` as consecutive
  // blocks of up to 255 bytes, each pointing at the next; then starts an empty record.
  void Write(TBulkWriter& writer);
  // Drops the links gathered so far.
  void Clear();
  // The links of every record written so far.
  int64_t LinksWritten() const { return linksWritten_; }

 private:
  // Room for `count` more bytes after size_, which the caller then fills.
  char* Room(size_t count) {
    if (size_ + count > bytes_.size()) bytes_.resize(2 * (size_ + count));
    return bytes_.data() + size_;
  }

  // The record is bytes_[0, size_): written into room made ahead, not appended a byte at a time.
  std::string bytes_;
  size_t size_ = 0;
  int16_t previous_ = 0;
  int64_t links_ = 0;
  int64_t linksWritten_ = 0;
};

}  // namespace ravo
