// TEntryRecord: runs of links and their blocks in the bulk writer.
#include "output/EntryRecord.h"

#include <algorithm>

#include "output/ConversionText.h"
#include "storage/FileFormat.h"

namespace ravo {
namespace {

constexpr size_t kPiece = 255;

}  // namespace

void TEntryRecord::AddLink(int16_t linktype, std::string_view target, bool upperCase) {
  if (linktype != previous_) {
    if (!bytes_.empty()) bytes_.push_back('\0');
    bytes_.push_back(static_cast<char>(linktype & 0xFF));
    bytes_.push_back(static_cast<char>((linktype >> 8) & 0xFF));
    previous_ = linktype;
  }
  bytes_.push_back(static_cast<char>(target.size()));
  bytes_.append(target);
  if (upperCase) UpperCaseInPlace(bytes_.data() + bytes_.size() - target.size(), target.size());
  ++links_;
}

void TEntryRecord::Write(TBulkWriter& writer) {
  bytes_.append(2, '\0');
  for (size_t at = 0; at < bytes_.size(); at += kPiece) {
    const size_t length = std::min(kPiece, bytes_.size() - at);
    const bool last = at + length == bytes_.size();
    writer.WriteBulkRecord(
        std::string_view(bytes_).substr(at, length),
        last ? 0 : writer.FileSize() + static_cast<int32_t>(length) + idb::kRecordHeader);
  }
  linksWritten_ += links_;
  Clear();
}

void TEntryRecord::Clear() {
  bytes_.clear();
  previous_ = 0;
  links_ = 0;
}

}  // namespace ravo
