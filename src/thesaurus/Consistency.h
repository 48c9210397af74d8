// The consistency report: structural faults of a thesaurus that its editing commands would never
// make but that damaged, converted or hand-edited files hold, and the repair of those that have
// one sure mending.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Prompter.h"
#include "thesaurus/Thesaurus.h"

namespace ravo {

enum class TFindingKind : uint8_t {
  MissingReciprocal,     // a reference whose target does not hold the reciprocal back
  DanglingReference,     // a reference to a term that does not exist or is deleted
  BroaderCycle,          // terms that are each other's broader terms, round a cycle
  LeadInToLeadIn,        // a USE reference whose target is itself a lead-in term
  LeadInWithReferences,  // a lead-in term that also has other references
  NoReferences,          // a term with no references at all
  SimilarHeadings,       // headings that differ only in punctuation or blanks
  UnnamedLinktype,       // links of a linktype that has no mnemonic
  KeywordEntryNowhere,   // a keyword entry pointing at no live term
};

struct TFinding {
  TFindingKind Kind = TFindingKind::MissingReciprocal;
  std::string Term{};                // the term (or keyword entry) the finding is about
  std::string Target{};              // the link's target, for findings about one link
  int16_t Linktype = 0;              // that link's linktype
  int16_t Expected = 0;              // MissingReciprocal: the linktype the target should hold back
  int16_t Held = 0;                  // MissingReciprocal: the linktype it holds instead (0: none)
  bool TargetDeleted = false;        // DanglingReference, KeywordEntryNowhere: deleted, not missing
  std::vector<std::string> Terms{};  // BroaderCycle, SimilarHeadings: every term, in key order
};

// The kind's name in reports, e.g. "missing-reciprocal".
const char* FindingKindName(TFindingKind kind);
// Whether FixFinding mends findings of this kind.
bool IsFixable(TFindingKind kind);
// A linktype as reports name it: its mnemonic, else its number.
std::string LinktypeName(const TThesaur& thesaurus, int16_t linktype);
// One line saying what is wrong, with mnemonics where the linktypes have them.
std::string DescribeFinding(const TThesaur& thesaurus, const TFinding& finding);

// Every finding of the thesaurus: first those about single terms, in key order, then the cycles
// and the groups of similar headings. Reads every key once (with the progress window) and checks
// in memory; writes nothing. The broader linktype is the one whose mnemonic is "BT" and the lead-in
// linktype the one whose mnemonic is "USE"; without them those checks are skipped.
std::vector<TFinding> CheckConsistency(TThesaur& thesaurus, TPrompter& prompter);

// What mending one finding did.
struct TFixOutcome {
  bool Changed = false;
  std::string Text;  // what was changed, or why nothing was
};

// Mends the fixable findings through the model's SetLink, so that each change keeps its other
// half: a missing reciprocal is added (a stray compound reciprocal is taken away), a dangling
// reference is removed, and a keyword entry left without links is erased. Findings about a pair of
// terms already mended in this run are passed over, so two findings about one pair never undo
// each other. Returns one outcome per fixable finding, in order.
std::vector<TFixOutcome> FixFindings(TThesaur& thesaurus, const std::vector<TFinding>& findings);

}  // namespace ravo
