// The order "without regard to case" of cp1252 text, shared by the term clipboard and the analysis.
#pragma once

#include <string_view>

namespace ravo {

// Orders two cp1252 strings byte by byte after turning the code page's lower-case letters (a-z,
// the accented ones, š, œ, ž, ÿ) into their capitals, a shorter prefix first. Negative, zero or
// positive.
int CompareIgnoringCase(std::string_view a, std::string_view b);

// CompareIgnoringCase as a strict weak order, for sorted containers.
struct TLessIgnoringCase {
  bool operator()(std::string_view a, std::string_view b) const {
    return CompareIgnoringCase(a, b) < 0;
  }
};

}  // namespace ravo
