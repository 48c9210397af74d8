// The standardizing links of a term: those whose linktype weighs at least the threshold.
#pragma once

#include <string>
#include <vector>

#include "thesaurus/Thesaurus.h"

namespace ravo {

// The targets of the current key's standardizing links (after FindKey), in stored order.
std::vector<std::string> StandardizingTargets(TThesaur& thesaurus, int threshold);

}  // namespace ravo
