// Live-key searches over the thesaurus index for the text analysis.
#include "analysis/KeySearch.h"

#include <algorithm>

namespace ravo {

namespace {

// The first key that term listings show; the settings keys sort before it.
constexpr std::string_view kFirstTermKey = " ";

bool IsTermKey(std::string_view key) {
  return !key.empty() && key >= kFirstTermKey;
}

}  // namespace

void ListLivePrefixed(TThesaur& thesaurus, std::string_view prefix,
                      std::vector<std::string>& list) {
  thesaurus.FindKey(std::max(prefix, kFirstTermKey));
  for (std::string key = thesaurus.GetKey(); !key.empty() && key.starts_with(prefix);
       key = thesaurus.GetKey()) {
    if (!thesaurus.NoData()) list.push_back(std::move(key));
    if (!thesaurus.NextKey()) break;
  }
}

bool BeginsLiveKey(TThesaur& thesaurus, std::string_view prefix) {
  thesaurus.FindKey(std::max(prefix, kFirstTermKey));
  for (std::string key = thesaurus.GetKey(); !key.empty() && key.starts_with(prefix);
       key = thesaurus.GetKey()) {
    if (!thesaurus.NoData()) return true;
    if (!thesaurus.NextKey()) break;
  }
  return false;
}

std::optional<std::string> GreatestLiveKeyAtMost(TThesaur& thesaurus, std::string_view bound) {
  // Not found: positioned on the next key above the bound, or past the last key; either way the
  // key before is the first to look at.
  bool onKey = thesaurus.FindKey(bound) || thesaurus.PrevKey();
  for (; onKey; onKey = thesaurus.PrevKey()) {
    std::string key = thesaurus.GetKey();
    if (!IsTermKey(key)) return std::nullopt;
    if (key <= bound && !thesaurus.NoData()) return key;
  }
  return std::nullopt;
}

bool FindLiveTerm(TThesaur& thesaurus, std::string_view term) {
  return IsTermKey(term) && term.size() <= 255 && thesaurus.FindKey(term) && !thesaurus.NoData();
}

std::optional<std::string> FirstLiveKeyAmong(TThesaur& thesaurus,
                                             const std::vector<std::string>& candidates) {
  auto next = std::lower_bound(candidates.begin(), candidates.end(), kFirstTermKey);
  while (next != candidates.end()) {
    if (next->size() > 255) {
      ++next;
      continue;
    }
    const bool found = thesaurus.FindKey(*next);
    if (found && !thesaurus.NoData()) return *next;
    if (found && !thesaurus.NextKey()) return std::nullopt;
    const std::string landed = thesaurus.GetKey();
    if (landed.empty()) return std::nullopt;
    next = std::lower_bound(next + 1, candidates.end(), landed);
  }
  return std::nullopt;
}

}  // namespace ravo
