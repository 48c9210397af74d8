// Word wrapping on a TPrintSurface, from its measurements.
#include "output/PrintSurface.h"

#include <algorithm>

namespace ravo {
namespace {

// The end of the longest run of whole words from `start` that fits `width`; `start` when not
// even the first word fits.
size_t FittingWords(TPrintSurface& surface, std::string_view line, size_t start, int width) {
  size_t end = start;
  for (size_t probe = start; probe < line.size();) {
    const size_t wordEnd = std::min(line.find(' ', probe), line.size());
    if (surface.TextWidth(line.substr(start, wordEnd - start)) > width) break;
    end = wordEnd;
    probe = wordEnd + 1;
  }
  return end;
}

// The end of the longest piece of the word at `start` that fits `width`, at least one byte.
size_t FittingBytes(TPrintSurface& surface, std::string_view line, size_t start, int width) {
  const size_t wordEnd = std::min(line.find(' ', start), line.size());
  size_t end = start + 1;
  while (end < wordEnd && surface.TextWidth(line.substr(start, end + 1 - start)) <= width) ++end;
  return end;
}

}  // namespace

std::vector<std::string_view> TPrintSurface::WrapLines(int left, int right, std::string_view text) {
  const int width = right - left;
  std::vector<std::string_view> lines;
  for (;;) {
    const size_t breakAt = std::min(text.find_first_of("\r\n"), text.size());
    const std::string_view line = text.substr(0, breakAt);
    const size_t before = lines.size();
    // Spaces are dropped where a line is broken, kept where the text's own line begins.
    size_t start = line.empty() ? std::string_view::npos : 0;
    while (start != std::string_view::npos) {
      size_t end = FittingWords(*this, line, start, width);
      if (end == start) end = FittingBytes(*this, line, start, width);
      lines.push_back(line.substr(start, end - start));
      start = line.find_first_not_of(' ', end);
    }
    if (lines.size() == before) lines.push_back(line);
    if (breakAt == text.size()) return lines;
    text.remove_prefix(breakAt + (text.substr(breakAt, 2) == "\r\n" ? 2 : 1));
  }
}

int TPrintSurface::WrappedHeight(int left, int right, std::string_view text) {
  return static_cast<int>(WrapLines(left, right, text).size()) * TextHeight("|");
}

int TPrintSurface::DrawWrapped(int left, int top, int right, std::string_view text) {
  const int lineHeight = TextHeight("|");
  int y = top;
  for (const std::string_view line : WrapLines(left, right, text)) {
    if (!line.empty()) DrawText(left, y, line);
    y += lineHeight;
  }
  return y - top;
}

}  // namespace ravo
