// The rules of the report formats window and of the print options' choice of the current format.
#include "output/ReportFormatEditing.h"

#include <algorithm>

#include "output/ReportFormats.h"

namespace ravo {

// Answers from plain values whether a format or list member may be saved or deleted, and prepares
// what the lists show. DeleteMemberAt applies the same test as the button's rule, so a stale index
// changes nothing.
bool MaySaveReportFormat(std::string_view typedName, bool readOnly) {
  return !typedName.empty() && !readOnly;
}

bool MayDeleteStoredFormat(bool selected, bool readOnly) {
  return selected && !readOnly;
}

// An empty list allows no index, and a selection of -1 fails the lower bound.
bool MayDeleteMember(int count, int selected) {
  return selected >= 0 && selected < count;
}

void DeleteMemberAt(TSortedIntList& set, int index) {
  if (MayDeleteMember(set.Count(), index)) set.Delete(index);
}

std::vector<std::string> LinktypeItems(const TThesaur& thesaurus, const TSortedIntList& set) {
  std::vector<std::string> items;
  for (int32_t i = 0; i < set.Count(); ++i)
    items.push_back(LinktypeItem(thesaurus, set.Items()[i]));
  return items;
}

// Names must match byte for byte, letter case included.
int CurrentFormatIndex(const std::vector<std::string>& names, const std::string& current) {
  const auto found = std::find(names.begin(), names.end(), current);
  return found == names.end() ? -1 : static_cast<int>(found - names.begin());
}

}  // namespace ravo
