// The rules of editing the current report format that the report-format windows and the tool share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "thesaurus/Thesaurus.h"

namespace ravo {

inline constexpr size_t kMaxReportFormatName = 80;

// Makes `typed` the current format's name, cut to its first 80 bytes.
void SetReportFormatName(TThesaur& thesaurus, std::string_view typed);

// True when a format of that name is stored (and not erased).
bool IsReportFormatStored(TThesaur& thesaurus, const std::string& name);

// An item of the linktype lists of a format: the number, a tab, the mnemonic (empty if none).
std::string LinktypeItem(const TThesaur& thesaurus, int32_t linktype);

}  // namespace ravo
