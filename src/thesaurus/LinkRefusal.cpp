// The refusal messages of linking.
#include "thesaurus/LinkRefusal.h"

#include "thesaurus/Thesaurus.h"

namespace ravo {

// Turns the outcome of a link or reciprocal request into a sentence for the user, with an empty
// string meaning no refusal. Nothing here touches the thesaurus.
std::string LinkTextsRefusal(const std::string& fromTerm, const std::string& toTerm) {
  if (fromTerm.empty() || toTerm.empty()) return "A empty term or note cannot be used";
  if (fromTerm == toTerm) return "A term cannot be linked to itself";
  return "";
}

std::string LinkResultRefusal(int16_t result, int16_t linktype) {
  const std::string number = std::to_string(linktype);
  switch (result) {
    case 0:
      return "";
    case kLinkOnlyAutomatic:
      return "Linktype " + number + " is used only for automatic reciprocation";
    case kLinkFromCompound:
      return "A compound term cannot be linked from";
    default:
      // Any other result is itself the linktype in the way, so it goes into the message.
      return "Linktype " + number + " is incompatible with linktype " + std::to_string(result);
  }
}

namespace {

// A count with a comma between each group of three digits: 2881 is "2,881".
std::string GroupedDigits(int64_t count) {
  std::string digits = std::to_string(count);
  // Works from the right so that positions still to come do not shift: 1234567 becomes 1234,567 at
  // 4, then 1,234,567 at 1. Up to three digits the loop does not run.
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
    digits.insert(static_cast<size_t>(at), ",");
  return digits;
}

}  // namespace

std::string ReciprocalRefusal(const TReciprocalRefusal& refusal) {
  if (!refusal) return "";
  const std::string number = std::to_string(refusal.Linktype);
  // A refusal with no links counted has the other cause, so it must be tested before the count is
  // worded.
  if (refusal.Links == 0) return "Linktype " + number + " is used only for automatic reciprocation";
  return "Linktype " + number + " is used by " + GroupedDigits(refusal.Links) +
         (refusal.Links == 1 ? " link" : " links") + "; remove them before changing its reciprocal";
}

}  // namespace ravo
