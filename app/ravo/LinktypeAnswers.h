// TLinktypeAnswers: the answers to the "Unknown mnemonic" question given on an import's line.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "Commands.h"
#include "output/UnknownMnemonic.h"

namespace ravo::cli {

// The MNEMONIC=N values of one repeated option, and the mnemonics asked about that had none.
class TLinktypeAnswers {
 public:
  // `option` is the option's name without its dashes, e.g. "linktype-for".
  explicit TLinktypeAnswers(std::string option) : option_(std::move(option)) {}

  // False after the usage error for an answer that is not MNEMONIC=N with N from 0 to 255.
  bool Parse(const TArgs& args);
  // The linktype given for `mnemonic`, if one was.
  std::optional<int16_t> Find(const std::string& mnemonic) const;
  // Answers from the option; an unanswered mnemonic gets 0, said once on standard error.
  TLinktypeAsker Asker();

 private:
  std::string option_;
  std::map<std::string, int16_t> answers_;
  std::set<std::string> unanswered_;
};

}  // namespace ravo::cli
