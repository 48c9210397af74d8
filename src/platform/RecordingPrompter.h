// TRecordingPrompter: a TPrompter for tests that records every call and answers from a script.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/Prompter.h"

namespace ravo {

class TRecordingPrompter : public TPrompter {
 public:
  // One recorded call, written as a line such as "message Error|File read error|Possible corrupted
  // data|OK", "input Seek term||", "progress show 27", "progress 3", "progress text heading 3 of
  // 9", "progress hide", "busy on", "busy off" or "beep", so that tests compare whole
  // conversations.
  std::vector<std::string> Calls;

  // Scripted answers, used front first. A message with no scripted answer gets the box's first
  // button (OK or Yes); an input query with none is cancelled.
  void AnswerNext(TMsgAnswer answer) { answers_.push_back(answer); }
  void InputNext(const std::string& text) { inputs_.push_back(text); }

  TMsgAnswer Message(TMsgKind kind, const std::string& caption, const std::string& text,
                     TMsgButtons buttons) override;
  bool InputQuery(const std::string& caption, const std::string& prompt,
                  std::string& value) override;
  void ShowProgress(int maximum) override;
  void SetProgress(int position) override;
  void HideProgress() override;
  void SetProgressText(const std::string& text) override;
  void BeginBusy() override;
  void EndBusy() override;
  void Beep() override;

  // The recorded message calls only, for tests that do not care about progress and cursor.
  std::vector<std::string> Messages() const;

 private:
  std::deque<TMsgAnswer> answers_;
  std::deque<std::string> inputs_;
};

}  // namespace ravo
