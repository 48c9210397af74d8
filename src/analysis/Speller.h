// TSpeller: the spelling control the spell-check runs drive, over a word engine and a dialog.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "analysis/PersonalWords.h"

namespace ravo {

// ResultCode values besides 0 (success).
inline constexpr int kSpellCancelled = -3;
inline constexpr int kSpellNotInitialized = -1;
inline constexpr int kSpellWordNotCheckable = -2;  // a word the dictionary cannot be given

// Says whether a word is spelt right and which words it might be. Words are cp1252.
class TSpellEngine {
 public:
  enum class TVerdict { Correct, Misspelt, Unsupported };
  virtual ~TSpellEngine() = default;
  virtual TVerdict Check(const std::string& word) = 0;
  virtual std::vector<std::string> Suggest(const std::string& word) = 0;
  // Takes `word` as spelt right from now on.
  virtual void Add(const std::string& word) = 0;
};

// The misspelt-word dialog: the text with the word marked, the suggestions, an edit.
struct TMisspeltAnswer {
  enum class TKind { Change, Ignore, IgnoreAll, AddToDictionary, Cancel };
  TKind Kind = TKind::Ignore;
  std::string Replacement;  // for Change
};

class TMisspeltDialog {
 public:
  virtual ~TMisspeltDialog() = default;
  // `text` as corrected so far, the word at [start, start + length), the suggestions.
  virtual TMisspeltAnswer Ask(const std::string& text, std::size_t start, std::size_t length,
                              const std::vector<std::string>& suggestions) = 0;
};

// The members of the spelling control the runs use. CheckText raises OnMisspelled for each
// doubtful word; the handler accepts the word (action 1) or asks for the dialog
// (PopupWordMisspelled). Words are the runs of cp1252 letters and digits, with an apostrophe
// inside a word kept. Without an engine (a dictionary that could not be loaded) every check
// ends with kSpellNotInitialized. "Add to dictionary" words go to the engine and to the personal
// word list, whose words the engine is given when the speller is made.
class TSpeller {
 public:
  TSpeller(std::unique_ptr<TSpellEngine> engine, TMisspeltDialog& dialog,
           TPersonalWords personalWords = TPersonalWords(""));

  bool Initialized() const { return engine_ != nullptr; }

  // Starts a run: "Ignore all" words are forgotten.
  void BeginRun() { ignoredAll_.clear(); }
  void ClearCounts() { resultCode_ = 0; }
  void CheckText(const std::string& text);
  int ResultCode() const { return resultCode_; }
  const std::string& Text() const { return text_; }
  const std::string& MisspelledWord() const { return misspelled_; }
  void FindSuggestions(const std::string& word);
  int SuggestionCount() const { return static_cast<int>(suggestions_.size()); }
  // REQUIRES: 1 <= index <= SuggestionCount().
  const std::string& Suggestion(int16_t index) const { return suggestions_[index - 1]; }
  void PopupWordMisspelled() { popup_ = true; }
  // The file of the personal word list when adding a word to it failed since it was last asked;
  // empty otherwise.
  std::string TakeWordListFailure() { return std::exchange(wordListFailure_, std::string()); }

  std::function<void(TSpeller&, int16_t& action)> OnMisspelled;

 private:
  void AddToDictionary(const std::string& word);

  std::unique_ptr<TSpellEngine> engine_;
  TMisspeltDialog& dialog_;
  TPersonalWords personalWords_;
  std::string wordListFailure_;
  std::set<std::string> ignoredAll_;
  int resultCode_ = 0;
  std::string text_;
  std::string misspelled_;
  std::vector<std::string> suggestions_;
  bool popup_ = false;
};

// Letters of the spelling words: ASCII letters and the cp1252 ones (accented, š, œ, ž, ÿ ...).
bool IsSpellingLetter(char c);

}  // namespace ravo
