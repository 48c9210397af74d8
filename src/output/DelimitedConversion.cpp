// ConvertDelimitedFile: one link a line, headings in ascending order.
#include "output/DelimitedConversion.h"

#include <cstdint>
#include <limits>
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
        tags_(std::move(tags)),
        counter_(tags_.HighestLinktype()) {}

  void Line(std::string_view line) {
    const size_t p1 = line.find(delimiter_);
    if (p1 == std::string_view::npos) return;
    const size_t p2 = line.find(delimiter_, p1 + 1);
    // Cut to the key limit at once (the field's own limit is longer).
    const std::string_view field = Cut(line.substr(0, p1), idb::kMaxKeyLength);
    // Most lines repeat the heading of the line before: it was taken then.
    if (field.empty() || field != lastField_) {
      std::string& heading = heading_;
      heading.assign(field);
      UpperCaseInPlace(heading);
      // An empty heading, or one below the first printable byte, would link nothing or stand
      // among the settings keys.
      if (heading < last_ || heading.empty() || static_cast<unsigned char>(heading[0]) < 32) {
        ++result_.Discarded;
        lastField_.clear();
        return;
      }
      lastField_.assign(field);
    }
    const std::string& heading = heading_;
    if (p2 == std::string_view::npos) return;
    const std::string_view mnemonic = Cut(line.substr(p1 + 1, p2 - p1 - 1), kFieldCut);
    const std::string_view target = Cut(line.substr(p2 + 1), kFieldCut);

    int16_t linktype = 0;
    // HEADING!! lists a heading alone; it names no linktype.
    if (!mnemonic.empty()) {
      // Runs of lines name one mnemonic: it is looked up once a run.
      if (mnemonic != lastMnemonic_) {
        const TStringPair* tag = tags_.Find(mnemonic);
        if (!tag) {
          if (counter_ < std::numeric_limits<int16_t>::max()) ++counter_;
          tag = &tags_.FindOrAdd(mnemonic, counter_);
        }
        lastMnemonic_.assign(mnemonic);
        lastTag_ = tag->Pair;
      }
      linktype = lastTag_.First;
    }
    if (heading != last_) {
      if (!last_.empty()) record_.Write(writer_);
      writer_.BulkKey = heading;
      writer_.AddBulkKey();
      ++result_.Keys;
      report_.ReplaceText(std::to_string(result_.Keys) + " " + heading);
      last_ = heading;
    }
    if (target.empty() || linktype == 0) return;
    record_.AddLink(linktype, target, lastTag_.Second != 0);
  }

  void End() {
    if (!last_.empty()) record_.Write(writer_);
    result_.Links = record_.LinksWritten();
  }

  const TTagTable& Tags() const { return tags_; }

 private:
  TBulkWriter& writer_;
  TConversionReport& report_;
  TConversionResult& result_;
  char delimiter_;
  TTagTable tags_;
  int16_t counter_;
  TEntryRecord record_;
  std::string last_;
  // The fields of the current line, kept so that each line reuses their buffers.
  std::string heading_;
  std::string lastField_;  // the heading field as the last accepted line gave it
  std::string lastMnemonic_;
  TNumPair lastTag_;  // the linktype and reciprocal of lastMnemonic_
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
  const TConversionSteps steps{[&](std::string_view line) {
                                 converter.Line(line);
                                 return true;
                               },
                               [&] {
                                 converter.End();
                                 return converter.Tags().Linktypes();
                               }};
  RunConversionPass(lines, target, writer, steps, settingsPath, kErrorsFound, result, prompter,
                    report, wordLists);
  return result;
}

}  // namespace ravo
