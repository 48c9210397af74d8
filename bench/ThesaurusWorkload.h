// The thesaurus workload of the benchmarks: terms of two or three words with reciprocal links.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/RecordingPrompter.h"
#include "thesaurus/Thesaurus.h"

namespace ravo::bench {

inline constexpr size_t kLinksPerTerm = 2;
inline constexpr uint64_t kSeed = 0x7E5A0032;

// The linktypes of the workload: BT and NT are each other's reciprocal, RT is its own.
inline constexpr int16_t kBroader = 1;
inline constexpr int16_t kNarrower = 2;
inline constexpr int16_t kRelated = 3;

// ---- The workload: terms of two or three words, and links between them.

struct TLink {
  uint32_t From;
  uint32_t To;
  int16_t Linktype;
};

struct TWorkload {
  std::vector<std::string> Terms;  // ascending
  std::vector<TLink> Links;        // by ascending from-term, kLinksPerTerm each
  // Every term once, shuffled, stored in that order so that the harness reads its own terms in
  // sequence: the reads then measure the engines, not the harness's jumps through Terms.
  std::vector<std::string> ReadTerms;
};

// Pronounceable upper-case words of two to four syllables, the same in every run.
inline std::vector<std::string> MakeVocabulary(std::mt19937_64& random, size_t count) {
  static const char kConsonants[] = "BCDFGHKLMNPRSTVWZ";
  static const char kVowels[] = "AEIOU";
  std::set<std::string> words;
  while (words.size() < count) {
    std::string word;
    for (uint64_t syllables = 2 + random() % 3; syllables > 0; --syllables) {
      word += kConsonants[random() % (sizeof kConsonants - 1)];
      word += kVowels[random() % (sizeof kVowels - 1)];
    }
    words.insert(word);
  }
  return {words.begin(), words.end()};
}

inline TWorkload MakeWorkload(size_t termCount) {
  // Plain modulo instead of distributions, which differ between standard libraries.
  std::mt19937_64 random(kSeed);
  const std::vector<std::string> words = MakeVocabulary(random, 4000);
  std::set<std::string> terms;
  while (terms.size() < termCount) {
    std::string term = words[random() % words.size()];
    for (uint64_t more = 1 + random() % 2; more > 0; --more)
      term += " " + words[random() % words.size()];
    terms.insert(std::move(term));
  }
  TWorkload workload;
  workload.Terms.assign(terms.begin(), terms.end());

  // Distinct pairs only, so that no link replaces another and both engines hold the same links.
  std::unordered_set<uint64_t> linked;
  const auto n = static_cast<uint32_t>(termCount);
  for (uint32_t from = 0; from < n; ++from) {
    for (size_t k = 0; k < kLinksPerTerm; ++k) {
      uint32_t to = from;
      while (to == from || linked.count(uint64_t{std::min(from, to)} << 32 | std::max(from, to)))
        to = static_cast<uint32_t>(random() % n);
      linked.insert(uint64_t{std::min(from, to)} << 32 | std::max(from, to));
      workload.Links.push_back({from, to, k == 0 ? kBroader : kRelated});
    }
  }
  std::vector<uint32_t> order(termCount);
  for (uint32_t i = 0; i < n; ++i) order[i] = i;
  std::shuffle(order.begin(), order.end(), random);
  workload.ReadTerms.reserve(termCount);
  for (const uint32_t term : order) workload.ReadTerms.push_back(workload.Terms[term]);
  return workload;
}

inline const TWorkload& Workload(size_t size) {
  static std::map<size_t, TWorkload> made;
  auto found = made.find(size);
  if (found == made.end()) found = made.emplace(size, MakeWorkload(size)).first;
  return found->second;
}

inline const TAncillaryLists kNoWordLists;

// The notice of a new file is expected; any other message is a fault of the run.
inline void RequireOnlyTheNotice(const TRecordingPrompter& prompter) {
  for (const std::string& message : prompter.Messages())
    if (message.find("About to create new file") == std::string::npos)
      throw std::runtime_error("TThesaur reported: " + message);
}

inline void AddLink(TThesaur& thesaurus, const TWorkload& workload, const TLink& link) {
  thesaurus.SetLink(link.Linktype, workload.Terms[link.From], workload.Terms[link.To]);
  if (thesaurus.LinkResult != 0) throw std::runtime_error("SetLink refused a link");
}

// The linktypes and every term in sorted order, as the start of an import's unit.
inline void AddTerms(TThesaur& thesaurus, const TWorkload& workload) {
  thesaurus.SetReciprocal(kBroader, kNarrower);
  thesaurus.SetReciprocal(kRelated, kRelated);
  for (const std::string& term : workload.Terms) thesaurus.AddTerm(term);
}

// Builds the thesaurus `file` (a ".the" file) as an import would, in one unit: every term in
// sorted order, then every link from the terms in sorted order, each with its reciprocal.
// Closing commits the last write.
inline void BuildThesaurus(const std::filesystem::path& file, const TWorkload& workload) {
  TRecordingPrompter prompter;
  {
    TThesaur thesaurus(std::filesystem::path(file).replace_extension().string(), prompter,
                       kNoWordLists);
    thesaurus.BeginUnit();
    AddTerms(thesaurus, workload);
    for (const TLink& link : workload.Links) AddLink(thesaurus, workload, link);
    thesaurus.EndUnit();
  }
  RequireOnlyTheNotice(prompter);
}

// The plain walk that reports are held to: every live key's links read once, in key order; the
// links read are counted against the workload's, two for each link.
inline void ReadEveryTermsLinks(TThesaur& thesaurus, size_t size) {
  TStringPairList links;
  size_t read = 0;
  thesaurus.FindKey(" ");
  for (std::string key = thesaurus.GetKey(); !key.empty(); key = thesaurus.GetKey()) {
    if (!thesaurus.NoData()) {
      links.clear();
      thesaurus.ReadLinks(links);
      read += links.size();
    }
    if (!thesaurus.NextKey()) break;
  }
  if (read != 2 * Workload(size).Links.size()) throw std::runtime_error("links went missing");
}

}  // namespace ravo::bench
