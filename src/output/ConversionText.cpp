// The text functions of the conversions and imports.
#include "output/ConversionText.h"

namespace ravo {

void UpperCaseInPlace(std::string& text) {
  UpperCaseInPlace(text.data(), text.size());
}

std::string UpperCase(std::string_view text) {
  std::string upper(text);
  UpperCaseInPlace(upper);
  return upper;
}

std::string TrimControls(std::string_view text) {
  return std::string(TrimmedControls(text));
}

}  // namespace ravo
