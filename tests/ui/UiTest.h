// TUiTest, TWindowTest: the fixtures of window tests, which must use every answer they queue.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <QDialog>
#include <QEvent>
#include <QFile>
#include <QTimer>

#include <deque>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/RecordingPrompter.h"
#include "support/TestFiles.h"
#include "thesaurus/Thesaurus.h"
#include "ui/QtPrompter.h"
#include "ui/Travoform.h"

namespace ravo {

// Makes a box or input dialog that nobody answered fail the running test (see TQtPrompter).
inline void FailTestOnUnansweredBox() {
  TQtPrompter::SetUnansweredHandler(
      [](const QString& what) { ADD_FAILURE() << what.toStdString(); });
}

// A file name as a Qt dialog shows it.
inline QString Q(const std::string& path) {
  return QFile::decodeName(path.c_str());
}

// Takes the write permission from the file at `path` and opens it in `form` as a user without
// write access would (as nobody when the tests run as root, who may write anything). False when
// that cannot be arranged here or the thesaurus did not open read-only.
inline bool OpenReadOnly(Travoform& form, const std::string& path) {
  namespace fs = std::filesystem;
  fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const bool root = ::geteuid() == 0;
  if (root && ::seteuid(65534) != 0) return false;
  form.OpenThesaurus(path);
  return (!root || ::seteuid(0) == 0) && form.Thesaurus() && form.Thesaurus()->ReadOnly();
}

// Plays the user at a modal dialog: each time the dialog is shown, the next step runs inside its
// event loop. A showing without a step fails the test and cancels the dialog.
class TDialogScript : public QObject {
 public:
  explicit TDialogScript(QDialog& dialog) : dialog_(dialog) { dialog_.installEventFilter(this); }
  ~TDialogScript() override {
    dialog_.removeEventFilter(this);
    EXPECT_TRUE(steps_.empty()) << "the dialog was shown fewer times than scripted";
  }
  TDialogScript& Then(std::function<void()> step) {
    steps_.push_back(std::move(step));
    return *this;
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Show) QTimer::singleShot(0, &dialog_, [this] { RunNext(); });
    return false;
  }

 private:
  void RunNext() {
    if (steps_.empty()) {
      ADD_FAILURE() << "the dialog was shown with no step left";
      dialog_.reject();
      return;
    }
    const std::function<void()> step = std::move(steps_.front());
    steps_.pop_front();
    step();
  }

  QDialog& dialog_;
  std::deque<std::function<void()>> steps_;
};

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
