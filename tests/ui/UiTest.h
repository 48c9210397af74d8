// TUiTest: the fixture of window tests, which must use every answer they queue for the prompter.
#pragma once

#include <gtest/gtest.h>

#include "ui/QtPrompter.h"

namespace ravo {

// Makes a box or input dialog that nobody answered fail the running test (see TQtPrompter).
inline void FailTestOnUnansweredBox() {
  TQtPrompter::SetUnansweredHandler(
      [](const QString& what) { ADD_FAILURE() << what.toStdString(); });
}

class TUiTest : public ::testing::Test {
 protected:
  void SetUp() override { TQtPrompter::ResetTestState(); }
  void TearDown() override {
    EXPECT_TRUE(TQtPrompter::AllAnswersUsed()) << "queued answers were left unused";
    TQtPrompter::ResetTestState();
  }
};

}  // namespace ravo
