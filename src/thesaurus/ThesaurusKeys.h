// The settings keys of a thesaurus file; every one begins with byte 0 and sorts before any term.
#pragma once

#include <string>
#include <string_view>

namespace ravo::thekeys {

using namespace std::string_view_literals;

inline constexpr std::string_view kLinktypes = "\x00"sv;
inline constexpr std::string_view kWeights = "\x00\x01"sv;
inline constexpr std::string_view kKeywordSettings = "\x00\x02"sv;
inline constexpr std::string_view kIncompatibles = "\x00\x03"sv;
inline constexpr std::string_view kCompoundReciprocals = "\x00\x04"sv;
inline constexpr std::string_view kReportFormatPrefix = "\x00\x05"sv;
inline constexpr std::string_view kArrowStyles = "\x00\x06"sv;
inline constexpr std::string_view kTransformRules = "\x00\x07"sv;

// Keys below the one-byte key 01 are settings keys: templates and settings copies take them all.
inline bool IsSettingsKey(std::string_view key) {
  return key < "\x01"sv;
}
// Term listings leave out every key below the one-byte key 20 (space).
inline bool IsBelowTerms(std::string_view key) {
  return key < "\x20"sv;
}

// The key of a stored report format: 00 05 and the name, cut to 82 bytes in all.
inline std::string ReportFormatKey(std::string_view name) {
  std::string key(kReportFormatPrefix);
  key.append(name);
  if (key.size() > 82) key.resize(82);
  return key;
}

}  // namespace ravo::thekeys
