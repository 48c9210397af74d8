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

// Keys sort by unsigned bytes.
unsigned char Byte(char c) {
  return static_cast<unsigned char>(c);
}

// A beginning of the buffer, of `Length` bytes, followed by an S when `Plural`.
struct TCandidate {
  std::size_t Length;
  bool Plural;
};

// The candidates of one standardizing step: the beginnings B(d) of the buffer, up to `longest`
// bytes, and (plurals folded) each followed by an S, no longer than a term. In byte order they
// form a path with a branch at each depth: B(d) + S sorts above every longer beginning when the
// buffer's byte at d sorts below S, below them when it sorts above S, and is B(d + 1) at S.
class TCandidates {
 public:
  TCandidates(std::string_view buffer, bool plurals)
      : buffer_(buffer), longest_(std::min(buffer.size(), kLongestTerm)), plurals_(plurals) {}

  // The greatest candidate of at least `depth` bytes before its S.
  TCandidate GreatestFrom(std::size_t depth) const {
    for (std::size_t d = depth; d < longest_; ++d)
      if (plurals_ && Byte(buffer_[d]) < 'S') return {d, true};
    if (plurals_ && longest_ < kLongestTerm) return {longest_, true};
    return {longest_, false};
  }

  bool Contains(std::string_view key) const {
    if (key.size() <= longest_ && buffer_.starts_with(key)) return true;
    return plurals_ && !key.empty() && key.back() == 'S' && key.size() - 1 <= longest_ &&
           buffer_.starts_with(key.substr(0, key.size() - 1));
  }

  // The greatest candidate below `key`, which is no candidate and begins with the buffer's first
  // `least` bytes; nothing when there is none that long.
  std::optional<TCandidate> GreatestBelow(std::string_view key, std::size_t least) const {
    std::size_t common = 0;
    while (common < longest_ && common < key.size() && buffer_[common] == key[common]) ++common;
    // B(common) is a beginning of the key, so the key is longer.
    const bool pluralBelow =
        plurals_ && common + 1 <= kLongestTerm &&
        (Byte(key[common]) > 'S' || (key[common] == 'S' && key.size() > common + 1));
    if (common < longest_ && Byte(buffer_[common]) < Byte(key[common])) {
      // Every longer candidate sorts below the key.
      if (Byte(buffer_[common]) < 'S' && pluralBelow) return TCandidate{common, true};
      return GreatestFrom(common + 1);
    }
    if (pluralBelow) return TCandidate{common, true};
    if (common == 0 || common < least) return std::nullopt;
    return TCandidate{common, false};
  }

  void Text(const TCandidate& candidate, std::string& out) const {
    out.assign(buffer_.substr(0, candidate.Length));
    if (candidate.Plural) out += 'S';
  }

 private:
  std::string_view buffer_;
  std::size_t longest_;
  bool plurals_;
};

struct TPendingWord {
  bool Capitalised = false;
  std::size_t Start = 0;  // in the working buffer
};

// One call's working state: the input, the output, the upper-cased working buffer from the first
// pending word on, and the pending words.
class TStandardizer {
 public:
  TStandardizer(TThesaur& thesaurus, std::string_view text, int threshold)
      : thesaurus_(thesaurus), text_(text), links_(thesaurus, threshold) {}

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

  // The greatest live key beginning with `key` whose plural-stripped form begins the buffer:
  // a beginning of the buffer, or (plurals folded) one followed by an S. Each seek lands on the
  // greatest live key at most a candidate; the next candidate to try is the greatest below it.
  // Most words begin no key at all, and the first seek tells. Leaves the thesaurus positioned on
  // the key found.
  std::optional<std::string> Candidate(const std::string& key) {
    const TCandidates candidates(buffer_, thesaurus_.PluralsSeparately == 0);
    std::optional<TCandidate> next = candidates.GreatestFrom(key.size());
    std::string text;
    while (next) {
      candidates.Text(*next, text);
      std::optional<std::string> found = GreatestLiveKeyAtMost(thesaurus_, text);
      if (!found || !found->starts_with(key)) return std::nullopt;
      if (candidates.Contains(*found)) return found;
      next = candidates.GreatestBelow(*found, key.size());
    }
    return std::nullopt;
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
      if (stripped == extended) {
        for (const std::string& target : links_.Targets(*candidate)) {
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
  TStandardizingLinks links_;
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
