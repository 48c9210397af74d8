// Tests of the about box: its look, the version lines set at each showing from the built file's
// time, the message when that time cannot be read, and Help > About showing it modally.
#include "ui/TTheAboutForm.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QTimer>

#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>
#include <fstream>
#include <string>

#include "UiTest.h"
#include "platform/VersionInfo.h"
#include "ui/DesignScale.h"
#include "ui/RavoApplication.h"
#include "ui/Travoform.h"

namespace ravo {
namespace {

// The first four lines, for the program's own version number.
QString VersionLines() {
  const TVersionNumber v = ProgramVersion();
  return QString::fromStdString("Major version: " + std::to_string(v.Major) + ".\r\n" +
                                "Minor version: " + std::to_string(v.Minor) + ".\r\n" +
                                "Release: " + std::to_string(v.Release) + ".\r\n" +
                                "Build: " + std::to_string(v.Build) + "\r\n");
}

QString ExpectedLines(const char* date, const char* time) {
  return VersionLines() + QString::fromLatin1(date) + QStringLiteral("\r\n") +
         QString::fromLatin1(time);
}

class AboutFormTest : public TWindowTest {
 protected:
  void SetUp() override {
    TWindowTest::SetUp();
    built_ = Path("ravo32");  // the scratch folder exists only from here on
    std::ofstream(built_) << "program";
  }
  // Gives the built file the local time `day` May 2004, 10:20:30 and `millisecond`.
  void SetBuiltTime(int day, long millisecond) {
    std::tm local{};
    local.tm_year = 2004 - 1900;
    local.tm_mon = 4;
    local.tm_mday = day;
    local.tm_hour = 10;
    local.tm_min = 20;
    local.tm_sec = 30;
    local.tm_isdst = -1;
    const timespec when{std::mktime(&local), millisecond * 1'000'000};
    const timespec times[2] = {when, when};
    ASSERT_EQ(::utimensat(AT_FDCWD, built_.c_str(), times, 0), 0);
  }
  // Shows the box modally and closes it with OK; the label's text while it was up.
  QString ShowAndClose(TTheAboutForm& box) {
    QString shown;
    QTimer::singleShot(0, &box, [&] {
      shown = box.VersionLabel->text();
      box.OKButton->click();
    });
    EXPECT_EQ(box.exec(), QDialog::Accepted);
    EXPECT_FALSE(box.isVisible());
    return shown;
  }

  std::string built_;
};

TEST_F(AboutFormTest, EachShowingSetsTheSixLinesFromTheBuiltFilesTime) {
  TTheAboutForm box(TRavoApplication::Instance().Prompter(), nullptr, built_);
  EXPECT_EQ(box.windowTitle(), QStringLiteral("About Ravo32"));
  EXPECT_EQ(box.size(), Scaled(box, QSize(217, 237)));
  EXPECT_EQ(box.VersionLabel->pos(), Scaled(box, QRect(8, 8, 0, 0)).topLeft());
  EXPECT_EQ(box.OKButton->text(), QStringLiteral("OK"));

  SetBuiltTime(3, 500);
  EXPECT_EQ(ShowAndClose(box), ExpectedLines("Date: 2004.5.3", "Time: 10:20:30.5"));
  SetBuiltTime(14, 0);
  EXPECT_EQ(ShowAndClose(box), ExpectedLines("Date: 2004.5.14", "Time: 10:20:30"));
  EXPECT_TRUE(TQtPrompter::ShownMessages().empty());
}

TEST_F(AboutFormTest, AnUnreadableTimeIsReportedAndTheLabelKeepsItsText) {
  TTheAboutForm box(TRavoApplication::Instance().Prompter(), nullptr, Path("missing"));
  box.VersionLabel->setText(QStringLiteral("earlier"));
  TQtPrompter::SetNextAnswer(QMessageBox::Ok);
  EXPECT_EQ(ShowAndClose(box), QStringLiteral("earlier"));
  ASSERT_EQ(TQtPrompter::ShownMessages().size(), 1u);
  const auto& shown = TQtPrompter::ShownMessages().back();
  EXPECT_EQ(shown.Icon, QMessageBox::Information);
  EXPECT_EQ(shown.Text, QStringLiteral("Could not get file version info"));
}

TEST_F(AboutFormTest, HelpAboutShowsTheBoxModallyForTheRunningProgram) {
  TRavoWindows windows;
  Travoform form(windows, TRavoApplication::Instance().Prompter(), lists_);
  TTheAboutForm box(TRavoApplication::Instance().Prompter(), &form);
  windows.ravoform = &form;
  windows.TheAboutForm = &box;
  bool modal = false;
  QString shown;
  QTimer::singleShot(0, &box, [&] {
    modal = box.isVisible() && box.isModal();
    shown = box.VersionLabel->text();
    box.OKButton->click();
  });
  form.findChild<QAction*>(QStringLiteral("About1"))->trigger();
  EXPECT_TRUE(modal);
  EXPECT_TRUE(shown.startsWith(VersionLines() + QStringLiteral("Date: "))) << shown.toStdString();
  EXPECT_EQ(shown.count(QStringLiteral("\r\n")), 5);
}

}  // namespace
}  // namespace ravo
