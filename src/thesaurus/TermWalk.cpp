// The walk over a thesaurus's live terms.
#include "thesaurus/TermWalk.h"

#include "thesaurus/Thesaurus.h"

namespace ravo {

void ForEachLiveTerm(TThesaur& thesaurus, const std::function<void(const std::string&)>& visit) {
  thesaurus.FindKey(" ");  // every settings key sorts below a space
  for (std::string term = thesaurus.GetKey(); !term.empty(); term = thesaurus.GetKey()) {
    if (!thesaurus.NoData()) {
      visit(term);
      if (thesaurus.GetKey() != term) thesaurus.FindKey(term);
    }
    if (!thesaurus.NextKey()) break;
  }
}

}  // namespace ravo
