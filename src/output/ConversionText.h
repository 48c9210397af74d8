// The text functions of the conversions and imports: upper case, trimming, blank lines, columns.
#pragma once

#include <string>
#include <string_view>

namespace ravo {

// "a" to "z" become "A" to "Z"; every other byte stays.
std::string UpperCase(std::string_view text);
void UpperCaseInPlace(std::string& text);
void UpperCaseInPlace(char* text, size_t length);
// Whether `a` and `b` are equal when both are upper-cased.
bool SameUpperCase(std::string_view a, std::string_view b);
// Without the leading and trailing bytes 0 to 32.
std::string TrimControls(std::string_view text);
std::string_view TrimmedControls(std::string_view text);
// A line that sorts at or before a single space: empty, one space, or beginning below byte 32.
inline bool IsBlankLine(std::string_view line) {
  return line.empty() || line == " " || static_cast<unsigned char>(line[0]) < 32;
}
// Whether the 1-based column `column` of `line` holds a space; a column past the end does not.
inline bool SpaceAt(std::string_view line, size_t column) {
  return column >= 1 && column <= line.size() && line[column - 1] == ' ';
}
// `text` cut to at most `length` bytes.
inline std::string_view Cut(std::string_view text, size_t length) {
  return text.substr(0, length);
}

}  // namespace ravo
