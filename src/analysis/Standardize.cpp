// StandardizeText: rewriting phrases of a text into their standard terms.
#include "analysis/Standardize.h"

#include <algorithm>
#include <vector>

#include "analysis/AnalysisText.h"
#include "analysis/KeySearch.h"
#include "analysis/StandardizingLinks.h"

namespace ravo {

namespace {

// At most this many words are pending: the longest phrase tried.
constexpr std::size_t kWindowWords = 7;
// No key is longer than a term.
constexpr std::size_t kLongestTerm = 241;

// Lower-cases `term`, then upper-cases its first character and every character after one that
// is not a letter or digit.
std::string Capitalised(std::string_view term) {
  std::string out = LowerAscii(term);
  bool wordStart = true;
  for (char& c : out) {
    if (wordStart && c >= 'a' && c <= 'z') c = static_cast<char>(c - 0x20);
    wordStart = !IsLetterOrDigit(c);
  }
  return out;
}

struct TPendingWord {
  bool Capitalised = false;
  std::size_t Start = 0;  // in the working buffer
};

// One call's working state: the input, the output, the upper-cased working buffer from the first
// pending word on, and the pending words.
class TStandardizer {
 public:
  TStandardizer(TThesaur& thesaurus, std::string_view text, int threshold)
      : thesaurus_(thesaurus), text_(text), threshold_(threshold) {}

  std::string Run() {
    const auto first = std::find_if(text_.begin(), text_.end(), IsLetterOrDigit);
    if (first == text_.end()) return std::string(text_);
    source_ = static_cast<std::size_t>(first - text_.begin());
    result_.assign(text_.substr(0, source_));
    for (std::size_t i = source_; i < text_.size(); ++i) {
      const char ch = text_[i];
      if (IsLetterOrDigit(ch) && (buffer_.empty() || !IsLetterOrDigit(buffer_.back()))) {
        if (pending_.size() == kWindowWords) Step();
        pending_.push_back({ch >= 'A' && ch <= 'Z', buffer_.size()});
      }
      buffer_ += (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 0x20) : ch;
    }
    while (!pending_.empty()) Step();
    return std::move(result_);
  }

 private:
  std::size_t SpanEnd() const { return pending_.size() > 1 ? pending_[1].Start : buffer_.size(); }

  // The greatest live key beginning with `key` whose plural-stripped form begins the buffer.
  // Such a key is a beginning of the buffer, or (plurals folded) one followed by an S, so those
  // few strings are the only candidates to look up.
  std::optional<std::string> Candidate(const std::string& key) {
    std::vector<std::string> candidates;
    const std::size_t longest = std::min(buffer_.size(), kLongestTerm);
    for (std::size_t length = 0; length <= longest; ++length) {
      std::string prefix = buffer_.substr(0, length);
      if (!thesaurus_.PluralsSeparately) {
        std::string plural = prefix + "S";
        if (plural.starts_with(key)) candidates.push_back(std::move(plural));
      }
      if (!prefix.empty() && prefix.starts_with(key)) candidates.push_back(std::move(prefix));
    }
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    return LastLiveKeyAmong(thesaurus_, candidates);
  }

  void Step() {
    std::string key = buffer_.substr(0, SpanEnd());
    while (!key.empty() && !IsLetterOrDigit(key.back())) key.pop_back();
    key = PluralStrip(thesaurus_, key);
    if (const std::optional<std::string> candidate = Candidate(key)) {
      const std::string stripped = PluralStrip(thesaurus_, *candidate);
      std::size_t end = stripped.size();
      while (end < buffer_.size() && IsLetterOrDigit(buffer_[end])) ++end;
      const std::string extended = PluralStrip(thesaurus_, buffer_.substr(0, end));
      if (stripped == extended && FindLiveTerm(thesaurus_, *candidate)) {
        for (const std::string& target : StandardizingTargets(thesaurus_, threshold_)) {
          skip_ = extended.size();
          const std::string term = LowerAscii(PluralStrip(thesaurus_, target));
          result_ += pending_.front().Capitalised ? Capitalised(term) : term;
        }
      }
      // The words that begin inside the matched text are consumed with it.
      const auto inside = std::count_if(pending_.begin(), pending_.end(), [&](const auto& word) {
        return word.Start + 1 < stripped.size();
      });
      for (auto i = 1; i < inside; ++i) ConsumeWord();
    }
    ConsumeWord();
  }

  void ConsumeWord() {
    const std::size_t span = SpanEnd();
    buffer_.erase(0, span);
    const std::size_t skipped = std::min(span, skip_);
    skip_ -= skipped;
    source_ += skipped;
    result_.append(text_.substr(source_, span - skipped));
    source_ += span - skipped;
    pending_.erase(pending_.begin());
    for (TPendingWord& word : pending_) word.Start -= span;
  }

  TThesaur& thesaurus_;
  std::string_view text_;
  const int threshold_;
  std::string result_;
  std::string buffer_;
  std::vector<TPendingWord> pending_;
  std::size_t source_ = 0;  // the next character of the text to copy
  std::size_t skip_ = 0;    // characters of the text that a replacement stands for
};

}  // namespace

std::string PluralStrip(const TThesaur& thesaurus, std::string_view text) {
  if (thesaurus.PluralsSeparately != 0 || text.empty() || text.back() != 'S')
    return std::string(text);
  return std::string(text.substr(0, text.size() - 1));
}

std::string StandardizeText(TThesaur& thesaurus, std::string_view text, int threshold) {
  return TStandardizer(thesaurus, text, threshold).Run();
}

}  // namespace ravo
