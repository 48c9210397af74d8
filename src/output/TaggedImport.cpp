// ImportTaggedText: entries of tagged references, single or double spaced, at any column.
#include "output/TaggedImport.h"

#include "output/ConversionText.h"
#include "output/TextLines.h"

namespace ravo {
namespace {

// Reads entries one line at a time: the first non-blank line of an entry is its heading, and each
// later one starts or continues a reference. A reference waits in pending_ until the next one, the
// entry's end or End shows that it is complete; FlushReference then resolves its tag and links it
// from heading_.
constexpr size_t kLineCut = 255;

std::string Folded(std::string text) {
  FoldToAscii(text);
  return text;
}

class TTaggedImporter {
 public:
  TTaggedImporter(TThesaur& thesaurus, const TTaggedTextOptions& options, const TLinktypeAsker& ask,
                  const std::function<void(int16_t)>& recorded)
      : thesaurus_(thesaurus),
        column_(static_cast<size_t>(options.Column)),
        doubleSpaced_(options.DoubleSpaced),
        ask_(ask),
        recorded_(recorded) {}

  // True for a heading line (the progress moves with those).
  bool Line(std::string_view line) {
    if (IsBlankLine(line)) {
      ++blanks_;
      if (!doubleSpaced_ || blanks_ >= 3) EndEntry();
      return false;
    }
    const bool heading = expectingHeading_;
    if (heading) {
      heading_ = Folded(TrimControls(UpperCase(line)));
      // A heading the index refuses (over-long) is no term, so nothing links from it.
      if (!thesaurus_.AddKey(heading_)) heading_.clear();
    } else if (!SpaceAt(line, column_ - 1) || !SpaceAt(line, column_)) {
      // Cutting before appending keeps the text within 255 + 1 + 255 = 511 bytes however many
      // lines continue it; FlushReference makes the final cut.
      pending_ = std::string(Cut(pending_, kLineCut)) + " " + std::string(line);
    } else {
      FlushReference();
      const std::string tag = TrimControls(Cut(line, column_ - 2));
      // An empty tag column keeps the tag of the reference above.
      if (!tag.empty()) tag_ = tag;
      pending_ = line.size() > column_ ? std::string(line.substr(column_)) : std::string();
    }
    // Cleared after a refused heading too, so that the entry's other lines are still read as
    // references, which FlushReference then drops.
    expectingHeading_ = false;
    blanks_ = 0;
    return heading;
  }

  void End() { FlushReference(); }

 private:
  void EndEntry() {
    FlushReference();
    heading_.clear();
    pending_.clear();
    // Untagged references of the next entry must not inherit this entry's last tag.
    tag_ = " ";
    expectingHeading_ = true;
  }

  void FlushReference() {
    std::string text = Folded(TrimControls(pending_));
    pending_.clear();
    // Returning before the lookup means that no one is asked about the tag of a dropped reference.
    if (heading_.empty() || text.empty()) return;
    if (text.size() > kLineCut) text.resize(kLineCut);
    int16_t linktype = thesaurus_.LinktypeOfMnemonic(tag_);
    if (linktype == 0) {
      // An answer of 0 records nothing, so the next reference with this tag asks again.
      linktype = ask_(tag_);
      if (linktype != 0) {
        thesaurus_.SetMnemonic(linktype, tag_);
        if (recorded_) recorded_(linktype);
      }
    }
    if (linktype == 0) return;
    // A linktype with a reciprocal points at a term, which takes capitals as headings do; a note
    // keeps its case.
    if (thesaurus_.Reciprocal(linktype) != 0) text = Folded(UpperCase(text));
    thesaurus_.SetLink(linktype, heading_, text);
  }

  TThesaur& thesaurus_;
  size_t column_;
  bool doubleSpaced_;
  const TLinktypeAsker& ask_;
  const std::function<void(int16_t)>& recorded_;
  std::string heading_;
  std::string pending_;
  std::string tag_ = " ";
  int blanks_ = 0;
  bool expectingHeading_ = true;
};

}  // namespace

bool ImportTaggedText(TThesaur& thesaurus, const TTaggedTextOptions& options, TPrompter& prompter,
                      const TLinktypeAsker& ask, const std::function<void(int16_t)>& recorded) {
  TTextLines lines(options.Path, kLineCut);
  if (!lines.Opened()) {
    prompter.Message(TMsgKind::Error, "", "Could not open file " + options.Path, TMsgButtons::OK);
    return false;
  }
  // The whole import is one unit: all of it reaches the file, or none.
  AsOneUnit(thesaurus, [&] {
    TTaggedImporter importer(thesaurus, options, ask, recorded);
    ReadWithProgress(lines, prompter, [&](std::string_view line) { return importer.Line(line); });
    // The last reference is still pending when the lines run out.
    importer.End();
  });
  return true;
}

}  // namespace ravo
