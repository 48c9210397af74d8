// TConsolePrompter: a TPrompter for the command-line tool, on standard error and the terminal.
#pragma once

#include <cstdio>
#include <optional>

#include "platform/Prompter.h"

namespace ravo {

class TConsolePrompter : public TPrompter {
 public:
  // Messages are written to `out`; questions are read from `in` when it is a terminal.
  explicit TConsolePrompter(std::FILE* out = stderr, std::FILE* in = stdin);

  // An answer given on the command line (--yes / --no) for every question with two choices;
  // without one a question is asked on the terminal, and answered No (or Cancel) without one.
  void SetPresetAnswer(bool yes) { preset_ = yes; }

  TMsgAnswer Message(TMsgKind kind, const std::string& caption, const std::string& text,
                     TMsgButtons buttons) override;
  bool InputQuery(const std::string& caption, const std::string& prompt,
                  std::string& value) override;
  void ShowProgress(int) override {}
  void SetProgress(int) override {}
  void HideProgress() override {}
  void BeginBusy() override {}
  void EndBusy() override {}
  void Beep() override;

 private:
  bool InteractiveInput() const;
  bool ReadLine(std::string& line);

  std::FILE* out_;
  std::FILE* in_;
  std::optional<bool> preset_;
};

}  // namespace ravo
