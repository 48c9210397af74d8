// ExportAscii and ImportAscii: the line format, the range walk out and the model calls in.
#include "output/AsciiExchange.h"

#include <array>
#include <string_view>

#include "output/ConversionText.h"
#include "output/FileReplace.h"
#include "output/TextLines.h"
#include "storage/FileFormat.h"
#include "storage/StorageErrors.h"
#include "thesaurus/LinkRefusal.h"
#include "thesaurus/TermWalk.h"

namespace ravo {
namespace {

constexpr size_t kBufferSize = 64 * 1024;
constexpr size_t kFieldLength = 256;  // one more than a short string holds: too long stays visible
constexpr size_t kNoteLength = 255;
// A line is read up to this many bytes: three full fields with room for the bytes dropped.
constexpr size_t kLineCut = 64 * 1024;
constexpr const char* kLongTerm = "a term is at most 241 bytes long";

// Collects the text of an export and hands it on in large pieces.
class TBufferedSink {
 public:
  explicit TBufferedSink(const TByteSink& sink) : sink_(sink) { buffer_.reserve(kBufferSize); }
  void Append(std::string_view bytes) {
    buffer_.append(bytes);
    if (buffer_.size() >= kBufferSize) Flush();
  }
  void Flush() {
    if (!buffer_.empty()) sink_(buffer_);
    buffer_.clear();
  }

 private:
  const TByteSink& sink_;
  std::string buffer_;
};

// The mnemonic of every linktype, looked up once rather than once per link.
std::array<std::string, 256> Mnemonics(const TThesaur& thesaurus) {
  std::array<std::string, 256> mnemonics;
  for (size_t linktype = 1; linktype < mnemonics.size(); ++linktype)
    mnemonics[linktype] = thesaurus.GetMnemonic(static_cast<int16_t>(linktype));
  return mnemonics;
}

// The three fields of a line: bytes below 32 dropped, a delimiter moving to the next field,
// the text after the third field dropped, each field cut at kFieldLength.
struct TAsciiFields {
  std::array<std::string, 3> Field;

  void Split(std::string_view line, char delimiter) {
    for (std::string& field : Field) field.clear();
    size_t k = 0;
    for (const char c : line) {
      if (c == delimiter) {
        if (++k == Field.size()) return;
      } else if (static_cast<unsigned char>(c) > 31 && Field[k].size() < kFieldLength) {
        Field[k].push_back(c);
      }
    }
  }
};

class TAsciiImporter {
 public:
  TAsciiImporter(TThesaur& thesaurus, char delimiter, const TAsciiImportHooks& hooks)
      : thesaurus_(thesaurus), delimiter_(delimiter), hooks_(hooks) {}

  // True while a line is being put into the thesaurus: an error then is the thesaurus's.
  bool Busy() const { return busy_; }

  void Line(std::string_view line) {
    busy_ = true;
    ++number_;
    fields_.Split(line, delimiter_);
    std::string& heading = fields_.Field[0];
    const std::string& mnemonic = fields_.Field[1];
    std::string& target = fields_.Field[2];
    UpperCaseInPlace(heading);
    if (heading.size() > idb::kMaxKeyLength) {
      Warn(kLongTerm);
    } else {
      thesaurus_.AddTerm(heading);
      if (!mnemonic.empty() && !target.empty()) Link(heading, mnemonic, target);
    }
    busy_ = false;
  }

 private:
  void Warn(const std::string& reason) const {
    if (hooks_.Warn) hooks_.Warn(number_, reason);
  }

  int16_t LinktypeOf(const std::string& mnemonic) {
    int16_t linktype = thesaurus_.LinktypeOfMnemonic(mnemonic);
    if (linktype != 0 || !hooks_.Ask) return linktype;
    linktype = hooks_.Ask(mnemonic);
    if (linktype < 1 || linktype > 255) return 0;
    thesaurus_.SetMnemonic(linktype, mnemonic);
    if (hooks_.Recorded) hooks_.Recorded(linktype);
    return linktype;
  }

