// CompactLabel: the shortened form of a term drawn in a small graph box.
#pragma once

#include <cstdint>
#include <string>

namespace ravo {

// Runs the compactions whose CompactionFlags bits are set, in the order omit articles etc.,
// initials, speedwriting, each over the text the one before produced. Words are runs of ASCII
// letters and digits, cut to 20 characters; every other byte is a separator.
std::string CompactLabel(const std::string& text, uint8_t flags);

}  // namespace ravo
