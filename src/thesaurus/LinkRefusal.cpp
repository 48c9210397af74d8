// The refusal messages of linking.
#include "thesaurus/LinkRefusal.h"

#include "thesaurus/Thesau32.h"

namespace ravo {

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
      return "Linktype " + number + " is incompatible with linktype " + std::to_string(result);
  }
}

}  // namespace ravo
