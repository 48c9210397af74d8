// The term clipboard's sorted list: case-insensitive order, presence, line splitting.
#include "ui/ClipListLogic.h"

#include <algorithm>

namespace ravo {

namespace {

unsigned char CapitalOf(unsigned char byte) {
  if (byte >= 'a' && byte <= 'z') return static_cast<unsigned char>(byte - 0x20);
  if (byte >= 0xE0 && byte != 0xF7 && byte != 0xFF) return static_cast<unsigned char>(byte - 0x20);
  switch (byte) {
    case 0x9A:  // š
    case 0x9C:  // œ
    case 0x9E:  // ž
      return static_cast<unsigned char>(byte - 0x10);
    case 0xFF:  // ÿ
      return 0x9F;
    default:
      return byte;
  }
}

}  // namespace

int CompareIgnoringCase(std::string_view a, std::string_view b) {
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    const int diff =
        CapitalOf(static_cast<unsigned char>(a[i])) - CapitalOf(static_cast<unsigned char>(b[i]));
    if (diff != 0) return diff;
  }
  return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

std::size_t TClipList::Add(std::string item) {
  const auto place =
      std::upper_bound(items_.begin(), items_.end(), item,
                       [](const auto& x, const auto& y) { return CompareIgnoringCase(x, y) < 0; });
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
  text = text.substr(0, text.find('\0'));
  items_.clear();
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = std::min(text.find_first_of("\r\n", start), text.size());
    Add(std::string(text.substr(start, end - start)));
    if (end == text.size()) break;
    start = end + 1;
    if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
  }
}

std::string TClipList::AllText() const {
  std::string text;
  for (const std::string& item : items_) text += item + "\r\n";
  return text;
}

}  // namespace ravo
