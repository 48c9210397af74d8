// The compiled-in version number, file modification times in local time and the about box's lines.
#include "platform/VersionInfo.h"

#include <sys/stat.h>

#include <ctime>

namespace ravo {

TVersionNumber ProgramVersion() {
  return {RAVO_VERSION_MAJOR, RAVO_VERSION_MINOR, RAVO_VERSION_PATCH, RAVO_VERSION_TWEAK};
}

std::optional<TLocalTime> ModificationTime(const std::filesystem::path& file) {
  struct stat status {};
  // The empty path is refused before the call. stat follows a symlink, so the time is that of the
  // link's target.
  if (file.empty() || ::stat(file.c_str(), &status) != 0) return std::nullopt;
  std::tm local{};
  if (::localtime_r(&status.st_mtim.tv_sec, &local) == nullptr) return std::nullopt;
  // tm_year counts from 1900 and tm_mon from 0, so 104 and 4 become 2004 and May. The division
  // drops the rest of the nanoseconds: 999999999 gives 999, never 1000, which keeps within what
  // SecondsText requires.
  return TLocalTime{local.tm_year + 1900,
                    local.tm_mon + 1,
                    local.tm_mday,
                    local.tm_hour,
                    local.tm_min,
                    local.tm_sec,
                    static_cast<int>(status.st_mtim.tv_nsec / 1000000)};
}

std::string SecondsText(int second, int millisecond) {
  std::string text = std::to_string(second);
  if (millisecond == 0) return text;
  // Adding 1000 keeps the zeros in front: 50 becomes "1050", then "050", and the loop below trims
  // it to "05", so 30 seconds read 30.05. The loop stops because a millisecond count other than 0
  // leaves a nonzero digit.
  std::string fraction = std::to_string(1000 + millisecond).substr(1);  // three digits
  while (fraction.back() == '0') fraction.pop_back();
  return text + "." + fraction;
}

std::string VersionText(const TVersionNumber& version, const TLocalTime& built) {
  const auto n = [](int value) { return std::to_string(value); };
  const char* const crlf = "\r\n";
  return "Major version: " + n(version.Major) + "." + crlf +  //
         "Minor version: " + n(version.Minor) + "." + crlf +  //
         "Release: " + n(version.Release) + "." + crlf +      //
         "Build: " + n(version.Build) + crlf +                //
         "Date: " + n(built.Year) + "." + n(built.Month) + "." + n(built.Day) + crlf +
         "Time: " + n(built.Hour) + ":" + n(built.Minute) + ":" +
         SecondsText(built.Second, built.Millisecond);
}

}  // namespace ravo
