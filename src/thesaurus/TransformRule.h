// TTraRule: one structure-transformation rule, and the byte layout of the rules record.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ravo {

// Kind: bit 0 set = enabled; Kind >> 1 = the transformation (0 "Delete link 3",
// 1 "Make virtual node").
struct TTraRule {
  int16_t Kind = 0;
  int16_t Linktype1 = 0;
  int16_t Linktype2 = 0;
  int16_t Linktype3 = 0;

  bool operator==(const TTraRule&) const = default;
};

using TTraRuleList = std::vector<TTraRule>;

// The record: each rule as four int16, then int16 0. A disabled "Delete link 3" rule has Kind 0,
// the same bytes as the end mark; a 0 followed by at least six more bytes starts a rule, so every
// rule written is read back unchanged.
std::string EncodeTransformRules(const TTraRuleList& rules);
TTraRuleList DecodeTransformRules(std::string_view data);

}  // namespace ravo
