// TEntryRecord: runs of links and their blocks in the bulk writer.
#include "output/EntryRecord.h"

#include "output/ConversionText.h"

namespace ravo {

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
  writer.WriteBulkData(bytes_);
  linksWritten_ += links_;
  Clear();
}

void TEntryRecord::Clear() {
  bytes_.clear();
  previous_ = 0;
  links_ = 0;
}

}  // namespace ravo
