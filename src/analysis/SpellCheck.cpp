// The heading and note runs of spell checking, and the treatment of a doubtful word.
#include "analysis/SpellCheck.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

#include "analysis/AnalysisText.h"
#include "thesaurus/FoldToAscii.h"
#include "thesaurus/TermWalk.h"

namespace ravo {

namespace {

constexpr std::size_t kLongestTerm = 241;
constexpr std::size_t kLongestNote = 255;

// Checks one text; false when the speller reported an error (shown) or the run was cancelled.
bool CheckOne(TSpeller& speller, TPrompter& prompter, const std::string& text) {
  speller.ClearCounts();
  speller.CheckText(text);
  if (const std::string list = speller.TakeWordListFailure(); !list.empty())
    prompter.Message(TMsgKind::Warning, "",
                     "The personal word list " + list +
                         " could not be written; the word is accepted until the program ends.",
                     TMsgButtons::OK);
  const int code = speller.ResultCode();
  if (code != 0 && code != kSpellCancelled)
    prompter.Message(TMsgKind::Error, "", "Error in spell check:" + std::to_string(code),
                     TMsgButtons::OK);
  return code == 0;
}

// A number with its thousands grouped: 13,446.
std::string Grouped(int number) {
  std::string digits = std::to_string(number);
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(at, ",");
  return digits;
}

// The progress window of a run: "heading 120 of 13,446". It moves in steps of a thousandth of
// the run, and shows the text being checked exactly whenever the speller doubts a word of it,
// so that the window is right while the dialog asks.
class TRunProgress {
 public:
  TRunProgress(TPrompter& prompter, std::string noun, int total)
      : prompter_(prompter), scope_(prompter, total), noun_(std::move(noun)), total_(total) {}

  // To the next text. A corrected heading that sorts later is met again, beyond the count.
  void Step() {
    total_ = std::max(total_, ++current_);
    if (static_cast<int64_t>(current_) * 1000 / total_ !=
        static_cast<int64_t>(shown_) * 1000 / total_)
      Show();
  }
  void Show() {
    if (shown_ == current_) return;
    shown_ = current_;
    prompter_.SetProgress(current_);
    prompter_.SetProgressText(noun_ + " " + Grouped(current_) + " of " + Grouped(total_));
  }

 private:
  TPrompter& prompter_;
  TProgressScope scope_;
  std::string noun_;
  int total_;
  int current_ = 0;
  int shown_ = 0;
};

void ShowComplete(TPrompter& prompter, const std::string& what, int examined, int replaced) {
  prompter.Message(TMsgKind::Information, "",
                   "Spell check complete.\r " + what + " checked: " + std::to_string(examined) +
                       ".\r " + what + " replaced: " + std::to_string(replaced) + ".",
                   TMsgButtons::OK);
}

// A run of `speller` with its progress window: the misspelt-word rule brings the window up to
// date before it decides; the plain rule is given back when the run ends.
class TSpellRun {
 public:
  TSpellRun(TSpeller& speller, TPrompter& prompter, std::string noun, int total)
      : speller_(speller), progress_(prompter, std::move(noun), total) {
    speller_.OnMisspelled = [this](TSpeller& doubting, int16_t& action) {
      progress_.Show();
      SpellerMisspelled(doubting, action);
    };
    speller_.BeginRun();
  }
  ~TSpellRun() { speller_.OnMisspelled = SpellerMisspelled; }
  TSpellRun(const TSpellRun&) = delete;
  TSpellRun& operator=(const TSpellRun&) = delete;

  TRunProgress& Progress() { return progress_; }

 private:
  TSpeller& speller_;
  TRunProgress progress_;
};

// The notes of the run: links whose linktype has no reciprocal, other than keyword links, which
// point at terms: "correcting" one would leave an entry pointing nowhere.
bool IsCheckedNote(TThesaur& thesaurus, int16_t linktype) {
  return thesaurus.Reciprocal(linktype) == 0 && linktype != thesaurus.KeywordLinktype;
}

int CountHeadings(TThesaur& thesaurus) {
  int count = 0;
  ForEachTerm(thesaurus, "", "", [&count](const std::string&) { ++count; });
  return count;
}

int CountNotes(TThesaur& thesaurus) {
  int count = 0;
  TStringPairList links;
  ForEachTerm(thesaurus, "", "", [&](const std::string&) {
    links.clear();
    thesaurus.ReadLinks(links);
    for (const TStringPair& link : links) count += IsCheckedNote(thesaurus, link.Pair.First);
  });
  return count;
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
  int examined = 0;
  int replaced = 0;
  {
    TSpellRun run(speller, prompter, "heading", CountHeadings(thesaurus));
    thesaurus.FindKey(" ");
    for (std::string key = thesaurus.GetKey(); !key.empty(); key = thesaurus.GetKey()) {
      if (!thesaurus.NoData()) {
        run.Progress().Step();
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
  }
  ShowComplete(prompter, "Headings", examined, replaced);
}

void CheckNotes(TThesaur& thesaurus, TSpeller& speller, TPrompter& prompter) {
  if (NotInitialized(speller, prompter)) return;
  int examined = 0;
  int replaced = 0;
  {
    TSpellRun run(speller, prompter, "note", CountNotes(thesaurus));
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
          if (!IsCheckedNote(thesaurus, linktype)) continue;
          run.Progress().Step();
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
  }
  ShowComplete(prompter, "Notes", examined, replaced);
}

}  // namespace ravo
