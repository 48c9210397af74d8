// The text functions of the conversions and imports.
#include "output/ConversionText.h"

namespace ravo {

std::string UpperCase(std::string_view text) {
  std::string upper(text);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return upper;
}

std::string TrimControls(std::string_view text) {
  auto isControl = [](char c) { return static_cast<unsigned char>(c) <= 32; };
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && isControl(text[begin])) ++begin;
  while (end > begin && isControl(text[end - 1])) --end;
  return std::string(text.substr(begin, end - begin));
}

bool IsBlankLine(std::string_view line) {
  return line.empty() || line == " " || static_cast<unsigned char>(line[0]) < 32;
}

bool SpaceAt(std::string_view line, size_t column) {
  return column >= 1 && column <= line.size() && line[column - 1] == ' ';
}

std::string_view Cut(std::string_view text, size_t length) {
  return text.substr(0, length);
}

}  // namespace ravo
