// TRichDocument: text in paragraphs, in runs styled normal, bold or underlined, with tab stops.
#include "output/RichDocument.h"

#include <algorithm>

namespace ravo {
namespace {
// Keeps all text in one string, with styles and tab stops as marks that hold offsets into it.
// Append writes every line break as CR LF and moves paragraphStart_, where SetTabStops places its
// marks; ForEachParagraph walks the text and both mark lists together to rebuild paragraphs and
// runs.
const std::vector<int> kNoTabStops;
constexpr std::string_view kBreak = "\r\n";
}  // namespace

void TRichDocument::Clear() {
  text_.clear();
  styles_.clear();
  tabs_.clear();
  paragraphStart_ = 0;
  style_ = TRunStyle::Normal;
}

void TRichDocument::SetTabStops(std::vector<int> points) {
  // A mark already made for this paragraph is replaced. With stops {36} from offset 0, setting
  // {72} and then {36} at offset 10 removes the mark at 10 and adds none.
  if (!tabs_.empty() && tabs_.back().Start == paragraphStart_) tabs_.pop_back();
  if (points != (tabs_.empty() ? kNoTabStops : tabs_.back().Points))
    tabs_.push_back({paragraphStart_, std::move(points)});
}

void TRichDocument::AppendLine(std::string_view line) {
  if (line.empty()) return;
  if (styles_.empty() || styles_.back().Style != style_) styles_.push_back({text_.size(), style_});
  text_.append(line);
}

void TRichDocument::Append(std::string_view text) {
  while (!text.empty()) {
    const size_t end = std::min(text.find_first_of("\r\n"), text.size());
    AppendLine(text.substr(0, end));
    if (end == text.size()) return;
    const size_t breakLength = text.substr(end, 2) == kBreak ? 2 : 1;
    text_.append(kBreak);
    paragraphStart_ = text_.size();
    text.remove_prefix(end + breakLength);
  }
}

void TRichDocument::ForEachParagraph(const std::function<void(const TParagraph&)>& visit) const {
  const std::string_view all = text_;
  std::vector<TRun> runs;
  // Marks ascend like the paragraphs, so both indexes only move forward.
  size_t style = 0;
  size_t tab = 0;
  for (size_t start = 0;;) {
    const size_t found = all.find(kBreak, start);
    const size_t end = found == std::string_view::npos ? all.size() : found;
    while (tab + 1 < tabs_.size() && tabs_[tab + 1].Start <= start) ++tab;
    const bool tabbed = !tabs_.empty() && tabs_[tab].Start <= start;
    runs.clear();
    for (size_t at = start; at < end;) {
      while (style + 1 < styles_.size() && styles_[style + 1].Start <= at) ++style;
      // A style mark can span paragraphs: bold "ab", a break and bold "cd" share one mark but give
      // two runs.
      const size_t next =
          style + 1 < styles_.size() ? std::min(end, styles_[style + 1].Start) : end;
      runs.push_back({all.substr(at, next - at), styles_[style].Style});
      at = next;
    }
    visit({tabbed ? tabs_[tab].Points : kNoTabStops, runs});
    if (found == std::string_view::npos) return;
    start = end + kBreak.size();
  }
}

}  // namespace ravo
