// TUiTest, TWindowTest: the fixtures of window tests, which must use every answer they queue.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/RecordingPrompter.h"
#include "support/TestFiles.h"
#include "thesaurus/Thesau32.h"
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

// The same for tests on a thesaurus in a scratch folder: MakeSample writes "sample.the" there.
class TWindowTest : public testing::ScratchDir {
 protected:
  void SetUp() override {
    ScratchDir::SetUp();
    TQtPrompter::ResetTestState();
  }
  void TearDown() override {
    EXPECT_TRUE(TQtPrompter::AllAnswersUsed()) << "queued answers were left unused";
    ScratchDir::TearDown();
  }
  // Creates the thesaurus and lets `fill` give it its contents; the file is closed afterwards.
  template <typename Fill>
  void MakeSample(Fill fill) {
    TRecordingPrompter quiet;
    TThesaur thesaurus(Path("sample"), quiet, lists_);
    fill(thesaurus);
  }
  std::string SamplePath() const { return Path("sample.the"); }

  TAncillaryLists lists_;
};

}  // namespace ravo
