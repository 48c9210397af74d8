// The byte layout of the transformation rules record.
#include "thesaurus/TransformRule.h"

#include "storage/Bytes.h"
#include "thesaurus/RecordIO.h"

namespace ravo {
namespace {
constexpr size_t kRuleLinktypeBytes = 6;
}

std::string EncodeTransformRules(const TTraRuleList& rules) {
  std::string out;
  for (const TTraRule& rule : rules) {
    AppendInt16(out, rule.Kind);
    AppendInt16(out, rule.Linktype1);
    AppendInt16(out, rule.Linktype2);
    AppendInt16(out, rule.Linktype3);
  }
  AppendInt16(out, 0);
  return out;
}

TTraRuleList DecodeTransformRules(std::string_view data) {
  // Fields that a short record lacks read as 0.
  size_t pos = 0;
  auto next = [&]() {
    uint8_t bytes[2] = {0, 0};
    for (uint8_t& byte : bytes)
      if (pos < data.size()) byte = static_cast<uint8_t>(data[pos++]);
    return GetInt16(bytes);
  };
  TTraRuleList rules;
  while (pos < data.size()) {
    TTraRule rule;
    rule.Kind = next();
    if (rule.Kind == 0 && data.size() - pos < kRuleLinktypeBytes) break;  // the end mark
    rule.Linktype1 = next();
    rule.Linktype2 = next();
    rule.Linktype3 = next();
    rules.push_back(rule);
  }
  return rules;
}

}  // namespace ravo
