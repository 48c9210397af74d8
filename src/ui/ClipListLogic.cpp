// The term clipboard's sorted list: case-insensitive order, presence, line splitting.
#include "ui/ClipListLogic.h"

#include <algorithm>

#include "thesaurus/TextLines.h"

namespace ravo {

// Equal items keep their order of arrival because upper_bound stops at the first item greater than
// the new one: adding "ASH" to "ash", "Birch" returns 1.
std::size_t TClipList::Add(std::string item) {
  const auto place =
      std::upper_bound(items_.begin(), items_.end(), item,
                       [](const auto& x, const auto& y) { return CompareIgnoringCase(x, y) < 0; });
  // Taken before the insertion, which may move the items to new storage and leave `place` invalid.
  const auto index = static_cast<std::size_t>(place - items_.begin());
  items_.insert(place, std::move(item));
  return index;
}

std::optional<std::size_t> TClipList::AddUnlessPresent(const std::string& term) {
  if (term.empty() || ContainsIgnoringCase(term)) return std::nullopt;
  return Add(term);
}

bool TClipList::ContainsIgnoringCase(std::string_view term) const {
  return std::any_of(items_.begin(), items_.end(),
                     [&](const std::string& item) { return CompareIgnoringCase(item, term) == 0; });
}

void TClipList::Delete(std::size_t index) {
  items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
}

void TClipList::ReplaceWithLines(std::string_view text) {
  // Without a zero byte, find returns npos and substr keeps the whole text.
  text = text.substr(0, text.find('\0'));
  items_.clear();
  // Each line is sorted in through Add, so the text's own order survives only among lines equal
  // ignoring case.
  for (std::string& line : SplitTextLines(text)) Add(std::move(line));
}

std::string TClipList::AllText() const {
  std::string text;
  for (const std::string& item : items_) text += item + "\r\n";
  return text;
}

}  // namespace ravo
