// The rules of the report formats window and of the print options' choice of the current format:
// which buttons may act, and what the linktype lists show.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "storage/IntLists.h"
#include "thesaurus/Thesaurus.h"

namespace ravo {

// "&Save ->": a name is typed and the thesaurus may be written.
bool MaySaveReportFormat(std::string_view typedName, bool readOnly);
// "&Delete" of a stored format: one is selected and the thesaurus may be written.
bool MayDeleteStoredFormat(bool selected, bool readOnly);
// "Delete" under a linktype list: the list has members and one of them is selected.
bool MayDeleteMember(int count, int selected);

// Removes the member at `index` of the list as shown; nothing outside it.
void DeleteMemberAt(TSortedIntList& set, int index);

// The items of a linktype list: each member in ascending order as LinktypeItem shows it.
std::vector<std::string> LinktypeItems(const TThesaur& thesaurus, const TSortedIntList& set);

// The place of the current format's name among `names`, or -1 when it is not one of them.
int CurrentFormatIndex(const std::vector<std::string>& names, const std::string& current);

}  // namespace ravo
