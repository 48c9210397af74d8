// Link list ordering and encoding.
#include "thesaurus/LinkList.h"

#include <algorithm>

#include "thesaurus/RecordIO.h"

namespace ravo {

// Keeps a link list sorted by linktype and then target, and turns it into record bytes. SetLinkTo
// removes a target's links before InsertLink places the new one, so a target has at most one link
// afterwards. EncodeLinkList groups only neighbours, so it relies on that order to write each
// linktype once.
bool IsCompound(std::string_view term) {
  return term.find('+') != std::string_view::npos;
}

std::vector<std::string> Components(std::string_view compound) {
  std::vector<std::string> pieces;
  size_t start = 0;
  for (;;) {
    const size_t plus = compound.find('+', start);
    // For the last piece `plus` is npos, and substr cuts the huge length to what is left. "A++B+A"
    // gives A and B.
    const std::string_view piece = compound.substr(start, plus - start);
    if (!piece.empty() && std::find(pieces.begin(), pieces.end(), piece) == pieces.end())
      pieces.emplace_back(piece);
    if (plus == std::string_view::npos) return pieces;
    start = plus + 1;
  }
}

void RemoveLinksTo(TStringPairList& links, std::string_view target) {
  std::erase_if(links, [target](const TStringPair& link) { return link.Text == target; });
}

void InsertLink(TStringPairList& links, const std::string& target, int16_t linktype) {
  const auto place = std::find_if(links.begin(), links.end(), [&](const TStringPair& link) {
    const int16_t present = link.Pair.First;
    // Finds the first link that does not sort before the new one, which is the right place only in
    // a list already in order.
    return !(present < linktype || (present == linktype && link.Text < target));
  });
  links.insert(place, TStringPair{target, TNumPair{linktype, 0}});
}

void SetLinkTo(TStringPairList& links, const std::string& target, int16_t linktype) {
  RemoveLinksTo(links, target);
  if (linktype != 0) InsertLink(links, target, linktype);
}

int16_t LinkTo(const TStringPairList& links, std::string_view target) {
  const auto found = std::find_if(links.begin(), links.end(), [target](const TStringPair& link) {
    return link.Text == target;
  });
  return found == links.end() ? 0 : found->Pair.First;
}

std::string EncodeLinkList(const TStringPairList& links) {
  std::string out;
  for (size_t i = 0; i < links.size(); ++i) {
    const int16_t linktype = links[i].Pair.First;
    // Links (2, "AB"), (2, "C"), (5, "D") become 2, "AB", "C", 0, 5, "D", 0, 0: the linktype is
    // written only where it changes.
    if (i == 0 || links[i - 1].Pair.First != linktype) {
      if (i > 0) AppendByte(out, 0);
      AppendInt16(out, linktype);
    }
    AppendShortString(out, links[i].Text);
  }
  AppendByte(out, 0);
  AppendInt16(out, 0);
  return out;
}

}  // namespace ravo
