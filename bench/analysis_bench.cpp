// analysis_bench: the text analysis on real thesauri against the plain index work it stands on.
#include <benchmark/benchmark.h>
#include <hunspell.hxx>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <vector>

#include "BenchReporter.h"
#include "BenchScratch.h"
#include "SharedData.h"
#include "analysis/Explosion.h"
#include "analysis/HunspellSpeller.h"
#include "analysis/SpellCheck.h"
#include "analysis/Standardize.h"
#include "platform/Clock.h"
#include "platform/RecordingPrompter.h"
#include "platform/Utf8.h"
#include "thesaurus/Thesaurus.h"

namespace ravo::bench {
namespace {

namespace fs = std::filesystem;

// The targets: each analysis over the plain work named beside it.
constexpr double kExplodeTarget = 2.0;        // breadth-first FindKey + ReadLinks
constexpr double kStandardizeTarget = 4.0;    // SplitWords + one FindKey per word
constexpr double kFullOverSmallTarget = 2.0;  // Standardize per word, full vs small thesaurus
constexpr double kSuggestTarget = 3.0;        // seven FindKey per word
constexpr double kSpellTarget = 1.5;          // Hunspell spell per word, suggest per flagged one

// The walk stops at this many terms, the explosion fails below this many links, and the reporter
// divides by it as the "/1000" in both names. All three must stay one number for the per-entry
// times to compare.
constexpr std::size_t kExplosionEntries = 1000;
constexpr std::size_t kNotesBytes = 1 << 20;

// Made on first use, inside the constructor of the first TLoaded. Statics are destroyed in reverse
// order, so the thesauri close their files before this folder is removed.
const TBenchScratch& Scratch() {
  static const TBenchScratch scratch("analysis_bench");
  return scratch;
}

struct TDelimitedLine {
  std::string Heading, Mnemonic, Target;
};

// Splits each line at its first two '!', so "A!BT!B" gives heading A, mnemonic BT, target B, and
// any later '!' stays in the target. A line without two separators is skipped. With none at all,
// `first + 1` wraps to 0 and the second search finds nothing either.
std::vector<TDelimitedLine> ReadDelimited(const std::string& name) {
  std::ifstream in(SharedData() / "thesauri" / (name + ".txt"), std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + name + ".txt");
  std::vector<TDelimitedLine> lines;
  for (std::string line; std::getline(in, line);) {
    // The stream is binary, so a CR LF line end leaves its CR here; kept, it would become part of
    // the target term.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t first = line.find('!'), second = line.find('!', first + 1);
    if (second == std::string::npos) continue;
    lines.push_back({line.substr(0, first), line.substr(first + 1, second - first - 1),
                     line.substr(second + 1)});
  }
  return lines;
}

const TAncillaryLists kNoWordLists;

// A real thesaurus loaded into a scratch file, open for the benchmarks, with link weights set.
class TLoaded {
 public:
  // Load runs in the body, once all three members exist, because it writes to both thesaurus_ and
  // notes_.
  TLoaded(const std::string& name, const std::map<std::string, int16_t>& weights)
      : thesaurus_(Scratch().File(name).string(), prompter_, kNoWordLists) {
    AsOneUnit(thesaurus_, [&] { Load(name, weights); });
  }
  TThesaur& Thesaurus() { return thesaurus_; }
  const std::vector<std::string>& Notes() const { return notes_; }

 private:
  // The load is one unit, as an import is.
  void Load(const std::string& name, const std::map<std::string, int16_t>& weights) {
    // Mnemonics go in first: the weights and the lines below find their linktype through
    // LinktypeOfMnemonic.
    for (const TLinktype& linktype : kDelimitedLinktypes)
      thesaurus_.SetMnemonic(linktype.Number, linktype.Mnemonic);
    for (const TLinktype& linktype : kDelimitedLinktypes)
      if (linktype.Reciprocal != 0) thesaurus_.SetReciprocal(linktype.Number, linktype.Reciprocal);
    for (const auto& [mnemonic, weight] : weights)
      thesaurus_.SetWeight(thesaurus_.LinktypeOfMnemonic(mnemonic), weight);
    for (const TDelimitedLine& line : ReadDelimited(name)) {
      // The heading is added before the line can be skipped, so a term whose lines are all UF or
      // NT still gets in.
      thesaurus_.AddTerm(line.Heading);
      // An unknown mnemonic gives 0 and its line adds no link. Of the pair "CATS!RT!DOGS" and
      // "DOGS!RT!CATS" only the first is stored, since in the second the target sorts before the
      // heading. "A!NT!B" is dropped because "B!BT!A" brings it.
      const int16_t linktype = thesaurus_.LinktypeOfMnemonic(line.Mnemonic);
      // The delimited layout gives every link both ways; reciprocals make the second.
      if (linktype == 0 || line.Mnemonic == "UF" || line.Mnemonic == "NT" ||
          (line.Mnemonic == "RT" && line.Target < line.Heading))
        continue;
      thesaurus_.SetLink(linktype, line.Heading, line.Target);
      // USE, BT and RT have reciprocals and UF and NT never get here, so what remains are the note
      // linktypes SN, CN and HN, whose target is the note's text.
      if (thesaurus_.Reciprocal(linktype) == 0) notes_.push_back(line.Target);
    }
  }

