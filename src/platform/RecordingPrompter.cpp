// TRecordingPrompter: records calls as lines and answers from its script.
#include "platform/RecordingPrompter.h"

namespace ravo {

namespace {

// Stands in for the user in tests: each call appends one line to Calls, in the order made, and
// questions are answered from two separate queues, one for messages and one for text inputs. Tests
// compare these lines as text, so a changed word or separator here changes what they see.
const char* KindName(TMsgKind kind) {
  switch (kind) {
    case TMsgKind::Error:
      return "Error";
    case TMsgKind::Warning:
      return "Warning";
    case TMsgKind::Information:
      return "Information";
    case TMsgKind::Confirmation:
      return "Confirmation";
  }
  // Reached only by a value outside the enumerators; the switch has no default, so compilers can
  // warn when a new one is not handled.
  return "?";
}

const char* ButtonsName(TMsgButtons buttons) {
  switch (buttons) {
    case TMsgButtons::OK:
      return "OK";
    case TMsgButtons::OKCancel:
      return "OKCancel";
    case TMsgButtons::YesNo:
      return "YesNo";
  }
  return "?";
}

}  // namespace

TMsgAnswer TRecordingPrompter::Message(TMsgKind kind, const std::string& caption,
                                       const std::string& text, TMsgButtons buttons) {
  Calls.push_back(std::string("message ") + KindName(kind) + "|" + caption + "|" + text + "|" +
                  ButtonsName(buttons));
  // A box with only OK also uses up a scripted answer, so a script must count those boxes too. The
  // answer is returned without being matched to the buttons.
  if (!answers_.empty()) {
    TMsgAnswer answer = answers_.front();
    answers_.pop_front();
    return answer;
  }
  return buttons == TMsgButtons::YesNo ? TMsgAnswer::Yes : TMsgAnswer::OK;
}

bool TRecordingPrompter::InputQuery(const std::string& caption, const std::string& prompt,
                                    std::string& value) {
  // Recorded before the answer replaces it, so the line shows the starting value.
  Calls.push_back("input " + caption + "|" + prompt + "|" + value);
  if (inputs_.empty()) return false;
  value = inputs_.front();
  inputs_.pop_front();
  return true;
}

void TRecordingPrompter::ShowProgress(int maximum) {
  Calls.push_back("progress show " + std::to_string(maximum));
}
void TRecordingPrompter::SetProgress(int position) {
  Calls.push_back("progress " + std::to_string(position));
}
void TRecordingPrompter::HideProgress() {
  Calls.push_back("progress hide");
}
void TRecordingPrompter::SetProgressText(const std::string& text) {
  Calls.push_back("progress text " + text);
}
void TRecordingPrompter::BeginBusy() {
  Calls.push_back("busy on");
}
void TRecordingPrompter::EndBusy() {
  Calls.push_back("busy off");
}
void TRecordingPrompter::Beep() {
  Calls.push_back("beep");
}

std::vector<std::string> TRecordingPrompter::Messages() const {
  std::vector<std::string> messages;
  for (const std::string& call : Calls)
    if (call.rfind("message ", 0) == 0) messages.push_back(call);
  return messages;
}

}  // namespace ravo
