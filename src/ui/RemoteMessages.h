// The remote commands other programs send the main window: which action a number runs.
#pragma once

namespace ravo {

// What the main window does for a remote message or command; None is nothing at all.
enum class TRemoteAction {
  None,
  PasteAll,             // the term clipboard's Paste all
  EmptyClipboard,       // the system clipboard is left holding empty text
  EnrichWeightedStems,  // on the clipboard text
  ClipboardReferences,  // on the clipboard text
  Standardize,          // on the clipboard text
  SuggestTerms,         // on the clipboard text
  GraphicsTerm,         // Graphics > Term
};

// The message numbers and command identifiers that do something.
inline constexpr unsigned kEnrichMessage = 0x0401;
inline constexpr unsigned kPasteAllMessage = 0x0402;
inline constexpr unsigned kReferencesMessage = 0x0403;
inline constexpr unsigned kStandardizeMessage = 0x0404;
inline constexpr unsigned kSuggestMessage = 0x0405;
inline constexpr unsigned kGraphicsTermMessage = 0x0406;  // posted by the program itself
inline constexpr unsigned kPasteAllCommand = 189;
inline constexpr unsigned kReferencesCommand = 190;
inline constexpr unsigned kEnrichCommand = 191;
inline constexpr unsigned kStandardizeCommand = 193;

// The action of message `message` while a thesaurus is open (`open`) or not; any other number
// runs nothing.
TRemoteAction MessageAction(unsigned message, bool open);
// The action of the command notification `identifier`; every command needs an open thesaurus.
TRemoteAction CommandAction(unsigned identifier, bool open);

}  // namespace ravo