  // Declared before thesaurus_, which is constructed with it, so it is built first and destroyed
  // last.
  TRecordingPrompter prompter_;
  TThesaur thesaurus_;
  std::vector<std::string> notes_;
};

// Loaded by the first call and shared from then on. RegisterAll makes that call while counting
// headings, so no timed loop pays for the load.
TLoaded& Stw() {
  static TLoaded loaded("stw-full",
                        {{"BT", 50}, {"NT", 50}, {"RT", 50}, {"USE", 100}, {"UF", 100}});
  return loaded;
}
TLoaded& TgmFull() {
  static TLoaded loaded("loc-tgm-full", {{"USE", 100}});
  return loaded;
}
TLoaded& TgmSmall() {
  static TLoaded loaded("loc-tgm-small", {{"USE", 100}});
  return loaded;
}

// 1 MB of loc-tgm-full's notes, one a line.
const std::string& NotesText() {
  // Goes round the notes again when one pass is too short, so the thesaurus must hold at least one
  // note. The text ends with the whole note that reaches kNotesBytes and may run slightly over it.
  static const std::string text = [] {
    std::string out;
    while (out.size() < kNotesBytes)
      for (const std::string& note : TgmFull().Notes()) {
        out += note + "\r\n";
        if (out.size() >= kNotesBytes) break;
      }
    return out;
  }();
  return text;
}

// The word count becomes part of the benchmark names, so it has to come out the same at
// registration and when the targets are printed.
std::size_t NotesWords() {
  std::vector<std::string> words;
  SplitWords(NotesText(), words);
  return words.size();
}

// The clipboard of the explosion, and the start of the walk it is measured against.
const std::vector<std::string> kExplosionClipboard = {"ECONOMIC POLICY"};

// ---- Explosion.

void BM_ExplodeClipboard(benchmark::State& state) {
  TRecordingPrompter prompter;
  TExplosion explosion(prompter, SystemClock());
  explosion.ExplosionThreshold = 10;  // spreads far enough to fill the list
  for (auto _ : state) {
    explosion.ExplodeClipboard(Stw().Thesaurus(), kExplosionClipboard);
    benchmark::DoNotOptimize(explosion.RankedCount());
  }
  // The links passed show how far the pass went: about one per entry reached.
  state.counters["ranked"] = static_cast<double>(explosion.RankedCount());
  state.counters["links"] = static_cast<double>(explosion.LinkList().size());
  // The reporter divides by 1,000 whatever was reached, so a shorter pass would look faster than
  // it is. The error keeps the run out of the best times and makes the program return 1.
  if (explosion.LinkList().size() < kExplosionEntries)
    state.SkipWithError("the explosion did not reach 1,000 entries");
}

void BM_BreadthFirstWalk(benchmark::State& state) {
  TThesaur& th = Stw().Thesaurus();
  for (auto _ : state) {
    std::deque<std::string> queue{kExplosionClipboard.begin(), kExplosionClipboard.end()};
    // A term enters the queue only when it is new here, so cycles such as BT and NT between two
    // terms do not repeat it.
    std::unordered_set<std::string> seen(queue.begin(), queue.end());
    TStringPairList links;
    std::size_t reached = 0;
    while (!queue.empty() && reached < kExplosionEntries) {
      const std::string term = queue.front();
      queue.pop_front();
      // Counted before the lookup, so a term that is missing or has no data still uses up one of
      // the 1,000 entries.
      ++reached;
      if (!th.FindKey(term) || th.NoData()) continue;
      links.clear();
      th.ReadLinks(links);
      for (const TStringPair& link : links)
        if (seen.insert(link.Text).second) queue.push_back(link.Text);
    }
    benchmark::DoNotOptimize(reached);
  }
}

// ---- Standardize and Suggest.

void StandardizeOn(benchmark::State& state, TLoaded& loaded) {
  for (auto _ : state)
    benchmark::DoNotOptimize(StandardizeText(loaded.Thesaurus(), NotesText(), 95));
}
void BM_StandardizeFull(benchmark::State& state) {
  // The thesaurus is fetched as an argument, before the timed loop starts; for the small one this
  // is where it gets loaded.
  StandardizeOn(state, TgmFull());
}
void BM_StandardizeSmall(benchmark::State& state) {
  StandardizeOn(state, TgmSmall());
}

void BM_SplitAndFindKey(benchmark::State& state) {
  TThesaur& th = TgmFull().Thesaurus();
  for (auto _ : state) {
    // The vector is local to the iteration, so splitting and its allocations are part of the
    // measured plain work.
    std::vector<std::string> words;
    SplitWords(NotesText(), words);
    for (const std::string& word : words) benchmark::DoNotOptimize(th.FindKey(word));
  }
}

void BM_Suggest(benchmark::State& state) {
  TRecordingPrompter prompter;
  for (auto _ : state)
    benchmark::DoNotOptimize(SuggestTerms(TgmFull().Thesaurus(), NotesText(), 95, prompter));
}

void BM_SevenFindKeys(benchmark::State& state) {
  TThesaur& th = TgmFull().Thesaurus();
  for (auto _ : state) {
    std::vector<std::string> words;
    SplitWords(NotesText(), words);
    std::string phrase;
    // Looks up the phrases of one to seven words that start at each word, fewer near the end. Ten
    // words give 7 lookups for each of the first four starts, then 6, 5, 4, 3, 2 and 1: 49 in all.
    for (std::size_t i = 0; i < words.size(); ++i) {
      phrase.clear();
      for (std::size_t k = i; k < std::min(words.size(), i + 7); ++k) {
        phrase += (k == i ? "" : " ") + words[k];
        benchmark::DoNotOptimize(th.FindKey(phrase));
      }
    }
  }
}

// ---- Spell checking.

class TIgnoreEverything : public TMisspeltDialog {
 public:
  // Gives a default answer without looking at the word, so the check runs unattended.
  TMisspeltAnswer Ask(const std::string&, std::size_t, std::size_t,
                      const std::vector<std::string>&) override {
    return {};
  }
};

// The en_US dictionary; nothing, with the benchmark failed, when it is not installed.
std::optional<std::string> EnglishDictionary(benchmark::State& state) {
  // The result is a path without extension, to which BM_HunspellPerWord adds ".aff" and ".dic".
  // Callers must return on nothing, before their timed loop.
  std::optional<std::string> base = FindDictionary("/usr/share/hunspell/en_US");
  if (!base) state.SkipWithError("the en_US Hunspell dictionary is not installed");
  return base;
}

// Walks the keys from where the search for a space leaves the thesaurus, passing over those
// without data. The walk moves the current key of the shared thesaurus.
std::vector<std::string> Headings(TThesaur& th) {
  std::vector<std::string> headings;
  th.FindKey(" ");
  for (std::string key = th.GetKey(); !key.empty(); key = th.GetKey()) {
    if (!th.NoData()) headings.push_back(key);
    if (!th.NextKey()) break;
  }
  return headings;
}

std::size_t StwHeadings() {
  return Headings(Stw().Thesaurus()).size();
}

void BM_SpellCheckHeadings(benchmark::State& state) {
  const std::optional<std::string> base = EnglishDictionary(state);
  if (!base) return;
  TIgnoreEverything dialog;
  // The dictionary is loaded outside the timed loop, as it is in BM_HunspellPerWord, so the ratio
  // compares checking alone.
  TSpeller speller(LoadHunspellEngine(*base), dialog);
  TRecordingPrompter prompter;
  std::string headTerm;
  for (auto _ : state) CheckHeadings(Stw().Thesaurus(), speller, prompter, headTerm);
}

void BM_HunspellPerWord(benchmark::State& state) {
  const std::optional<std::string> base = EnglishDictionary(state);
  if (!base) return;
  Hunspell hunspell((*base + ".aff").c_str(), (*base + ".dic").c_str());
  // Collected beforehand, so the plain side is timed without the walk over the keys.
  const std::vector<std::string> headings = Headings(Stw().Thesaurus());
  for (auto _ : state) {
    for (const std::string& heading : headings) {
      std::size_t i = 0;
      while (i < heading.size()) {
        if (!IsSpellingLetter(heading[i])) {
          ++i;
          continue;
        }
        // A word is the longest run of spelling letters. If a space is not one, "ECONOMIC POLICY"
        // gives the ranges 0 to 8 and 9 to 15, end excluded.
        const std::size_t start = i;
        while (i < heading.size() && IsSpellingLetter(heading[i])) ++i;
        const std::string word = Cp1252ToUtf8(heading.substr(start, i - start));
        if (!hunspell.spell(word)) benchmark::DoNotOptimize(hunspell.suggest(word));
      }
    }
  }
}

// Every name ends in the items of one iteration (entries, words, headings), so that the reporter's
// per-item times compare. The machine is shared: each runs several times and the best run counts,
// except the spell check, whose suggestions take most of a minute.
struct TBench {
  const char* Name;
  void (*Body)(benchmark::State&);
};

void RegisterAll() {
  // Without the data nothing is registered, and PrintTargets makes the same test, so neither tries
  // to load a thesaurus.
  if (SharedData().empty()) {
    std::printf("analysis_bench: ../shared/data is absent; nothing to measure\n");
    return;
  }
  const std::string e = "/" + std::to_string(kExplosionEntries);
  for (const TBench& bench : {TBench{"BM_ExplodeClipboard", BM_ExplodeClipboard},
                              TBench{"BM_BreadthFirstWalk", BM_BreadthFirstWalk}})
    benchmark::RegisterBenchmark((bench.Name + e).c_str(), bench.Body)
        ->UseRealTime()
        ->Repetitions(3);
  // Counting the words loads loc-tgm-full and builds the notes text here, ahead of every
  // measurement.
  const std::string w = "/" + std::to_string(NotesWords());
  for (const TBench& bench :
       {TBench{"BM_StandardizeFull", BM_StandardizeFull},
        TBench{"BM_StandardizeSmall", BM_StandardizeSmall},
        TBench{"BM_SplitAndFindKey", BM_SplitAndFindKey}, TBench{"BM_Suggest", BM_Suggest},
        TBench{"BM_SevenFindKeys", BM_SevenFindKeys}})
    benchmark::RegisterBenchmark((bench.Name + w).c_str(), bench.Body)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(3);
  const std::string h = "/" + std::to_string(StwHeadings());
  for (const TBench& bench : {TBench{"BM_SpellCheckHeadings", BM_SpellCheckHeadings},
                              TBench{"BM_HunspellPerWord", BM_HunspellPerWord}})
    benchmark::RegisterBenchmark((bench.Name + h).c_str(), bench.Body)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
}

bool Hold(const TBestRunReporter& reporter, const char* what, const std::string& top,
          const std::string& bottom, double target) {
  const std::optional<double> ratio = reporter.Ratio(top, bottom);
  // A side that was filtered out or failed leaves no ratio and misses no target; a failure still
  // reaches the exit code through the reporter.
  if (!ratio) return true;
  const bool held = *ratio <= target;
  std::printf("%-58s %6.2f (target at most %.1f) %s\n", what, *ratio, target,
              held ? "met" : "MISSED");
  return held;
}

bool PrintTargets(const TBestRunReporter& reporter) {
  if (SharedData().empty()) return true;
  // The reporter finds a time only under the exact registered name, so these suffixes must be
  // built just as in RegisterAll. A differing count would pass as not measured.
  const std::string e = "/" + std::to_string(kExplosionEntries);
  const std::string w = "/" + std::to_string(NotesWords());
  const std::string h = "/" + std::to_string(StwHeadings());
  bool held = Hold(reporter, "Explode clipboard / breadth-first walk (stw-full)",
                   "BM_ExplodeClipboard" + e, "BM_BreadthFirstWalk" + e, kExplodeTarget);
  // `&=` does not short-circuit, so the later ratios are still printed after a miss.
  held &= Hold(reporter, "Standardize / SplitWords + FindKey per word (loc-tgm-full)",
               "BM_StandardizeFull" + w, "BM_SplitAndFindKey" + w, kStandardizeTarget);
  held &= Hold(reporter, "Standardize per word, loc-tgm-full / loc-tgm-small",
               "BM_StandardizeFull" + w, "BM_StandardizeSmall" + w, kFullOverSmallTarget);
  held &= Hold(reporter, "Suggest terms / seven FindKey per word (loc-tgm-full)", "BM_Suggest" + w,
               "BM_SevenFindKeys" + w, kSuggestTarget);
  held &= Hold(reporter, "Spell check headings / Hunspell per word (stw-full)",
               "BM_SpellCheckHeadings" + h, "BM_HunspellPerWord" + h, kSpellTarget);
  return held;
}

}  // namespace
}  // namespace ravo::bench

int main(int argc, char** argv) {
  // RegisterAll runs before the options are read, so even a narrow filter waits for both full
  // thesauri to load.
  return ravo::bench::RunBenchmarks(argc, argv, ravo::bench::RegisterAll,
                                    ravo::bench::PrintTargets);
}
