// Reading a term's standardizing links.
#include "analysis/StandardizingLinks.h"

namespace ravo {

std::vector<std::string> StandardizingTargets(TThesaur& thesaurus, int threshold) {
  TStringPairList links;
  thesaurus.ReadLinks(links);
  std::vector<std::string> targets;
  for (TStringPair& link : links)
    if (thesaurus.Weight(link.Pair.First) >= threshold) targets.push_back(std::move(link.Text));
  return targets;
}

}  // namespace ravo
