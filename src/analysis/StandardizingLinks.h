// The standardizing links of terms: those whose linktype weighs at least the threshold.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "thesaurus/Thesaurus.h"

namespace ravo {

// Reads each term's standardizing targets once for one run over a text; the thesaurus does not
// change during it, and the same terms come back again and again.
class TStandardizingLinks {
 public:
  TStandardizingLinks(TThesaur& thesaurus, int threshold)
      : thesaurus_(thesaurus), threshold_(threshold) {}

  // The targets of `term`'s standardizing links, in stored order. REQUIRES: `term` is a live
  // term key.
  const std::vector<std::string>& Targets(const std::string& term);

 private:
  TThesaur& thesaurus_;
  const int threshold_;
  std::unordered_map<std::string, std::vector<std::string>> targets_;
};

}  // namespace ravo
