// Splitting clipboard and list text into lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ravo {

// The lines of `text`, split at CR LF, CR or LF; empty lines are lines too, and a line end at the
// very end adds no line.
std::vector<std::string> SplitTextLines(std::string_view text);

}  // namespace ravo
