// Define linktype, the linktype dialog's values, Keyword linktype and incompatible pairs.
#include "ui/LinktypeDialogLogic.h"

#include <algorithm>

#include "platform/Prompter.h"
#include "thesaurus/LinkRefusal.h"
#include "thesaurus/Thesaurus.h"

namespace ravo {

// Runs the linktype commands on the thesaurus and talks to the user only through the TPrompter it
// is given. For the dialog the path is check, read the five values, store them; the store returns
// a refused reciprocal as text and shows nothing itself. The keyword command and the incompatible
// pair stand apart from that path and write to the thesaurus directly.
bool MayDefineLinktype(const TThesaur* thesaurus, int linktype, TPrompter& prompter) {
  if (thesaurus == nullptr) {
    prompter.Message(TMsgKind::Error, "", "You must open a thesaurus first.", TMsgButtons::OK);
    return false;
  }
  if (linktype == 0) {
    prompter.Message(TMsgKind::Information, "", "Zero always means \"no link\".", TMsgButtons::OK);
    return false;
  }
  return true;
}

TLinktypeSettings ReadLinktypeSettings(const TThesaur& thesaurus, int16_t linktype) {
  return {thesaurus.ArrowStyle(linktype), thesaurus.CompoundReciprocal(linktype),
          thesaurus.Reciprocal(linktype), thesaurus.Weight(linktype),
          thesaurus.GetMnemonic(linktype)};
}

std::string StoreLinktypeSettings(TThesaur& thesaurus, int16_t linktype,
                                  const TLinktypeSettings& settings) {
  thesaurus.SetArrowStyle(linktype, settings.ArrowStyle);
  thesaurus.SetCompoundReciprocal(linktype, settings.CompoundReciprocal);
  const TReciprocalRefusal refusal = thesaurus.SetReciprocal(linktype, settings.Reciprocal);
  // A refused reciprocal does not end the store: weight and mnemonic are still set, so a non-empty
  // result does not mean that nothing changed.
  thesaurus.SetWeight(linktype, settings.Weight);
  // A shorter mnemonic, even an empty one, is stored whole; one of 300 bytes loses its last 45.
  thesaurus.SetMnemonic(linktype, settings.Mnemonic.substr(0, 255));
  return ReciprocalRefusal(refusal);
}

void KeywordLinktypeCommand(TThesaur& thesaurus, int16_t linktype, TPrompter& prompter) {
  const int16_t keyword = thesaurus.KeywordLinktype;
  if (thesaurus.ReadOnly()) {
    prompter.Message(
        TMsgKind::Information, "",
        "Linktype to point from keywords to multiword terms: " + std::to_string(keyword),
        TMsgButtons::OK);
    return;
  }
  const std::string question = "Change linktype to point from keywords to multiword terms from " +
                               std::to_string(keyword) + " (" + thesaurus.GetMnemonic(keyword) +
                               ") to " + std::to_string(linktype) + " (" +
                               thesaurus.GetMnemonic(linktype) + ")?";
  if (prompter.Message(TMsgKind::Confirmation, "", question, TMsgButtons::OKCancel) !=
      TMsgAnswer::OK) {
    return;
  }
  thesaurus.KeywordLinktype = linktype;
  thesaurus.SaveKeywordSettings();
}

void AddIncompatiblePair(TThesaur& thesaurus, int first, int second) {
  // Narrowed before they are compared, so that the order holds for the values stored: 65537 and 5
  // become 1 and 5 and give the pair (1, 5).
  const auto a = static_cast<int16_t>(first);
  const auto b = static_cast<int16_t>(second);
  thesaurus.AddIncompatible(std::min(a, b), std::max(a, b));
}

}  // namespace ravo
