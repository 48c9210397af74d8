// The words for a link that is refused, shared by the main window and the command-line tool.
#pragma once

#include <cstdint>
#include <string>

namespace ravo {

struct TReciprocalRefusal;

// Why two texts cannot be linked at all ("A empty term or note cannot be used", "A term cannot
// be linked to itself"); empty when they can.
std::string LinkTextsRefusal(const std::string& fromTerm, const std::string& toTerm);

// What SetLink's LinkResult means for the user, for a link of `linktype`; empty for 0 (done).
std::string LinkResultRefusal(int16_t result, int16_t linktype);

// What SetReciprocal's refusal means for the user ("Linktype 3 is used by 2,881 links; ...");
// empty when it did not refuse.
std::string ReciprocalRefusal(const TReciprocalRefusal& refusal);

}  // namespace ravo
