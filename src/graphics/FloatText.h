// FloatToStr: a number as Delphi's default float-to-text conversion writes it.
#pragma once

#include <string>

namespace ravo {

// 15 significant digits without trailing zeros; scientific notation ("1.15740740740741E-5",
// "1E15") when the decimal exponent is below -4 or 15 or more, plain decimals otherwise.
std::string FloatToStr(double value);

}  // namespace ravo
