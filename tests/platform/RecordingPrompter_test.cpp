// Tests of TRecordingPrompter: the recorded lines, scripted answers and the defaults after them.
#include "platform/RecordingPrompter.h"

#include <gtest/gtest.h>

namespace ravo {
namespace {

// Answers and inputs are scripted separately: the first message takes No and the later query takes
// "WATER". Once the answers run out, a message returns its first button, Yes for YesNo and OK for
// OKCancel.
TEST(TRecordingPrompter, ScriptedAnswersComeFirstThenTheFirstButton) {
  TRecordingPrompter prompter;
  prompter.AnswerNext(TMsgAnswer::No);
  prompter.InputNext("WATER");
  EXPECT_EQ(prompter.Message(TMsgKind::Confirmation, "Delete", "Sure?", TMsgButtons::YesNo),
            TMsgAnswer::No);
  EXPECT_EQ(prompter.Message(TMsgKind::Confirmation, "Delete", "Sure?", TMsgButtons::YesNo),
            TMsgAnswer::Yes);
  EXPECT_EQ(prompter.Message(TMsgKind::Warning, "Save", "", TMsgButtons::OKCancel), TMsgAnswer::OK);

  std::string value = "OLD";
  EXPECT_TRUE(prompter.InputQuery("Seek term", "Term", value));
  EXPECT_EQ(value, "WATER");
  // A query without scripted input returns false and leaves the variable alone, so it still holds
  // "WATER" from the call before.
  EXPECT_FALSE(prompter.InputQuery("Seek term", "Term", value));  // no more scripted input
  EXPECT_EQ(value, "WATER");
  EXPECT_EQ(prompter.InputBox("Name", "", "DEFAULT"), "DEFAULT");
}

TEST(TRecordingPrompter, RecordsEveryCallAsALine) {
  TRecordingPrompter prompter;
  {
    // The inner braces end this scope before the last query, which puts "busy off" after "beep"
    // and ahead of the "input" line.
    TBusyScope busy(prompter);
    prompter.ShowProgress(27);
    prompter.SetProgress(3);
    prompter.HideProgress();
    prompter.Message(TMsgKind::Error, "File read error", "Possible corrupted data",
                     TMsgButtons::OK);
    prompter.Beep();
  }
  std::string value = "x";
  // Nothing is scripted, yet the call is still recorded; the empty prompt shows as two adjacent
  // bars before the value passed in.
  prompter.InputQuery("Seek term", "", value);
  EXPECT_EQ(prompter.Calls,
            (std::vector<std::string>{"busy on", "progress show 27", "progress 3", "progress hide",
                                      "message Error|File read error|Possible corrupted data|OK",
                                      "beep", "busy off", "input Seek term||x"}));
  EXPECT_EQ(prompter.Messages(),
            (std::vector<std::string>{"message Error|File read error|Possible corrupted data|OK"}));
}

}  // namespace
}  // namespace ravo
