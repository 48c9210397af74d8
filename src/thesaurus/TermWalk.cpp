// The walk over the live terms of a range of headings.
#include "thesaurus/TermWalk.h"

#include <algorithm>

namespace ravo {
namespace {

constexpr int kProgressMaximum = 27;

int ProgressOf(std::string_view term) {
  const int first = static_cast<unsigned char>(term.front());
  return std::clamp(first - 64, 0, kProgressMaximum);
}

}  // namespace

bool InTermRange(std::string_view key, std::string_view from, std::string_view to) {
  return !thekeys::IsBelowTerms(key) && key >= from && key.substr(0, to.size()) <= to;
}

void ForEachTerm(TThesaur& thesaurus, std::string_view from, std::string_view to,
                 const TTermVisit& visit) {
  // Keys come in ascending order and cutting them to to.size() bytes keeps that order, so the
  // first key past `to` ends the range.
  thesaurus.FindKey(std::max(from, std::string_view(" ")));
  for (std::string term = thesaurus.GetKey(); !term.empty(); term = thesaurus.GetKey()) {
    if (!InTermRange(term, from, to)) break;
    if (!thesaurus.NoData()) {
      visit(term);
      if (!thesaurus.IsOnKey(term)) thesaurus.FindKey(term);
    }
    if (!thesaurus.NextKey()) break;
  }
}

void ForEachTerm(TThesaur& thesaurus, TPrompter& prompter, std::string_view from,
                 std::string_view to, const TTermVisit& visit) {
  TProgressScope progress(prompter, kProgressMaximum);
  TBusyScope busy(prompter);
  int shown = 0;
  ForEachTerm(thesaurus, from, to, [&](const std::string& term) {
    if (const int position = ProgressOf(term); position != shown) {
      prompter.SetProgress(position);
      shown = position;
    }
    visit(term);
  });
}

}  // namespace ravo
