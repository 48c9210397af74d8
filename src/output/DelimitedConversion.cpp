// ConvertDelimitedFile: one link a line, headings in ascending order.
#include "output/DelimitedConversion.h"

#include <charconv>
#include <cstdint>
#include <memory>

#include "output/ConversionPass.h"
#include "output/ConversionText.h"
#include "output/EntryRecord.h"
#include "output/NewThesaurusFile.h"
#include "output/TagTable.h"
#include "output/TextLines.h"
#include "storage/FileFormat.h"
#include "storage/StorageErrors.h"
#include "thesaurus/Thesaurus.h"

namespace ravo {
namespace {

constexpr const char* kErrorsFound =
    "One or more errors were detected in the input file. Check whether all the "
    "lines were in order.";

constexpr size_t kFieldCut = 242;

class TDelimitedConverter {
 public:
  TDelimitedConverter(TBulkWriter& writer, TConversionReport& report, TConversionResult& result,
                      char delimiter, TTagTable tags)
      : writer_(writer),
        report_(report),
        result_(result),
        delimiter_(delimiter),
        tags_(std::move(tags)) {}

  void Line(std::string_view line) {
    size_t p1 = lastField_.size();
    // Most lines begin with the heading field of the line before, which holds no delimiter:
    // it was taken then.
    if (p1 == 0 || line.size() <= p1 || line[p1] != delimiter_ || !line.starts_with(lastField_)) {
      p1 = line.find(delimiter_);
      if (p1 == std::string_view::npos) return;
      // Cut to the key limit at once (the field's own limit is longer).
      const std::string_view field = Cut(line.substr(0, p1), idb::kMaxKeyLength);
      if ((field.empty() || field != lastField_) && !TakeHeading(field)) return;
    }
    // The mnemonic is a few bytes: sixteen are looked at together (a line can be read on past its
    // end), a longer one byte by byte.
    const uint32_t found = ByteMask16(line.data() + p1 + 1, delimiter_);
    size_t p2 = found != 0 ? p1 + 1 + static_cast<size_t>(__builtin_ctz(found)) : p1 + 17;
    while (p2 < line.size() && line[p2] != delimiter_) ++p2;
    if (p2 >= line.size()) return;
    const std::string_view mnemonic = Cut(line.substr(p1 + 1, p2 - p1 - 1), kFieldCut);
    const std::string_view target = Cut(line.substr(p2 + 1), kFieldCut);
    // HEADING!! lists a heading alone; it names no linktype.
    const TNumPair tag = mnemonic.empty() ? TNumPair{} : tagMemo_.Take(tags_, mnemonic);
    if (keyPending_) AddKey();
    if (target.empty() || tag.First == 0) return;
    record_.AddLink(tag.First, target, tag.Second != 0, true);
  }

  void End() {
    if (!writer_.BulkKey.empty()) record_.Write(writer_);
    result_.Links = record_.LinksWritten();
  }

  const TTagTable& Tags() const { return tags_; }

 private:
  // The heading of `field`; false, counted as discarded, when it sorts before the last key, is
  // empty, or begins below the first printable byte (it would link nothing, or stand among the
  // settings keys).
  bool TakeHeading(std::string_view field) {
    heading_.assign(field);
    UpperCaseInPlace(heading_);
    if (heading_ < writer_.BulkKey || heading_.empty() ||
        static_cast<unsigned char>(heading_[0]) < 32) {
      ++result_.Discarded;
      lastField_.clear();
      return false;
    }
    lastField_.assign(field);
    keyPending_ = heading_ != writer_.BulkKey;
    return true;
  }

  // The heading becomes the next key, after the record of the one before. BulkKey holds the
  // last key added; the heading takes its place (heading_ is not read again before the next
  // heading is taken).
  void AddKey() {
    if (!writer_.BulkKey.empty()) record_.Write(writer_);
    ++result_.Keys;
    char number[16];
    const auto end = std::to_chars(number, number + sizeof number, result_.Keys).ptr;
    reportText_.assign(number, end).append(" ").append(heading_);
    report_.ReplaceText(reportText_);
    writer_.BulkKey.swap(heading_);
    writer_.AddBulkKey();
    keyPending_ = false;
  }

  TBulkWriter& writer_;
  TConversionReport& report_;
  TConversionResult& result_;
  char delimiter_;
  TTagTable tags_;
  TTagMemo tagMemo_;
  TEntryRecord record_;
  std::string heading_;      // the heading of the last line taken
  bool keyPending_ = false;  // heading_ is not yet a key: no line of it had a second delimiter
  std::string lastField_;    // the heading field as the last line taken gave it
  std::string reportText_;
};

}  // namespace

bool ReadSettingsLinktypes(const std::string& settingsPath, TPrompter& prompter,
                           const TAncillaryLists& wordLists, TStringPairList& linktypes) {
  try {
    TThesaur settings(ThesaurusBaseName(settingsPath), prompter, wordLists, TIDBAccess::ReadOnly);
    linktypes = settings.Linktypes;
    return true;
  } catch (const std::runtime_error&) {
    prompter.Message(TMsgKind::Error, "", "Cannot open file " + settingsPath, TMsgButtons::OK);
    return false;
  }
}

bool ConfirmSettingsReplaced(const std::string& settingsPath, const TNewThesaurusFile& target,
                             TPrompter& prompter, bool& replaced) {
  replaced = !settingsPath.empty() && IsSameFile(settingsPath, target.Path());
  return !replaced ||
         prompter.Message(TMsgKind::Confirmation, "",
                          "You asked for settings to be loaded from the *.the file that will be "
                          "created. As a result, most existing settings will be lost. Proceed "
                          "anyway?",
                          TMsgButtons::YesNo) == TMsgAnswer::Yes;
}

char FieldDelimiterFromAnswer(const std::string& answer) {
  return answer.empty() ? '\t' : answer[0];
}

char AskFieldDelimiter(TPrompter& prompter) {
  return FieldDelimiterFromAnswer(
      prompter.InputBox("Field delimiter", "Enter a single character, or nothing for Tab.", "!"));
}

TConversionResult ConvertDelimitedFile(const std::string& inputPath, char delimiter,
                                       const std::string& settingsPath, TPrompter& prompter,
                                       TConversionReport& report,
                                       const TAncillaryLists& wordLists) {
  TConversionResult result;
  TStringPairList settings;
  if (!settingsPath.empty() && !ReadSettingsLinktypes(settingsPath, prompter, wordLists, settings))
    return result;
  TTagTable tags(settings);
  TNewThesaurusFile target(inputPath);
  result.NewPath = target.Path();
  bool settingsReplaced = false;
  if (!ConfirmSettingsReplaced(settingsPath, target, prompter, settingsReplaced)) return result;

  TTextLines lines(inputPath);
  if (!lines.Opened()) {
    prompter.Message(TMsgKind::Error, "", "Cannot open file " + inputPath, TMsgButtons::OK);
    return result;
  }
  TBulkWriter writer;
  if (!target.Create(writer, prompter, settingsReplaced)) return result;

  TDelimitedConverter converter(writer, report, result, delimiter, std::move(tags));
  const TConversionSteps steps{[&] {
                                 ReadWithProgress(lines, prompter, [&](std::string_view line) {
                                   converter.Line(line);
                                   return true;
                                 });
                               },
                               [&] {
                                 converter.End();
                                 return converter.Tags().Linktypes();
                               }};
  RunConversionPass(target, writer, steps, settingsPath, kErrorsFound, result, prompter, report,
                    wordLists);
  return result;
}

}  // namespace ravo
