// TEntryRecord: runs of links and their blocks in the bulk writer.
#include "output/EntryRecord.h"

#include <cstring>

#include "output/ConversionText.h"
#include "output/TextLines.h"

namespace ravo {

static_assert(TEntryRecord::kShortTarget <= TTextLines::kReadableAfter);

void TEntryRecord::AddLink(int16_t linktype, std::string_view target, bool upperCase,
                           bool readableAfter) {
  // At most a 0 byte, the linktype and the length byte before the target; room for a short one
  // taken whole.
  char* p = Room(target.size() + 4 + kShortTarget);
  if (linktype != previous_) {
    if (size_ != 0) *p++ = '\0';
    *p++ = static_cast<char>(linktype & 0xFF);
    *p++ = static_cast<char>((linktype >> 8) & 0xFF);
    previous_ = linktype;
  }
  *p++ = static_cast<char>(target.size());
  // The bytes past a short target are the record's room, written over by what comes next.
  const size_t taken =
      readableAfter && target.size() <= kShortTarget ? kShortTarget : target.size();
  std::memcpy(p, target.data(), taken);
  if (upperCase) UpperCaseInPlace(p, taken);
  size_ = static_cast<size_t>(p - bytes_.data()) + target.size();
  ++links_;
}

void TEntryRecord::Write(TBulkWriter& writer) {
  char* end = Room(2);
  end[0] = end[1] = '\0';
  size_ += 2;
  writer.WriteBulkData(std::string_view(bytes_.data(), size_));
  linksWritten_ += links_;
  Clear();
}

void TEntryRecord::Clear() {
  size_ = 0;
  previous_ = 0;
  links_ = 0;
}

}  // namespace ravo
