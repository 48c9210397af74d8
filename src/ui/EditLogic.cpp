// The editing commands' text rules and thesaurus steps, and the link operation with its refusals.
#include "ui/EditLogic.h"

#include <cstdint>

#include "platform/Prompter.h"
#include "thesaurus/FoldToAscii.h"
#include "thesaurus/LinkRefusal.h"
#include "thesaurus/Thesaurus.h"
#include "ui/TermsBrowsing.h"

namespace ravo {

namespace {

void ShowError(TPrompter& prompter, const std::string& text) {
  prompter.Message(TMsgKind::Error, "", text, TMsgButtons::OK);
}

}  // namespace

bool GreaterThanSpace(const std::string& text) {
  // The first differing byte decides: "\tash" fails because a tab is below a space, while " ash"
  // passes as the longer text.
  return text > " ";
}

std::string NormalisedTerm(const std::string& text) {
  // The cut comes before the folding, so the 255 bytes are counted in the text as typed.
  std::string term = ShortString(text);
  FoldToAscii(term);
  return term;
}

std::string WindowsText(const std::string& term) {
  return term.substr(0, term.find('\0'));
}

std::string DeleteTermQuestion(const std::string& term) {
  return "Delete \"" + term + "\" and all its links?";
}

std::string AddTypedTerm(TThesaur& thesaurus, const std::string& text) {
  std::string term = NormalisedTerm(text);
  thesaurus.AddTerm(term);
  return term;
}

std::string CopyReferencesTo(TThesaur& thesaurus, const std::string& heading,
                             const std::string& text, bool deleteHeading) {
  const std::string target = NormalisedTerm(text);
  // Compared after normalising, so a typed text that merely folds to the heading also counts as
  // the same term.
  if (deleteHeading && target == heading) return target;
  thesaurus.AddTerm(target);
  thesaurus.CopyLinks(heading, target);
  // Deleted last: the heading's links go with it, so they must already have been copied to the
  // target.
  if (deleteHeading) thesaurus.DeleteTerm(heading);
  return target;
}

std::optional<std::string> PrepareReferenceNote(TThesaur& thesaurus, TPrompter& prompter,
                                                const TReferenceNoteEntry& entry) {
  if (!GreaterThanSpace(entry.Heading)) {
    ShowError(prompter, "Invalid heading");
    return std::nullopt;
  }
  // A refused heading has returned by now, so neither the new term nor the removal below happens
  // for it.
  std::string heading = AddTypedTerm(thesaurus, entry.Heading);
  // Link type 0 removes a link. It starts from the opening heading because the user may have typed
  // another one since.
  if (entry.Modifying) thesaurus.SetLink(0, entry.OpeningHeading, entry.InitialText);
  return heading;
}

bool LinkTermsChecked(TThesaur& thesaurus, TPrompter& prompter, int16_t linktype,
                      const std::string& fromTerm, const std::string& toTerm) {
  // Texts refused here never reach SetLink; an empty refusal means that nothing stands against the
  // link.
  std::string refusal = LinkTextsRefusal(fromTerm, toTerm);
  if (refusal.empty()) {
    thesaurus.SetLink(linktype, fromTerm, toTerm);
    // SetLink leaves its outcome in LinkResult, so a refusal by the thesaurus is shown through the
    // same message below.
    refusal = LinkResultRefusal(thesaurus.LinkResult, linktype);
  }
  if (refusal.empty()) return true;
  ShowError(prompter, refusal);
  return false;
}

}  // namespace ravo