  void Link(const std::string& heading, const std::string& mnemonic, std::string& target) {
    if (mnemonic.size() > kNoteLength) return Warn("a mnemonic is at most 255 bytes long");
    const int16_t linktype = LinktypeOf(mnemonic);
    if (linktype == 0) return Warn("no linktype for \"" + mnemonic + "\"");
    const bool reference = thesaurus_.Reciprocal(linktype) != 0;
    if (reference) UpperCaseInPlace(target);
    const bool compound = target.find('+') != std::string::npos;
    // A target that must become a key and cannot would leave the heading's half of the link.
    if (reference && !compound && target.size() > idb::kMaxKeyLength) return Warn(kLongTerm);
    if (target.size() > kNoteLength)
      return Warn(reference ? "a compound term is at most 255 bytes long"
                            : "a note is at most 255 bytes long");
    if (const std::string refusal = LinkTextsRefusal(heading, target); !refusal.empty())
      return Warn(refusal);
    thesaurus_.SetLink(linktype, heading, target);
    if (thesaurus_.LinkResult != 0) Warn(LinkResultRefusal(thesaurus_.LinkResult, linktype));
  }

  TThesaur& thesaurus_;
  const char delimiter_;
  const TAsciiImportHooks& hooks_;
  TAsciiFields fields_;
  int64_t number_ = 0;
  bool busy_ = false;
};

}  // namespace

bool ExportAscii(TThesaur& thesaurus, const TAsciiExportOptions& options, TPrompter& prompter) {
  const std::array<std::string, 256> mnemonics = Mnemonics(thesaurus);
  const std::string& delimiter = options.Delimiter;
  int64_t count = 0;
  // An error while the text is produced is a write error; before or after it, the file could not
  // be made at its place.
  bool producing = false;
  try {
    ReplaceFile(options.Path, [&](const TByteSink& sink) {
      producing = true;
      TBufferedSink out(sink);
      TStringPairList links;
      ForEachTerm(thesaurus, prompter, options.FirstTerm, options.LastTerm,
                  [&](const std::string& term) {
                    if (term.back() == thesaurus.KeywordSuffix) return;
                    links.clear();
                    thesaurus.ReadLinks(links);
                    for (const TStringPair& link : links) {
                      out.Append(term);
                      out.Append(delimiter);
                      out.Append(mnemonics[static_cast<uint8_t>(link.Pair.First)]);
                      out.Append(delimiter);
                      out.Append(link.Text);
                      out.Append("\r\n");
                    }
                    if (links.empty()) {
                      out.Append(term);
                      out.Append(delimiter);
                      out.Append(delimiter);
                      out.Append("\r\n");
                    }
                    ++count;
                  });
      out.Flush();
      producing = false;
    });
  } catch (const EInOutError& error) {
    prompter.Message(TMsgKind::Error, "",
                     producing ? std::string(error.what()) : "Could not open " + options.Path,
                     TMsgButtons::OK);
    return false;
  }
  prompter.Message(TMsgKind::Information, "",
                   std::to_string(count) + " terms and their links exported to " + options.Path,
                   TMsgButtons::OK);
  return true;
}

bool ImportAscii(TThesaur& thesaurus, const std::string& path, char delimiter, TPrompter& prompter,
                 const TAsciiImportHooks& hooks) {
  TTextLines lines(path, kLineCut);
  bool read = lines.Opened();
  if (read) {
    // The whole import is one unit: all of it reaches the file, or none.
    AsOneUnit(thesaurus, [&] {
      TAsciiImporter importer(thesaurus, delimiter, hooks);
      try {
        ReadWithProgress(lines, prompter, [&](std::string_view line) {
          importer.Line(line);
          return true;
        });
      } catch (const EInOutError&) {
        if (importer.Busy()) throw;
        read = false;
      }
    });
  }
  if (!read) {
    prompter.Message(TMsgKind::Error, "", "Error in reading from " + path, TMsgButtons::OK);
    return false;
  }
  prompter.Message(TMsgKind::Information, "", "Import complete from " + path, TMsgButtons::OK);
  return true;
}

}  // namespace ravo
