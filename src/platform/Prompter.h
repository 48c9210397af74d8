// TPrompter: the port through which core code talks to the user (messages, input, progress,
// cursor).
#pragma once

#include <string>

namespace ravo {

enum class TMsgKind { Error, Warning, Information, Confirmation };
enum class TMsgButtons { OK, OKCancel, YesNo };
enum class TMsgAnswer { OK, Cancel, Yes, No };

// Core code never shows anything itself; it calls the prompter it was given. The desktop program
// implements this with message boxes and the progress window, the command-line tool with the
// terminal, and tests with a recording that answers from a script.
class TPrompter {
 public:
  virtual ~TPrompter() = default;

  // Shows a message box and returns the button chosen (OK for a box with only OK).
  virtual TMsgAnswer Message(TMsgKind kind, const std::string& caption, const std::string& text,
                             TMsgButtons buttons) = 0;

  // Asks for a line of text, starting from `value`. Returns false when cancelled; `value` then
  // keeps what it held.
  virtual bool InputQuery(const std::string& caption, const std::string& prompt,
                          std::string& value) = 0;

  // The progress window of long operations: shown with a maximum, moved, hidden.
  virtual void ShowProgress(int maximum) = 0;
  virtual void SetProgress(int position) = 0;
  virtual void HideProgress() = 0;
  // A line of text on the progress window, such as "heading 120 of 13,446", until it is hidden;
  // prompters without a window have nowhere to show it.
  virtual void SetProgressText(const std::string& /*text*/) {}

  // The busy (hourglass) cursor, shown and restored in pairs.
  virtual void BeginBusy() = 0;
  virtual void EndBusy() = 0;

  virtual void Beep() = 0;

  // Delphi-style InputBox: the answer, or `defaultValue` when the box is cancelled.
  std::string InputBox(const std::string& caption, const std::string& prompt,
                       const std::string& defaultValue) {
    std::string value = defaultValue;
    return InputQuery(caption, prompt, value) ? value : defaultValue;
  }
};

// Keeps the busy cursor shown for the lifetime of a scope, also when an exception leaves it.
class TBusyScope {
 public:
  explicit TBusyScope(TPrompter& prompter) : prompter_(prompter) { prompter_.BeginBusy(); }
  ~TBusyScope() { prompter_.EndBusy(); }
  TBusyScope(const TBusyScope&) = delete;
  TBusyScope& operator=(const TBusyScope&) = delete;

 private:
  TPrompter& prompter_;
};

// Keeps the progress window shown for the lifetime of a scope, also when an exception leaves it.
class TProgressScope {
 public:
  TProgressScope(TPrompter& prompter, int maximum) : prompter_(prompter) {
    prompter_.ShowProgress(maximum);
  }
  ~TProgressScope() { prompter_.HideProgress(); }
  TProgressScope(const TProgressScope&) = delete;
  TProgressScope& operator=(const TProgressScope&) = delete;

 private:
  TPrompter& prompter_;
};

}  // namespace ravo
