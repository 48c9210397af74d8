// The structure transformations: rules that rewrite the links of the whole thesaurus.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Prompter.h"
#include "thesaurus/Thesaurus.h"

namespace ravo {

// The transformations a rule can name (TTraRule::Kind >> 1).
enum class TTransformation : int16_t { DeleteLink3 = 0, MakeVirtualNode = 1 };

// "Delete link 3" and "Make virtual node"; empty for any other kind.
std::string TransformationName(int16_t transformation);

// The Kind of a new, switched-on rule of `transformation`.
constexpr int16_t NewRuleKind(TTransformation transformation) {
  return static_cast<int16_t>(static_cast<int16_t>(transformation) * 2 + 1);
}

// Link types of a rule are 1..255: when any of the three is outside that range the rule matches
// nothing, and the functions below change nothing.
//
// Removes every link from a term X to a term Z of linktype `l2` when X has a link of linktype `l1`
// to some Y and Y has a link of linktype `l3` to Z (with the reciprocals). Each term's references
// are read once, before its removals; a link removed from X no longer serves as the first step of
// a later path from X. The pass over the live terms (from " " on) shows its progress through
// `prompter` (maximum 27, the position from the first letter) with the busy cursor, as does the
// collecting pass of MakeVirtualNode; both are restored also when an exception leaves.
void DeleteLink3(TThesaur& thesaurus, TPrompter& prompter, int16_t l1, int16_t l2, int16_t l3);

// Collects the terms with at least two references of linktype `l3`; for every set of two or more
// such references that two collected terms share (texts compared ignoring letter case), creates
// the node term ":A:B..." linked with `l2` to each member, and replaces the direct links of every
// collected term that holds the whole set by one link of `l1` to the node. A node that cannot be
// a term (a name with "+" or longer than a key) is not made; a term keeps its direct links when
// the node did not get a link to every member, when the term refuses the link to the node, or
// when the term is the node itself.
void MakeVirtualNode(TThesaur& thesaurus, TPrompter& prompter, int16_t l1, int16_t l2, int16_t l3);

// Runs every switched-on rule of thesaurus.TransformRules in list order; switched-off rules are
// skipped. Refused links are silently not made.
void ApplyTransformRules(TThesaur& thesaurus, TPrompter& prompter);

}  // namespace ravo
