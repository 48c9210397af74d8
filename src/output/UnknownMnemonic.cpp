// The "Unknown mnemonic" question and the reading of its answer.
#include "output/UnknownMnemonic.h"

#include <charconv>

namespace ravo {

// Asks the user for a linktype and reads the typed text strictly, so a cancelled box, which yields
// the default "0", and an unreadable answer both come out as 0.
int16_t LinktypeFromAnswer(const std::string& answer) {
  size_t begin = answer.find_first_not_of(' ');
  size_t end = answer.find_last_not_of(' ');
  if (begin == std::string::npos) return 0;
  if (answer[begin] == '+') ++begin;
  long value = 0;
  const char* first = answer.data() + begin;
  const char* last = answer.data() + end + 1;
  const auto [stop, error] = std::from_chars(first, last, value);
  // Parsing must reach the end of the trimmed text: "12a" stops early and gives 0.
  if (error != std::errc() || stop != last || value < 1 || value > 255) return 0;
  return static_cast<int16_t>(value);
}

int16_t AskUnknownMnemonic(TPrompter& prompter, const std::string& mnemonic) {
  return LinktypeFromAnswer(
      prompter.InputBox("Unknown mnemonic", "Linktype for \"" + mnemonic + "\"", "0"));
}

}  // namespace ravo
