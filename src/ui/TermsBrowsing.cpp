// The computations behind the main window's browsing.
#include "ui/TermsBrowsing.h"

#include <algorithm>

#include "thesaurus/Thesaurus.h"

namespace ravo {

namespace {

constexpr int kLetters = 26;
constexpr int kStepsPerLetter = 64;
constexpr int kScrollSpan = kLetters * kStepsPerLetter;  // values 0 .. 1663
constexpr size_t kSeekLength = 240;

unsigned char ByteAt(std::string_view text, size_t i) {
  return static_cast<unsigned char>(text[i]);
}

}  // namespace

int TermsPageSize(int listHeight, int itemHeight) {
  // A list 130 pixels high with rows of 13 holds 130 / 14 = 9. The limits turn a negative height
  // into 0 and keep the divisor at 2 or more.
  return std::max(0, listHeight) / (std::max(1, itemHeight) + 1);
}

std::string ListItemText(std::string_view term) {
  std::string item(term);
  if (!item.empty() && item.back() == '\0') item.push_back('\x01');
  return item;
}

std::string ShownText(std::string_view term) {
  std::string shown(term);
  if (!shown.empty() && shown.back() == '\0') shown.back() = '\x01';
  return shown;
}

int FirstIndexNotLess(const std::vector<std::string>& page, std::string_view key) {
  if (page.empty()) return -1;
  const int last = static_cast<int>(page.size()) - 1;
  // The search stops at the last index even when that term is less than the key: for the page A, B
  // and the key C the result is 1.
  int i = 0;
  while (i < last && std::string_view(page[static_cast<size_t>(i)]) < key) ++i;
  return i;
}

int ScrollPosOfTerm(std::string_view term, int min, int max) {
  if (term.empty()) return 0;
  // For "B!" this gives 64 + 1 = 65, and 65 * 100 / 1664 is position 3. Terms below "A" are
  // clamped to 0 and terms past the last step to 1663, which gives 99, so the default range never
  // yields 100.
  int v = (ByteAt(term, 0) - 'A') * kStepsPerLetter;
  if (term.size() > 1) v += ByteAt(term, 1) - ' ';
  v = std::clamp(v, 0, kScrollSpan - 1);
  return v * (max - min) / kScrollSpan;
}

std::string KeyOfThumbPosition(int position, int min, int max) {
  // Position 51 of 0 to 100 gives 13.26: the whole part picks "N" and 0.26 * 64 picks step 16, so
  // the key is "N0". `max` must differ from `min`.
  const double f = static_cast<double>(position - min) * kLetters / (max - min);
  const int whole = static_cast<int>(f);
  const int fraction = static_cast<int>((f - whole) * kStepsPerLetter);
  return {static_cast<char>('A' + whole), static_cast<char>(' ' + fraction)};
}

std::string SeekKey(std::string_view text) {
  std::string key = UpperCase1252(text.substr(0, std::min(text.size(), kSeekLength)));
  return key < " " ? std::string(" ") : key;
}

bool GridVisibleFor(std::string_view editText, std::string_view headTerm) {
  // Both forms count as the heading, since a heading ending in byte 0 appears in the edit with
  // byte 1 there.
  return editText == headTerm || editText == ShownText(headTerm);
}

int LinktypeOfLetter(const TStringPairList& linktypes, char letter) {
  const char upper = UpperCase1252(std::string(1, letter))[0];
  for (const TStringPair& entry : linktypes) {
    // The test for empty text must come first, as the comparison reads the first byte. If several
    // mnemonics share the letter, the earliest entry wins.
    if (!entry.Text.empty() && UpperCase1252(entry.Text.substr(0, 1))[0] == upper)
      return entry.Pair.First;
  }
  return 0;
}

std::string RefCellText(const TThesaur& thesaurus, const TStringPair& entry, int column) {
  return column == 0 ? thesaurus.GetMnemonic(entry.Pair.First) : ShownText(entry.Text);
}

std::string ShortString(std::string_view text) {
  return std::string(text.substr(0, std::min<size_t>(text.size(), 255)));
}

}  // namespace ravo
