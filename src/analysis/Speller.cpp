// The spelling control: words of a text through the engine, doubtful ones through the dialog.
#include "analysis/Speller.h"

namespace ravo {

bool IsSpellingLetter(char c) {
  const auto byte = static_cast<unsigned char>(c);
  if ((byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z'))
    return true;
  // The cp1252 letters below 0xC0, such as Š, œ and ƒ, lie scattered among punctuation, so each is
  // listed.
  switch (byte) {
    case 0x83:
    case 0x8A:
    case 0x8C:
    case 0x8E:
    case 0x9A:
    case 0x9C:
    case 0x9E:
    case 0x9F:
    case 0xAA:
    case 0xB5:
    case 0xBA:
      return true;
    default:
      // From 0xC0 up all are letters but the multiplication sign (0xD7) and the division sign
      // (0xF7).
      return byte >= 0xC0 && byte != 0xD7 && byte != 0xF7;
  }
}

TSpeller::TSpeller(std::unique_ptr<TSpellEngine> engine, TMisspeltDialog& dialog,
                   TPersonalWords personalWords)
    : engine_(std::move(engine)), dialog_(dialog), personalWords_(std::move(personalWords)) {
  if (!engine_) return;
  for (const std::string& word : personalWords_.Words()) engine_->Add(word);
}

void TSpeller::AddToDictionary(const std::string& word) {
  engine_->Add(word);
  // The engine has the word already, so a failed write still leaves it accepted; the path waits
  // for TakeWordListFailure.
  if (!personalWords_.Add(word)) wordListFailure_ = personalWords_.Path();
}

void TSpeller::FindSuggestions(const std::string& word) {
  suggestions_ = engine_ ? engine_->Suggest(word) : std::vector<std::string>{};
}

// Success leaves resultCode_ untouched, so ClearCounts must come first or an earlier code would
// still stand.
void TSpeller::CheckText(const std::string& text) {
  text_ = text;
  if (!engine_) {
    resultCode_ = kSpellNotInitialized;
    return;
  }
  std::size_t i = 0;
  while (i < text_.size()) {
    if (!IsSpellingLetter(text_[i])) {
      ++i;
      continue;
    }
    const std::size_t start = i;
    // An apostrophe counts only between letters: "don't" is one word, while "dogs' " gives "dogs".
    while (i < text_.size() &&
           (IsSpellingLetter(text_[i]) ||
            (text_[i] == '\'' && i + 1 < text_.size() && IsSpellingLetter(text_[i + 1]))))
      ++i;
    const std::string word = text_.substr(start, i - start);
    if (ignoredAll_.contains(word)) continue;
    const TSpellEngine::TVerdict verdict = engine_->Check(word);
    if (verdict == TSpellEngine::TVerdict::Correct) continue;
    if (verdict == TSpellEngine::TVerdict::Unsupported) {
      resultCode_ = kSpellWordNotCheckable;
      return;
    }
    misspelled_ = word;
    // Cleared for each word, so that an earlier request for the dialog does not carry over.
    popup_ = false;
    int16_t action = 0;
    if (OnMisspelled) OnMisspelled(*this, action);
    if (action == 1 || !popup_) continue;
    // The suggestions are those of the last FindSuggestions call, which is left to the handler.
    const TMisspeltAnswer answer = dialog_.Ask(text_, start, word.size(), suggestions_);
    switch (answer.Kind) {
      case TMisspeltAnswer::TKind::Cancel:
        // Corrections made before the cancel remain in text_.
        resultCode_ = kSpellCancelled;
        return;
      case TMisspeltAnswer::TKind::IgnoreAll:
        ignoredAll_.insert(word);
        break;
      case TMisspeltAnswer::TKind::AddToDictionary:
        AddToDictionary(word);
        break;
      case TMisspeltAnswer::TKind::Ignore:
        break;
      case TMisspeltAnswer::TKind::Change:
        text_.replace(start, word.size(), answer.Replacement);
        // Goes on behind the replacement, which is not checked itself: in "a teh cat", "their" put
        // at 2 resumes at 7.
        i = start + answer.Replacement.size();
        break;
    }
  }
}

}  // namespace ravo
