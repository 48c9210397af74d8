// TClipList: the items of the term clipboard, kept sorted alphabetically ignoring letter case.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "thesaurus/CaseOrder.h"

namespace ravo {

// Duplicates (ignoring case) are kept when they arrive through Add or ReplaceWithLines; only
// AddUnlessPresent refuses them.
class TClipList {
 public:
  const std::vector<std::string>& Items() const { return items_; }

  // Inserts `item` in its sorted place, after the items equal to it ignoring case; returns that
  // place.
  std::size_t Add(std::string item);
  // Adds `term` unless it is empty or already listed ignoring case; returns the place it took.
  std::optional<std::size_t> AddUnlessPresent(const std::string& term);
  bool ContainsIgnoringCase(std::string_view term) const;
  // REQUIRES: index < Items().size().
  void Delete(std::size_t index);
  // Replaces every item by the lines of `text`, which ends at its first zero byte: lines end at
  // CR LF, CR or LF, empty lines are items too, and a line end at the very end adds no line.
  void ReplaceWithLines(std::string_view text);
  // Every item followed by CR LF, in list order; empty for an empty list.
  std::string AllText() const;

 private:
  std::vector<std::string> items_;
};

}  // namespace ravo
