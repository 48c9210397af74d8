// TThesaur: the stored report formats (key 00 05 + name) and the current one.
#include "thesaurus/RecordIO.h"
#include "thesaurus/Thesaurus.h"

namespace ravo {
namespace {
// Saves the current report settings under a name and brings them back. Loading and saving must
// keep the same field order: Excluders ended by 0, Levels, Followed ended by 0, RtfSubst,
// HtmlSubst.
constexpr size_t kMaxFormatName = 80;
}

void TThesaur::LoadReportFormat(const std::string& name) {
  Excluders = TSortedIntList(10, 10);
  Followed = TSortedIntList(10, 10);
  HtmlSubst = 0;
  RtfSubst = 0;
  // For an unknown name the lists and both numbers are already reset, while FormatName and Levels
  // keep their values.
  if (!FindKey(thekeys::ReportFormatKey(name))) return;
  // 80 bytes of name and the 2 prefix bytes make the 82 that ReportFormatKey allows, so the
  // shortened name still leads to the same key.
  FormatName = name.substr(0, kMaxFormatName);
  BeginRead();
  for (int16_t value = ReadInt16(*this); value != 0; value = ReadInt16(*this)) Excluders.Add(value);
  if (!EndOfData()) Levels = ReadByte(*this);
  for (int16_t value = ReadInt16(*this); value != 0; value = ReadInt16(*this)) Followed.Add(value);
  if (!EndOfData()) RtfSubst = ReadInt16(*this);
  if (!EndOfData()) HtmlSubst = ReadInt16(*this);
}

void TThesaur::SaveReportFormat() {
  if (!AddKey(thekeys::ReportFormatKey(FormatName))) return;
  std::string record;
  auto appendList = [&record](const TSortedIntList& list) {
    for (int32_t i = 0; i < list.Count(); ++i)
      AppendInt16(record, static_cast<int16_t>(list.Items()[i]));
    AppendInt16(record, 0);
  };
  appendList(Excluders);
  AppendByte(record, Levels);
  appendList(Followed);
  AppendInt16(record, RtfSubst);
  AppendInt16(record, HtmlSubst);
  WriteRecord(*this, record);
}

void TThesaur::DeleteReportFormat(const std::string& name) {
  EraseKey(thekeys::ReportFormatKey(name));
}

void TThesaur::ListReportFormats(std::vector<std::string>& list) {
  FindKey(thekeys::kReportFormatPrefix);
  for (std::string key = GetKey(); key.starts_with(thekeys::kReportFormatPrefix); key = GetKey()) {
    if (!NoData()) list.push_back(key.substr(thekeys::kReportFormatPrefix.size()));
    if (!NextKey()) break;
  }
}

}  // namespace ravo
