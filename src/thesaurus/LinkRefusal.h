// The words for a link that is refused, shared by the main window and the command-line tool.
#pragma once

#include <cstdint>
#include <string>

namespace ravo {

// Why two texts cannot be linked at all ("A empty term or note cannot be used", "A term cannot
// be linked to itself"); empty when they can.
std::string LinkTextsRefusal(const std::string& fromTerm, const std::string& toTerm);

// What SetLink's LinkResult means for the user, for a link of `linktype`; empty for 0 (done).
std::string LinkResultRefusal(int16_t result, int16_t linktype);

}  // namespace ravo
