// ConvertTgmFile: entries of a heading and tagged references, separated by three blank lines.
#include "output/TgmConversion.h"

#include <algorithm>
#include <cstring>

#include "output/ConversionPass.h"
#include "output/ConversionText.h"
#include "output/EntryRecord.h"
#include "output/NewThesaurusFile.h"
#include "output/TagTable.h"
#include "output/TextLines.h"
#include "storage/FileFormat.h"
#include "storage/StorageErrors.h"
#include "thesaurus/FoldToAscii.h"

namespace ravo {
namespace {

constexpr const char* kErrorsFound =
    "One or more errors were detected in the input file. Headings not in the "
    "correct order and references without headings will have been discarded.";

constexpr size_t kLineCut = 252;
constexpr size_t kTextCut = 255;

// The reference being read, with TEntryRecord::kShortTarget bytes of room after it: a short text
// of a line is copied in as a whole block, and handed on the same way.
class TPendingText {
 public:
  std::string_view Text() const { return {buffer_.data(), length_}; }
  char* Data() { return buffer_.data(); }
  // REQUIRES: `text` lies in a line of TTextLines.
  void Assign(std::string_view text) {
    Reserve(text.size());
    std::memcpy(buffer_.data(), text.data(),
                text.size() <= kRoom ? kRoom : text.size());  // a line can be read on
    length_ = text.size();
  }
  void Append(char c, std::string_view text) {
    Reserve(length_ + 1 + text.size());
    buffer_[length_] = c;
    std::memcpy(buffer_.data() + length_ + 1, text.data(), text.size());
    length_ += 1 + text.size();
  }
  void CutTo(size_t length) { length_ = std::min(length_, length); }
  void Clear() { length_ = 0; }

 private:
  static constexpr size_t kRoom = TEntryRecord::kShortTarget;
  static_assert(kRoom <= TTextLines::kReadableAfter);

  void Reserve(size_t length) {
    if (buffer_.size() < length + kRoom) buffer_.resize(2 * (length + kRoom));
  }

  std::string buffer_ = std::string(512, '\0');
  size_t length_ = 0;
};

class TTgmConverter {
 public:
  TTgmConverter(TBulkWriter& writer, TConversionResult& result)
      : writer_(writer), result_(result), untagged_(tags_.Take("").First), linktype_(untagged_) {}

  // True when the line was a heading taken as a key (the progress moves with those).
  bool Line(std::string_view line) {
    if (IsBlankLine(line)) {
      if (++blanks_ >= 3) EndEntry();
      return false;
    }
    bool taken = false;
    if (expectingHeading_)
      taken = Heading(line);
    else if (!SpaceAt(line, 9) || !SpaceAt(line, 10)) {
      pending_.CutTo(kLineCut);
      pending_.Append(' ', line);
    } else {
      FlushReference();
      const std::string_view tag = TrimmedFirstEight(line);
      // A new tag is numbered here, as its first reference is read.
      if (!tag.empty()) linktype_ = tagMemo_.Take(tags_, tag).First;
      pending_.Assign(Cut(line.substr(10), kLineCut));  // the line holds column 10
    }
    expectingHeading_ = false;
    blanks_ = 0;
    return taken;
  }

  void End() {
    FlushReference();
    if (keyed_) record_.Write(writer_);
    result_.Links = record_.LinksWritten();
  }

  const TTagTable& Tags() const { return tags_; }

 private:
  bool Heading(std::string_view line) {
    std::string& heading = heading_;  // the previous key afterwards: a buffer kept for its room
    // A reference line where a heading belongs.
    if (SpaceAt(line, 6) && SpaceAt(line, 7) && SpaceAt(line, 8) && SpaceAt(line, 9) &&
        SpaceAt(line, 10))
      heading.clear();
    else {
      heading.assign(TrimmedControls(Cut(line, kLineCut)));
      FoldTypedTerm(heading);
    }
    if (heading.size() > idb::kMaxKeyLength) heading.resize(idb::kMaxKeyLength);
    // BulkKey holds the last key added; the heading takes its place.
    keyed_ = heading > writer_.BulkKey;
    if (keyed_) {
      writer_.BulkKey.swap(heading);
      writer_.AddBulkKey();
      ++result_.Keys;
      return true;
    }
    ++result_.Discarded;
    return false;
  }

  void EndEntry() {
    FlushReference();
    if (keyed_)
      record_.Write(writer_);
    else
      record_.Clear();
    keyed_ = false;
    pending_.Clear();
    // Untagged lines after a separator are notes, as they are in the first entry.
    linktype_ = untagged_;
    expectingHeading_ = true;
  }

  void FlushReference() {
    // FoldToAscii(TrimControls(reference)), folded where it stands; those linktypes point at
    // terms, made capitals too.
    const std::string_view text = Cut(TrimmedControls(pending_.Text()), kTextCut);
    if (!text.empty() && keyed_) {
      char* const at = pending_.Data() + (text.data() - pending_.Data());
      if (linktype_ >= 2 && linktype_ <= 6)
        FoldTypedTerm(at, text.size());
      else
        FoldToAscii(at, text.size());
      record_.AddLink(linktype_, text, false, true);
    }
    pending_.Clear();
  }

  TBulkWriter& writer_;
  TConversionResult& result_;
  TTagTable tags_ = InitialTgmTags();
  TEntryRecord record_;
  std::string heading_;
  bool keyed_ = false;  // the entry's heading became a key: its references are kept
  TPendingText pending_;
  TTagMemo tagMemo_;
  int16_t untagged_;  // the linktype of the empty tag
  int16_t linktype_;  // the current tag's linktype
  int blanks_ = 0;
  bool expectingHeading_ = true;
};

}  // namespace

TConversionResult ConvertTgmFile(const std::string& inputPath, TPrompter& prompter,
                                 TConversionReport& report, const TAncillaryLists& wordLists) {
  TConversionResult result;
  TTextLines lines(inputPath);
  if (!lines.Opened()) {
    prompter.Message(TMsgKind::Error, "", "Could not open file " + inputPath, TMsgButtons::OK);
    return result;
  }
  TNewThesaurusFile target(inputPath);
  result.NewPath = target.Path();
  TBulkWriter writer;
  if (!target.Create(writer, prompter, false)) return result;

  TTgmConverter converter(writer, result);
  const TConversionSteps steps{[&] {
                                 ReadWithProgress(lines, prompter, [&](std::string_view line) {
                                   return converter.Line(line);
                                 });
                               },
                               [&] {
                                 converter.End();
                                 return converter.Tags().Linktypes();
                               }};
  RunConversionPass(target, writer, steps, "", kErrorsFound, result, prompter, report, wordLists);
  return result;
}

}  // namespace ravo
