// The linktype commands' logic without a window: checks, values, messages, incompatible pairs.
#pragma once

#include <cstdint>
#include <string>

namespace ravo {

class TPrompter;
class TThesaur;

// What the linktype dialog shows and stores for one linktype.
struct TLinktypeSettings {
  int16_t ArrowStyle = 0;  // index of the arrow-style item, 0 for none
  int16_t CompoundReciprocal = 0;
  int16_t Reciprocal = 0;
  int16_t Weight = 0;
  std::string Mnemonic;
};

// Define linktype before its dialog: true when the dialog is to be shown for `linktype`; otherwise
// the reason has been told (no thesaurus open, or linktype 0 which always means no link).
bool MayDefineLinktype(const TThesaur* thesaurus, int linktype, TPrompter& prompter);

TLinktypeSettings ReadLinktypeSettings(const TThesaur& thesaurus, int16_t linktype);
// Stores arrow style, compound reciprocal, reciprocal, weight and mnemonic (cut to 255 bytes), in
// that order: the compound reciprocal is recorded only while its linktype has no reciprocal, so it
// is set before SetReciprocal may give it one. Returns why the reciprocal was refused (a compound
// reciprocal, or links that would lose their mirror), empty when everything was stored.
std::string StoreLinktypeSettings(TThesaur& thesaurus, int16_t linktype,
                                  const TLinktypeSettings& settings);

// Keyword linktype with `linktype` the current one: on a read-only thesaurus only tells the keyword
// linktype; otherwise asks to change it to `linktype` (which may be 0, no keyword links) and saves
// the keyword settings on OK.
void KeywordLinktypeCommand(TThesaur& thesaurus, int16_t linktype, TPrompter& prompter);

// The incompatible-linktypes window's "Add": both numbers are taken as 16-bit values and stored as
// one pair, the smaller first. REQUIRES: the thesaurus is writable.
void AddIncompatiblePair(TThesaur& thesaurus, int first, int second);
// Whether "Add" is offered for the two numbers of its spin boxes.
inline bool MayAddIncompatible(bool writable, int first, int second) {
  return writable && first > 0 && second > 0;
}

}  // namespace ravo
