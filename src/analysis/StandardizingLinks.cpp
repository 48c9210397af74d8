// Reading terms' standardizing links, each term once.
#include "analysis/StandardizingLinks.h"

namespace ravo {

const std::vector<std::string>& TStandardizingLinks::Targets(const std::string& term) {
  // The empty entry is made before reading, so a term without standardizing links is remembered
  // too. References handed out stay valid as the map grows.
  auto [place, added] = targets_.try_emplace(term);
  if (!added) return place->second;
  thesaurus_.FindKey(term);
  TStringPairList links;
  thesaurus_.ReadLinks(links);
  for (TStringPair& link : links)
    if (thesaurus_.Weight(link.Pair.First) >= threshold_)
      place->second.push_back(std::move(link.Text));
  return place->second;
}

}  // namespace ravo
