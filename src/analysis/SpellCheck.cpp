// The heading and note runs of spell checking, and the treatment of a doubtful word.
#include "analysis/SpellCheck.h"

#include <algorithm>

#include "analysis/AnalysisText.h"
#include "thesaurus/FoldToAscii.h"

namespace ravo {

namespace {

constexpr std::size_t kLongestTerm = 241;
constexpr std::size_t kLongestNote = 255;

// Checks one text; false when the speller reported an error (shown) or the run was cancelled.
bool CheckOne(TSpeller& speller, TPrompter& prompter, const std::string& text) {
  speller.ClearCounts();
  speller.CheckText(text);
  const int code = speller.ResultCode();
  if (code != 0 && code != kSpellCancelled)
    prompter.Message(TMsgKind::Error, "", "Error in spell check:" + std::to_string(code),
                     TMsgButtons::OK);
  return code == 0;
}

void ShowComplete(TPrompter& prompter, const std::string& what, int examined, int replaced) {
  prompter.Message(TMsgKind::Information, "",
                   "Spell check complete.\r " + what + " checked: " + std::to_string(examined) +
                       ".\r " + what + " replaced: " + std::to_string(replaced) + ".",
                   TMsgButtons::OK);
}

// Gives `speller` the misspelt-word rule; the host keeps it for every run.
void Prepare(TSpeller& speller) {
  speller.OnMisspelled = SpellerMisspelled;
  speller.BeginRun();
}

bool NotInitialized(TSpeller& speller, TPrompter& prompter) {
  if (speller.Initialized()) return false;
  prompter.Message(TMsgKind::Warning, "", kSpellerNotInitialized, TMsgButtons::OK);
  return true;
}

}  // namespace

void SpellerMisspelled(TSpeller& speller, int16_t& action) {
  const std::string word = speller.MisspelledWord();
  speller.FindSuggestions(word);
  const int count = speller.SuggestionCount();
  for (int i = 1; i <= count; ++i) {
    if (UpperAscii(speller.Suggestion(static_cast<int16_t>(i))) == word) {
      action = 1;
      return;
    }
  }
  speller.PopupWordMisspelled();
}

void CheckHeadings(TThesaur& thesaurus, TSpeller& speller, TPrompter& prompter,
                   std::string& headTerm) {
  if (NotInitialized(speller, prompter)) return;
  Prepare(speller);
  int examined = 0;
  int replaced = 0;
  thesaurus.FindKey(" ");
  for (std::string key = thesaurus.GetKey(); !key.empty(); key = thesaurus.GetKey()) {
    if (!thesaurus.NoData()) {
      if (!CheckOne(speller, prompter, key) && speller.ResultCode() == kSpellCancelled) break;
      if (speller.ResultCode() == 0) {
        ++examined;
        std::string corrected = speller.Text();
        FoldToAscii(corrected);
        corrected = UpperAscii(corrected);
        if (corrected != key) {
          if (corrected.empty() || corrected.size() > kLongestTerm ||
              corrected.find('+') != std::string::npos) {
            prompter.Message(TMsgKind::Error, "",
                             "The corrected heading cannot be a term: " + speller.Text(),
                             TMsgButtons::OK);
          } else {
            thesaurus.AddTerm(corrected);
            thesaurus.CopyLinks(key, corrected);
            thesaurus.DeleteTerm(key);
            ++replaced;
            if (key == headTerm) headTerm = corrected;
          }
        }
      }
    }
    thesaurus.FindKey(key);
    if (!thesaurus.NextKey()) break;
  }
  ShowComplete(prompter, "Headings", examined, replaced);
}

void CheckNotes(TThesaur& thesaurus, TSpeller& speller, TPrompter& prompter) {
  if (NotInitialized(speller, prompter)) return;
  Prepare(speller);
  int examined = 0;
  int replaced = 0;
  bool cancelled = false;
  TStringPairList links;
  thesaurus.FindKey(" ");
  for (std::string term = thesaurus.GetKey(); !term.empty() && !cancelled;
       term = thesaurus.GetKey()) {
    if (!thesaurus.NoData()) {
      links.clear();
      thesaurus.ReadLinks(links);
      for (const TStringPair& link : links) {
        const int16_t linktype = link.Pair.First;
        // Keyword links point at terms: "correcting" one would leave an entry pointing nowhere.
        if (thesaurus.Reciprocal(linktype) != 0 || linktype == thesaurus.KeywordLinktype) continue;
        if (!CheckOne(speller, prompter, link.Text)) {
          cancelled = speller.ResultCode() == kSpellCancelled;
          if (cancelled) break;
          continue;
        }
        ++examined;
        const std::string corrected =
            speller.Text().substr(0, std::min(speller.Text().size(), kLongestNote));
        if (corrected == link.Text) continue;
        if (corrected.empty()) {
          prompter.Message(TMsgKind::Error, "", "A empty term or note cannot be used",
                           TMsgButtons::OK);
          continue;
        }
        ++replaced;
        thesaurus.SetLink(0, term, link.Text);
        thesaurus.SetLink(linktype, term, corrected);
      }
    }
    thesaurus.FindKey(term);
    if (cancelled || !thesaurus.NextKey()) break;
  }
  ShowComplete(prompter, "Notes", examined, replaced);
}

}  // namespace ravo
