// The computations behind the main window's browsing: page size, scroll mapping, term display.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/CodePage1252.h"
#include "thesaurus/StringPair.h"

namespace ravo {

class TThesaur;

inline constexpr int kTermsItemHeight = 13;  // design pixels of one row of the terms list
inline constexpr int kTermsScrollMin = 0;
inline constexpr int kTermsScrollMax = 100;

// The number of whole rows `itemHeight` pixels high that fit in a terms list `listHeight` pixels
// high (a row and its separating pixel).
int TermsPageSize(int listHeight, int itemHeight = kTermsItemHeight);

// The text of a terms-list item: the term with a byte 1 appended when its last byte is 0, since
// widget text was once cut at byte 0.
std::string ListItemText(std::string_view term);

// A term or reference as the heading edit and the grid show it: a final byte 0 becomes byte 1.
std::string ShownText(std::string_view term);

// The index of the first term of `page` not less than `key` (bytewise), no further than the last
// index; -1 for an empty page.
int FirstIndexNotLess(const std::vector<std::string>& page, std::string_view key);

// The scroll position of a term: its first two bytes map onto 26 letters of 64 steps each.
int ScrollPosOfTerm(std::string_view term, int min = kTermsScrollMin, int max = kTermsScrollMax);

// The two-byte key a thumb position stands for, the inverse of ScrollPosOfTerm: position `max`
// gives the byte after "Z", so the page shows the last terms.
std::string KeyOfThumbPosition(int position, int min = kTermsScrollMin, int max = kTermsScrollMax);

// The list key of a seek text: its first 240 bytes upper-cased; " " when that is below " ".
std::string SeekKey(std::string_view text);

// Whether the references grid stays visible while the heading edit holds `editText`: only while
// the edit shows the heading itself.
bool GridVisibleFor(std::string_view editText, std::string_view headTerm);

// The linktype a letter key picks: that of the first entry of `linktypes` whose mnemonic is not
// empty and begins with `letter` in either case; 0 when there is none.
int LinktypeOfLetter(const TStringPairList& linktypes, char letter);

// The text of a references-grid cell for `entry`: column 0 its linktype's mnemonic, column 1 its
// text as ShownText gives it.
std::string RefCellText(const TThesaur& thesaurus, const TStringPair& entry, int column);

// `text` cut to at most 255 bytes, the length of a short string.
std::string ShortString(std::string_view text);

}  // namespace ravo
