// Pen patterns and word wrapping on a TCanvas, from its measurements.
#include "graphics/Canvas.h"

#include <algorithm>
#include <array>

namespace ravo {

// The spans point into static arrays, so they stay valid after the call. Solid and Clear both give
// an empty span, so a surface must look at the style itself to tell a plain line from none.
std::span<const int> PenPattern(TPenStyle style) {
  static constexpr std::array<int, 2> kDash{18, 6};
  static constexpr std::array<int, 2> kDot{3, 3};
  static constexpr std::array<int, 4> kDashDot{9, 6, 3, 6};
  static constexpr std::array<int, 6> kDashDotDot{9, 3, 3, 3, 3, 3};
  switch (style) {
    case TPenStyle::Dash:
      return kDash;
    case TPenStyle::Dot:
      return kDot;
    case TPenStyle::DashDot:
      return kDashDot;
    case TPenStyle::DashDotDot:
      return kDashDotDot;
    case TPenStyle::Solid:
    case TPenStyle::Clear:
      break;
  }
  return {};
}

// The returned views point into `text`, so its characters must outlive them.
std::vector<std::string_view> TCanvas::WrapLines(int width, std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  // Searching from start + 1 makes every line at least one character long, so the loop always
  // advances.
  while (start < text.size()) {
    // The first word always stays on the line, however wide; further words while they fit.
    size_t end = std::min(text.find(' ', start + 1), text.size());
    for (;;) {
      const size_t word = text.find_first_not_of(' ', end);
      // Only spaces are left, so `end` stays put and trailing spaces join no line.
      if (word == std::string_view::npos) break;
      const size_t next = std::min(text.find(' ', word), text.size());
      // Measures the whole line so far, inner spaces included. At one unit per character and width
      // 6, "ab cde f" gives "ab cde" and then "f".
      if (TextWidth(text.substr(start, next - start)) > width) break;
      end = next;
    }
    lines.push_back(text.substr(start, end - start));
    // At the end of the text this is npos, which is not below the size and so ends the outer loop.
    start = text.find_first_not_of(' ', end);
  }
  return lines;
}

int TCanvas::WrappedHeight(int width, std::string_view text) {
  return static_cast<int>(WrapLines(width, text).size()) * LineHeight();
}

void TCanvas::DrawWrapped(int left, int top, int right, int bottom, std::string_view text) {
  const int lineHeight = LineHeight();
  int y = top;
  for (const std::string_view line : WrapLines(right - left, text)) {
    // A line that starts above the bottom but reaches past it is still drawn, and TextLine clips
    // it.
    if (y >= bottom) return;
    TextLine(left, y, line, left, top, right, bottom);
    y += lineHeight;
  }
}

}  // namespace ravo
