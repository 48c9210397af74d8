// Tests of the about box's version lines: the seconds' shortest form, the six lines, and a file's
// modification time read back in local time.
#include "platform/VersionInfo.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <optional>
#include <string>

#include "support/TestFiles.h"

namespace ravo {
namespace {

TEST(VersionInfo, SecondsTakeTheShortestDecimalForm) {
  const struct {
    int second, millisecond;
    const char* text;
  } rows[] = {{30, 500, "30.5"}, {30, 250, "30.25"},  {30, 0, "30"},   {30, 5, "30.005"},
              {0, 0, "0"},       {59, 999, "59.999"}, {7, 100, "7.1"}, {0, 10, "0.01"}};
  for (const auto& row : rows)
    EXPECT_EQ(SecondsText(row.second, row.millisecond), row.text)
        << row.second << " s " << row.millisecond << " ms";
}

TEST(VersionInfo, SixLinesJoinedByCrLfWithoutLeadingZeros) {
  EXPECT_EQ(VersionText({1, 2, 3, 4}, {2004, 5, 3, 10, 20, 30, 500}),
            "Major version: 1.\r\nMinor version: 2.\r\nRelease: 3.\r\nBuild: 4\r\n"
            "Date: 2004.5.3\r\nTime: 10:20:30.5");
  EXPECT_EQ(VersionText({10, 0, 0, 12}, {2021, 12, 31, 9, 5, 7, 0}),
            "Major version: 10.\r\nMinor version: 0.\r\nRelease: 0.\r\nBuild: 12\r\n"
            "Date: 2021.12.31\r\nTime: 9:5:7");
}

// Runs with the time zone `zone`, so that local time differs from UTC; the old zone comes back.
class LocalZone {
 public:
  explicit LocalZone(const char* zone) {
    if (const char* old = std::getenv("TZ")) old_ = old;
    ::setenv("TZ", zone, 1);
    ::tzset();
  }
  ~LocalZone() {
    if (old_)
      ::setenv("TZ", old_->c_str(), 1);
    else
      ::unsetenv("TZ");
    ::tzset();
  }

 private:
  std::optional<std::string> old_;
};

class VersionInfoFile : public testing::ScratchDir {};

TEST_F(VersionInfoFile, ModificationTimeIsReadInLocalTimeWithMilliseconds) {
  const LocalZone zone("EST5EDT");  // 3 May 2004 is in daylight saving time there: UTC-4
  const std::string file = Path("ravo32");
  std::ofstream(file) << "program";

  std::tm local{};
  local.tm_year = 2004 - 1900;
  local.tm_mon = 4;
  local.tm_mday = 3;
  local.tm_hour = 10;
  local.tm_min = 20;
  local.tm_sec = 30;
  local.tm_isdst = -1;
  const timespec times[2] = {{std::mktime(&local), 500'000'000},
                             {std::mktime(&local), 500'000'000}};
  ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
  ASSERT_EQ(times[0].tv_sec, 1083594030);  // 14:20:30 UTC

  const std::optional<TLocalTime> built = ModificationTime(file);
  ASSERT_TRUE(built.has_value());
  EXPECT_EQ(VersionText({1, 0, 0, 0}, *built),
            "Major version: 1.\r\nMinor version: 0.\r\nRelease: 0.\r\nBuild: 0\r\n"
            "Date: 2004.5.3\r\nTime: 10:20:30.5");
}

TEST_F(VersionInfoFile, AMissingFileHasNoModificationTime) {
  EXPECT_FALSE(ModificationTime(Path("missing")).has_value());
  EXPECT_FALSE(ModificationTime("").has_value());
}

}  // namespace
}  // namespace ravo
