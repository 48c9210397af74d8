// The program's version for the about box: the compiled-in number and the executable's date.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace ravo {

// M.N.R.B: major, minor, release and build, as the build was given them.
struct TVersionNumber {
  int Major = 0;
  int Minor = 0;
  int Release = 0;
  int Build = 0;
};

// The version the program was built as (the top project's VERSION).
TVersionNumber ProgramVersion();

// A moment in local time, to the millisecond; Month and Day count from 1.
struct TLocalTime {
  int Year = 0;
  int Month = 1;
  int Day = 1;
  int Hour = 0;
  int Minute = 0;
  int Second = 0;
  int Millisecond = 0;
};

// When `file` was last modified, in the local time zone; nullopt when that cannot be read.
std::optional<TLocalTime> ModificationTime(const std::filesystem::path& file);

// The seconds with the milliseconds as a fraction, in the shortest decimal form: 30.5, 30.25,
// 30 when the milliseconds are 0. REQUIRES: 0 <= millisecond <= 999.
std::string SecondsText(int second, int millisecond);

// The six lines of the about box joined by CR LF, without a line end after the last:
// "Major version: 1.", "Minor version: 0.", "Release: 0.", "Build: 0", "Date: 2004.5.3",
// "Time: 10:20:30.5". Numbers carry no leading zeros.
std::string VersionText(const TVersionNumber& version, const TLocalTime& built);

}  // namespace ravo
