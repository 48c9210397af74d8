// The rules of editing the current report format that the report-format windows and the tool share.
#include "output/ReportFormats.h"

#include <algorithm>
#include <vector>

namespace ravo {

void SetReportFormatName(TThesaur& thesaurus, std::string_view typed) {
  thesaurus.FormatName = std::string(typed.substr(0, kMaxReportFormatName));
}

bool IsReportFormatStored(TThesaur& thesaurus, const std::string& name) {
  std::vector<std::string> names;
  thesaurus.ListReportFormats(names);
  return std::find(names.begin(), names.end(), name) != names.end();
}

std::string LinktypeItem(const TThesaur& thesaurus, int32_t linktype) {
  return std::to_string(linktype) + "\t" + thesaurus.GetMnemonic(static_cast<int16_t>(linktype));
}

}  // namespace ravo
