// FloatToStr: general format with 15 significant digits.
#include "graphics/FloatText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace ravo {

std::string FloatToStr(double value) {
  // NaN and infinity must be handled first: their printed forms contain no 'e', and the digit scan
  // below stops only at one.
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
  // Negative zero also compares equal to 0, so it is written without a sign.
  if (value == 0) return "0";
  // "%.14e" rounds to 15 significant digits: d.dddddddddddddde±XX.
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%.14e", std::fabs(value));
  std::string digits;
  const char* p = buffer;
  for (; *p != 'e'; ++p) {
    if (*p != '.') digits += *p;
  }
  // Read after rounding, so a carry such as 9.99... becoming 10 is already in the exponent.
  const int exponent = std::atoi(p + 1);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  std::string text = value < 0 ? "-" : "";
  if (exponent < -4 || exponent >= 15) {
    text += digits[0];
    if (digits.size() > 1) text += "." + digits.substr(1);
    text += "E" + std::to_string(exponent);
  } else if (exponent < 0) {
    // For 0.00123 the digits are "123" and the exponent is -3, so two zeros go in after the point.
    text += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  } else {
    const std::size_t whole = static_cast<std::size_t>(exponent) + 1;
    // 1200 has digits "12" and whole = 4, so two zeros are appended; 12.5 has digits "125" and
    // whole = 2, so the point goes after "12".
    if (digits.size() <= whole) {
      text += digits + std::string(whole - digits.size(), '0');
    } else {
      text += digits.substr(0, whole) + "." + digits.substr(whole);
    }
  }
  return text;
}

}  // namespace ravo
