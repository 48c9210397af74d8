// SuggestTerms: tallying the thesaurus terms that occur in a text.
#include <algorithm>
#include <deque>
#include <map>
#include <unordered_set>

#include "analysis/AnalysisText.h"
#include "analysis/KeySearch.h"
#include "analysis/Standardize.h"
#include "analysis/StandardizingLinks.h"
#include "platform/CodePage1252.h"
#include "thesaurus/CaseOrder.h"
#include "thesaurus/WordLists.h"

namespace ravo {

namespace {

constexpr std::size_t kWindowWords = 7;
constexpr std::size_t kPhraseBytes = 255;

class TSuggester {
 public:
  TSuggester(TThesaur& thesaurus, int threshold)
      : thesaurus_(thesaurus), links_(thesaurus, threshold) {
    for (const std::string& line : thesaurus.WordLists().StopList)
      stopWords_.insert(UpperCase1252(line));
  }

  void AddWord(std::string word) {
    window_.push_back(std::move(word));
    while (window_.size() >= kWindowWords) Step();
  }

  std::string Finish() {
    while (!window_.empty()) Step();
    std::string out;
    for (const auto& [term, count] : tally_) out += term + "\t" + std::to_string(count) + "\r\n";
    return out;
  }

 private:
  void Step() {
    if (!stopWords_.contains(window_.front())) Match();
    window_.pop_front();
  }

  // Counts the longest phrase from the window's first word that, suffix-stripped, is a term
  // whose own stripped form is the same.
  void Match() {
    std::string phrase;
    for (const std::string& word : window_) phrase += (phrase.empty() ? "" : " ") + word;
    phrase.resize(std::min(phrase.size(), kPhraseBytes));
    const std::vector<std::string>& suffixes = thesaurus_.WordLists().SuffixList;
    while (!phrase.empty()) {
      phrase = StripSuffix(phrase, suffixes);
      // Most phrases begin no key at all: one seek tells.
      if (!BeginsLiveKey(thesaurus_, phrase)) {
        DropLastWord(phrase);
        continue;
      }
      // A key beginning with the phrase strips to it only when it is the phrase itself or the
      // phrase with one of the suffixes; the first of them in key order is the one counted.
      std::vector<std::string> candidates{phrase};
      for (const std::string& suffix : suffixes)
        if (!suffix.empty()) candidates.push_back(phrase + suffix);
      std::erase_if(candidates,
                    [&](const std::string& key) { return StripSuffix(key, suffixes) != phrase; });
      std::sort(candidates.begin(), candidates.end());
      candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
      if (const std::optional<std::string> key = FirstLiveKeyAmong(thesaurus_, candidates)) {
        const std::vector<std::string>& targets = links_.Targets(*key);
        ++tally_[targets.empty() ? *key : targets.front()];
        return;
      }
      DropLastWord(phrase);
    }
  }

  // Drops the last word of `phrase` with the character before it.
  static void DropLastWord(std::string& phrase) {
    const std::size_t space = phrase.rfind(' ');
    phrase.resize(space == std::string::npos ? 0 : space);
  }

  TThesaur& thesaurus_;
  TStandardizingLinks links_;
  std::unordered_set<std::string> stopWords_;  // upper-cased as the window's words are
  std::deque<std::string> window_;
  std::map<std::string, int, TLessIgnoringCase> tally_;
};

}  // namespace

std::string SuggestTerms(TThesaur& thesaurus, std::string_view text, int threshold,
                         TPrompter& prompter) {
  TProgressScope progress(prompter, 100);
  const std::string upper = UpperAscii(text);
  TSuggester suggester(thesaurus, threshold);
  std::size_t i = 0;
  while (i < upper.size()) {
    if (!IsLetterOrDigit(upper[i])) {
      ++i;
      continue;
    }
    const std::size_t start = i;
    while (i < upper.size() && IsLetterOrDigit(upper[i])) ++i;
    prompter.SetProgress(static_cast<int>(i * 100 / upper.size()));
    suggester.AddWord(upper.substr(start, i - start));
  }
  return suggester.Finish();
}

}  // namespace ravo
