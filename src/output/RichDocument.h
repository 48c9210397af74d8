// TRichDocument: text in paragraphs, in runs styled normal, bold or underlined, with tab stops.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ravo {

enum class TRunStyle { Normal, Bold, Underline };

// A piece of one paragraph in one style; never empty and never holding a line break.
struct TRun {
  std::string_view Text;
  TRunStyle Style;
  bool operator==(const TRun&) const = default;
};

// One paragraph as ForEachParagraph shows it; valid during the call only.
struct TParagraph {
  const std::vector<int>& TabStops;  // in points, ascending
  const std::vector<TRun>& Runs;     // none for an empty paragraph
};

// Built by appending text in the current style, as a rich-text control is; the display, the
// summary and an edited preview read back all become one, and the writers read it. Its form is
// canonical (a style is recorded only where it has text, tab stops only where they change), so
// two documents that show the same are equal.
class TRichDocument {
 public:
  // Empties the document; the style becomes normal and the tab stops none.
  void Clear();
  // Tab stops, in points, of the paragraph being appended and those after it.
  void SetTabStops(std::vector<int> points);
  void SetStyle(TRunStyle style) { style_ = style; }
  // Appends `text` in the current style. CR LF, a lone CR and a lone LF each end a paragraph.
  void Append(std::string_view text);

  // The whole text, its paragraphs separated by CR LF: the plain text of the document.
  const std::string& Text() const { return text_; }
  // Calls `visit` for every paragraph in order (at least one, the last after the final break).
  void ForEachParagraph(const std::function<void(const TParagraph&)>& visit) const;

  // The style of the text from Start to the next mark; only where text begins.
  struct TStyleMark {
    size_t Start;
    TRunStyle Style;
    bool operator==(const TStyleMark&) const = default;
  };
  // The tab stops of the paragraphs from the one starting at Start; only where they change.
  struct TTabMark {
    size_t Start;
    std::vector<int> Points;
    bool operator==(const TTabMark&) const = default;
  };
  // For writers that go through the text at once rather than paragraph by paragraph.
  const std::vector<TStyleMark>& StyleMarks() const { return styles_; }
  const std::vector<TTabMark>& TabMarks() const { return tabs_; }

  bool operator==(const TRichDocument& other) const {
    return text_ == other.text_ && styles_ == other.styles_ && tabs_ == other.tabs_;
  }

 private:
  void AppendLine(std::string_view line);

  std::string text_;
  std::vector<TStyleMark> styles_;
  std::vector<TTabMark> tabs_;
  size_t paragraphStart_ = 0;
  TRunStyle style_ = TRunStyle::Normal;
};

}  // namespace ravo
