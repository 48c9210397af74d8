// TConsolePrompter: messages as "caption: text" lines, questions answered on the terminal.
#include "platform/ConsolePrompter.h"

#include <unistd.h>

namespace ravo {

// Prints messages to one stream and reads answers from another. A question with two choices is
// settled by the preset answer if there is one, then by No or Cancel when the input is no
// terminal, and only then by asking. Text queries do not look at the preset and count as cancelled
// without a terminal.
TConsolePrompter::TConsolePrompter(std::FILE* out, std::FILE* in) : out_(out), in_(in) {}

bool TConsolePrompter::InteractiveInput() const {
  return in_ && isatty(fileno(in_)) == 1;
}

bool TConsolePrompter::ReadLine(std::string& line) {
  line.clear();
  // An int is needed to tell EOF from the byte 0xFF.
  int c;
  while ((c = std::fgetc(in_)) != EOF && c != '\n') line.push_back(static_cast<char>(c));
  if (!line.empty() && line.back() == '\r') line.pop_back();
  // A last line without a newline still counts; false means the input ended with nothing in the
  // line.
  return c != EOF || !line.empty();
}

TMsgAnswer TConsolePrompter::Message(TMsgKind kind, const std::string& caption,
                                     const std::string& text, TMsgButtons buttons) {
  const char* label = kind == TMsgKind::Error     ? "error"
                      : kind == TMsgKind::Warning ? "warning"
                                                  : "";
  std::string line = caption;
  if (!text.empty()) line += (line.empty() ? "" : ": ") + text;
  if (*label) line = std::string(label) + ": " + line;
  std::fprintf(out_, "%s\n", line.c_str());
  if (buttons == TMsgButtons::OK) return TMsgAnswer::OK;

  const TMsgAnswer yes = buttons == TMsgButtons::YesNo ? TMsgAnswer::Yes : TMsgAnswer::OK;
  const TMsgAnswer no = buttons == TMsgButtons::YesNo ? TMsgAnswer::No : TMsgAnswer::Cancel;
  if (preset_) {
    std::fprintf(out_, "%s\n", *preset_ ? "(answered yes)" : "(answered no)");
    return *preset_ ? yes : no;
  }
  if (!InteractiveInput()) {
    std::fprintf(out_, "(no terminal: answered no)\n");
    return no;
  }
  // Any other answer, an empty line included, asks again. The end of the input has to leave the
  // loop, or it would repeat forever.
  for (;;) {
    std::fprintf(out_, "[y/n] ");
    std::fflush(out_);
    std::string answer;
    if (!ReadLine(answer)) return no;
    if (answer == "y" || answer == "Y" || answer == "yes") return yes;
    if (answer == "n" || answer == "N" || answer == "no") return no;
  }
}

bool TConsolePrompter::InputQuery(const std::string& caption, const std::string& prompt,
                                  std::string& value) {
  if (!InteractiveInput()) return false;
  std::fprintf(out_, "%s: %s [%s] ", caption.c_str(), prompt.c_str(), value.c_str());
  std::fflush(out_);
  std::string answer;
  if (!ReadLine(answer)) return false;
  // Pressing Enter alone accepts the value shown in brackets.
  if (!answer.empty()) value = answer;
  return true;
}

void TConsolePrompter::Beep() {
  std::fputc('\a', out_);
  std::fflush(out_);
}

}  // namespace ravo
