// Printing the thesaurus onto a TPrintSurface: the display's entries laid out on pages.
#include "output/Printing.h"

#include <string>
#include <utility>
#include <vector>

#include "output/Display.h"
#include "thesaurus/TermWalk.h"

namespace ravo {
namespace {

// Lays the terms of the print range out on a surface, with a header on each page. PrintThesaurus
// computes the margins and walks the terms; each one becomes a level 1 entry that calls itself for
// linked terms, one level deeper each time. Pen, font and margins are shared by all levels, so a
// nested entry moves the pen on for its caller. The thesaurus's position is shared too and is put
// back after the links.
struct TPen {
  int X = 0;
  int Y = 0;
};

// One print run: the pen, the font and the margins carried from step to step.
class TPrintRun {
 public:
  TPrintRun(TThesaur& thesaurus, TPrintSurface& surface, TPrintMargins margins, std::string header)
      : thesaurus_(thesaurus), surface_(surface), margins_(margins), header_(std::move(header)) {}

  void PrintPageHeader();
  void PrintTermEntry(int level);

 private:
  // Keeps font_ equal to the surface's font, which lets a page header restore it and later steps
  // reuse its size.
  void SetFont(int points, bool bold, bool italic) {
    font_ = {points, bold, italic};
    surface_.SetFont(font_);
  }
  // The unit of indentation, in the current font.
  int W() { return surface_.TextWidth("_"); }
  int LineHeight() { return surface_.TextHeight("|"); }
  // Starts a new page with its header when `height` from the pen would reach the bottom margin,
  // unless nothing is on this page below its header yet: a new one would not hold it either.
  void BreakPageFor(int height) {
    // Text that would exactly reach Bottom also moves: with Bottom 920, a pen at 900 and a height
    // of 20 start a new page.
    if (pen_.Y + height < margins_.Bottom || pen_.Y == pageTop_) return;
    surface_.NewPage();
    PrintPageHeader();
  }
  std::string EntryText(const TStringPairList& links, const std::string& heading) const;

  TThesaur& thesaurus_;
  TPrintSurface& surface_;
  const TPrintMargins margins_;
  const std::string header_;
  TPrintFont font_;
  TPen pen_;
  int pageTop_ = 0;  // the pen's height below the header of the current page
};

// Runs in the middle of an entry when a page breaks, so the entry's font is put back; the gap
// below the header is measured before that, in the header's own font.
void TPrintRun::PrintPageHeader() {
  const TPrintFont remembered = font_;
  SetFont(10, false, false);
  surface_.DrawText(margins_.Left, margins_.Top, header_);
  pen_ = {margins_.Left, margins_.Top + 2 * LineHeight()};
  pageTop_ = pen_.Y;
  font_ = remembered;
  surface_.SetFont(font_);
}

std::string TPrintRun::EntryText(const TStringPairList& links, const std::string& heading) const {
  const std::vector<std::string_view> substitutes = RtfSubstitutes(thesaurus_, links);
  if (substitutes.empty()) return std::string(ShownHeading(heading));
  std::string text;
  for (const std::string_view substitute : substitutes) text += substitute;
  return text;
}

void TPrintRun::PrintTermEntry(int level) {
  TStringPairList links;
  thesaurus_.ReadLinks(links);
  // Exclusion applies only to a term's own entry; as a link target it still prints.
  if (level == 1 && HasExcluderLink(thesaurus_, links)) return;
  const std::string heading = thesaurus_.GetKey();

  if (level == 1)
    SetFont(12, true, false);
  else
    SetFont(level <= 7 ? 13 - level : 6, false, false);
  const int left = level == 1 ? margins_.Left : 7 * level * W() + margins_.Left;
  const std::string text = EntryText(links, heading);
  const int height = surface_.WrappedHeight(left, margins_.Right, text);
  BreakPageFor(height);
  surface_.DrawWrapped(left, pen_.Y, margins_.Right, text);
  pen_ = {0, pen_.Y + height};
  SetFont(font_.Points, false, false);
  // Past the depth limit only the heading or its substitutes appear. This also ends the recursion
  // when terms refer to each other.
  if (thesaurus_.Levels < level) return;

  int16_t previous = 0;
  bool moved = false;
  for (const TStringPair& link : links) {
    const int16_t linktype = link.Pair.First;
    int32_t index = 0;
    if (!thesaurus_.Followed.Find(linktype, index)) continue;
    // Set again for each link because a nested entry leaves its smaller font behind. The size
    // equals that of an entry one level down, so notes and nested entries share a left edge.
    SetFont(level <= 6 ? 12 - level : 6, false, false);
    const int w = W();
    const int rowLeft = (6 * level + 6) * w + margins_.Left;
    BreakPageFor(LineHeight());
    if (linktype != previous) {
      SetFont(font_.Points, false, true);
      const std::string mnemonic = thesaurus_.GetMnemonic(linktype);
      pen_.X = rowLeft - 5 * w;
      surface_.DrawText(pen_.X, pen_.Y, mnemonic);
      pen_.X += surface_.TextWidth(mnemonic);
      // A mnemonic wider than five units gets a line to itself, and the target starts below it.
      if (pen_.X > rowLeft) pen_.Y += LineHeight();
      SetFont(font_.Points, false, false);
    }
    previous = linktype;
    moved = true;
    if (IsLiveTarget(thesaurus_, link.Text)) {
      // The nested entry reads the term the thesaurus is positioned on, so nothing may move it
      // between the test and this call.
      PrintTermEntry(level + 1);
    } else {
      const int noteLeft = (7 * level + 7) * w + margins_.Left;
      const int noteHeight = surface_.WrappedHeight(noteLeft, margins_.Right, link.Text);
      BreakPageFor(noteHeight);
      surface_.DrawWrapped(noteLeft, pen_.Y, margins_.Right, link.Text);
      pen_ = {margins_.Left, pen_.Y + noteHeight};
    }
  }
  // The walk over the terms continues from this heading, not from the last target visited.
  if (moved) thesaurus_.FindKey(heading);
}

}  // namespace

TPrintMargins PrintMargins(const TPrintOptions& options, int pageWidth, int pageHeight) {
  // On a page 1000 wide, margins of 15 and 10 per cent give Left 151 and Right 900.
  return {options.LeftMargin * pageWidth / 100 + 1, options.TopMargin * pageHeight / 100 + 1,
          pageWidth - options.RightMargin * pageWidth / 100,
          pageHeight - options.BottomMargin * pageHeight / 100};
}

void PrintThesaurus(TThesaur& thesaurus, const TPrintOptions& options, TPrompter& prompter,
                    TPrintSurface& surface, const std::string& date, const std::string& time) {
  surface.BeginDocument();
  const TPrintMargins margins = PrintMargins(options, surface.PageWidth(), surface.PageHeight());
  if (margins.HasRoom()) {
    TPrintRun run(thesaurus, surface, margins,
                  options.Name + " " + thesaurus.FormatName + " " + date + " " + time);
    // Must precede the first entry, as it gives the pen its starting position.
    run.PrintPageHeader();
    ForEachTerm(thesaurus, prompter, options.From, options.To,
                [&run](const std::string&) { run.PrintTermEntry(1); });
  }
  surface.EndDocument();
}

}  // namespace ravo
