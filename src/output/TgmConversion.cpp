// ConvertTgmFile: entries of a heading and tagged references, separated by three blank lines.
#include "output/TgmConversion.h"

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
// The tag of a tag not in the initial table: numbered on from the highest one there.
constexpr int16_t kFirstNewTag = 7;

std::string Folded(std::string_view text) {
  std::string folded = TrimControls(text);
  FoldToAscii(folded);
  return folded;
}

class TTgmConverter {
 public:
  TTgmConverter(TBulkWriter& writer, TConversionResult& result)
      : writer_(writer), result_(result) {}

  // True when the line was a heading taken as a key (the progress moves with those).
  bool Line(std::string_view line) {
    if (IsBlankLine(line)) {
      if (++blanks_ >= 3) EndEntry();
      return false;
    }
    bool taken = false;
    if (expectingHeading_)
      taken = Heading(line);
    else if (!SpaceAt(line, 9) || !SpaceAt(line, 10))
      pending_ = std::string(Cut(pending_, kLineCut)) + " " + std::string(line);
    else {
      FlushReference();
      const std::string tag = TrimControls(Cut(line, 8));
      if (!tag.empty()) tag_ = tag;
      pending_ = line.size() > 10 ? std::string(Cut(line.substr(10), kLineCut)) : std::string();
    }
    expectingHeading_ = false;
    blanks_ = 0;
    return taken;
  }

  void End() {
    FlushReference();
    if (!heading_.empty()) record_.Write(writer_);
    result_.Links = record_.LinksWritten();
  }

  const TTagTable& Tags() const { return tags_; }

 private:
  bool Heading(std::string_view line) {
    std::string heading = UpperCase(Cut(line, kLineCut));
    // A reference line where a heading belongs.
    if (SpaceAt(line, 6) && SpaceAt(line, 7) && SpaceAt(line, 8) && SpaceAt(line, 9) &&
        SpaceAt(line, 10))
      heading.clear();
    heading = Folded(heading);
    if (heading.size() > idb::kMaxKeyLength) heading.resize(idb::kMaxKeyLength);
    if (heading > last_) {
      last_ = heading;
      writer_.BulkKey = heading;
      writer_.AddBulkKey();
      ++result_.Keys;
      heading_ = heading;
      return true;
    }
    heading_.clear();
    ++result_.Discarded;
    return false;
  }

  void EndEntry() {
    FlushReference();
    if (!heading_.empty())
      record_.Write(writer_);
    else
      record_.Clear();
    heading_.clear();
    pending_.clear();
    // Untagged lines after a separator are notes, as they are in the first entry.
    tag_.clear();
    expectingHeading_ = true;
  }

  void FlushReference() {
    std::string text = Folded(pending_);
    pending_.clear();
    if (text.size() > kTextCut) text.resize(kTextCut);
    const int16_t next =
        std::max<int16_t>(kFirstNewTag, static_cast<int16_t>(tags_.HighestLinktype() + 1));
    const int16_t linktype = tags_.FindOrAdd(tag_, next).Pair.First;
    if (linktype >= 2 && linktype <= 6) text = UpperCase(text);
    if (text.empty() || heading_.empty()) return;
    record_.AddLink(linktype, text);
  }

  TBulkWriter& writer_;
  TConversionResult& result_;
  TTagTable tags_ = InitialTgmTags();
  TEntryRecord record_;
  std::string last_;
  std::string heading_;
  std::string pending_;
  std::string tag_;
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
  const TConversionSteps steps{[&](std::string_view line) { return converter.Line(line); },
                               [&] {
                                 converter.End();
                                 return converter.Tags().Linktypes();
                               }};
  RunConversionPass(lines, target, writer, steps, "", kErrorsFound, result, prompter, report,
                    wordLists);
  return result;
}

}  // namespace ravo
