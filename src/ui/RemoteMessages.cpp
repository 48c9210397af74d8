// The remote commands other programs send the main window: which action a number runs.
#include "ui/RemoteMessages.h"

namespace ravo {

// Turns a number sent by another program into a TRemoteAction through two separate tables, one for
// messages and one for command identifiers. Neither runs anything, and a number that is not listed
// gives None.
TRemoteAction MessageAction(unsigned message, bool open) {
  using A = TRemoteAction;
  switch (message) {
    case kEnrichMessage:
      return open ? A::EnrichWeightedStems : A::None;
    case kPasteAllMessage:
      return open ? A::PasteAll : A::None;
    // With nothing open, this message and kSuggestMessage still give an action, EmptyClipboard.
    case kReferencesMessage:
      return open ? A::ClipboardReferences : A::EmptyClipboard;
    case kStandardizeMessage:
      return open ? A::Standardize : A::None;
    case kSuggestMessage:
      return open ? A::SuggestTerms : A::EmptyClipboard;
    case kGraphicsTermMessage:
      return A::GraphicsTerm;
    default:
      return A::None;
  }
}

TRemoteAction CommandAction(unsigned identifier, bool open) {
  using A = TRemoteAction;
  // One test covers the whole table, so identifier 190 gives None here where message 0x0403 would
  // give EmptyClipboard.
  if (!open) return A::None;
  switch (identifier) {
    case kPasteAllCommand:
      return A::PasteAll;
    case kReferencesCommand:
      return A::ClipboardReferences;
    case kEnrichCommand:
      return A::EnrichWeightedStems;
    case kStandardizeCommand:
      return A::Standardize;
    default:
      return A::None;
  }
}

}  // namespace ravo
