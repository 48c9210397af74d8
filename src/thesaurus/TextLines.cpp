// Line splitting at CR LF, CR or LF.
#include "thesaurus/TextLines.h"

#include <algorithm>

namespace ravo {

// Each pass takes the text up to the next line end, so "a\r\n\r\nb" gives "a", an empty line and
// "b".
std::vector<std::string> SplitTextLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = std::min(text.find_first_of("\r\n", start), text.size());
    lines.emplace_back(text.substr(start, end - start));
    if (end == text.size()) break;
    start = end + 1;
    // Skipping the LF keeps CR LF from counting twice.
    if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
  }
  return lines;
}

}  // namespace ravo
