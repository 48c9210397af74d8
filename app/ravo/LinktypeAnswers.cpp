// TLinktypeAnswers: MNEMONIC=N read from the command line.
#include "LinktypeAnswers.h"

#include "ThesaurusCli.h"

namespace ravo::cli {

// Collects the answers first and serves them later through Asker, whose function holds this
// object's address, so the object must outlive it. An answer is split at its last '=', which lets
// a mnemonic contain one itself.
bool TLinktypeAnswers::Parse(const TArgs& args) {
  for (const std::string& answer : args.Values(option_)) {
    const size_t equals = answer.rfind('=');
    const auto linktype =
        equals == std::string::npos ? std::nullopt : ParseNumber(answer.substr(equals + 1), 0, 255);
    if (!linktype) {
      UsageError("--" + option_ + " must be MNEMONIC=N with N from 0 to 255: " + answer);
      return false;
    }
    // A mnemonic given twice keeps its last number.
    answers_[FromConsole(answer.substr(0, equals))] = static_cast<int16_t>(*linktype);
  }
  return true;
}

std::optional<int16_t> TLinktypeAnswers::Find(const std::string& mnemonic) const {
  const auto it = answers_.find(mnemonic);
  if (it == answers_.end()) return std::nullopt;
  return it->second;
}

TLinktypeAsker TLinktypeAnswers::Asker() {
  return [this](const std::string& mnemonic) {
    if (const std::optional<int16_t> answer = Find(mnemonic)) return *answer;
    // The insertion succeeds only the first time a mnemonic is missed, which keeps the message
    // from repeating.
    if (unanswered_.insert(mnemonic).second)
      PrintError("no linktype for \"" + ToConsole(mnemonic) + "\"; its links were skipped");
    return int16_t{0};
  };
}

}  // namespace ravo::cli
