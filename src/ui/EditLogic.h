// The editing commands' text rules and thesaurus steps, free of widgets so that tests can drive
// them with a scripted prompter.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace ravo {

class TPrompter;
class TThesaur;

// True when `text` sorts after a single space, byte by byte: the commands' test for an entry
// worth using (an empty text, or one of spaces and controls only up to its first space, is not).
bool GreaterThanSpace(const std::string& text);

// A typed term as it becomes a key: its first 255 bytes, folded to ASCII.
std::string NormalisedTerm(const std::string& text);

// The part of a term a text control or the Windows clipboard holds: text there ends at a zero
// byte, which keyword entries carry as their last byte.
std::string WindowsText(const std::string& term);

// The link operation without a window: refuses empty texts and a term linked to itself, calls
// SetLink and words a refusal as the main window does. True when the link was set.
bool LinkTermsChecked(TThesaur& thesaurus, TPrompter& prompter, int16_t linktype,
                      const std::string& fromTerm, const std::string& toTerm);

// The question Delete asks before it deletes a term of the terms list with all its links.
std::string DeleteTermQuestion(const std::string& term);

// Adds the term typed as `text` (normalised; an existing term is left as it is) and returns it.
std::string AddTypedTerm(TThesaur& thesaurus, const std::string& text);

// Gives the term typed as `text` (normalised and added) every reference of `heading` and returns
// it; with `deleteHeading` the heading is then deleted, so that it is renamed. Renaming a heading
// to itself changes nothing: copying onto itself and deleting would lose the term.
std::string CopyReferencesTo(TThesaur& thesaurus, const std::string& heading,
                             const std::string& text, bool deleteHeading);

// What the reference/note dialog holds when OK is pressed.
struct TReferenceNoteEntry {
  bool Modifying = false;
  std::string OpeningHeading;  // the heading the dialog was shown with
  std::string InitialText;     // the reference or note being modified
  std::string Heading;         // as typed in the heading edit
};

// The thesaurus steps of the reference/note dialog's OK before the new link: refuses a heading
// that is not greater than " " with "Invalid heading" (nullopt); otherwise adds the normalised
// heading and, when modifying, removes the old link from the opening heading. Returns the
// normalised heading, which the new link starts from.
std::optional<std::string> PrepareReferenceNote(TThesaur& thesaurus, TPrompter& prompter,
                                                const TReferenceNoteEntry& entry);

}  // namespace ravo
