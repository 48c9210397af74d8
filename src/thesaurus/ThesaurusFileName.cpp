// Thesaurus file names: the ".THE" extension in any letter case, and base names of paths.
#include "thesaurus/ThesaurusFileName.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

namespace ravo {
namespace {

// Turns a base name into the file it stands for on disk, and a path back into a base name.
// ThesaurusFileName probes the lower-case spelling, then the upper-case one, and scans the folder
// only when both probes fail. The base name itself must match exactly; only the extension is
// compared without regard to case. Probe errors go into an error_code and count as "no such file".
bool SameIgnoringAsciiCase(std::string_view a, std::string_view b) {
  auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [&](char x, char y) { return lower(x) == lower(y); });
}

std::string LowerAscii(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return text;
}

}  // namespace

std::string ThesaurusFileName(const std::string& baseName) {
  std::string name = baseName + ".THE";
  // A 253-byte base name gives 257 bytes and is cut to end in ".T", which then serves as the
  // extension below.
  if (name.size() > 255) name.resize(255);
  if (name.size() <= baseName.size()) return name;  // nothing of the extension is left

  const std::string extension = name.substr(baseName.size());
  const std::string lowerName = baseName + LowerAscii(extension);
  std::error_code error;
  for (const std::string& candidate : {lowerName, name})
    if (std::filesystem::is_regular_file(candidate, error)) return candidate;

  // Any other mixture of cases: look through the folder for the base name's entries.
  const std::filesystem::path base(baseName);
  const std::string stem = base.filename().string();
  const std::filesystem::path folder = base.has_parent_path() ? base.parent_path() : ".";
  std::vector<std::string> matches;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    const std::string entry = it->path().filename().string();
    // The equal sizes make the stem and extension fill the entry exactly: "animals" accepts
    // "animals.The" but not "animals.The2".
    if (entry.size() == stem.size() + extension.size() && entry.starts_with(stem) &&
        SameIgnoringAsciiCase(std::string_view(entry).substr(stem.size()), extension) &&
        it->is_regular_file(error))
      matches.push_back(entry);
  }
  if (matches.empty()) return lowerName;
  std::sort(matches.begin(), matches.end());  // the same choice whatever the folder's order
  // Without a folder in the base name the "." used for the scan is left out of the result.
  return (base.has_parent_path() ? (folder / matches.front()).string() : matches.front());
}

std::string ThesaurusBaseName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  const size_t dot = path.find_last_of('.');
  // Only the last extension goes: "animals.v2.THE" gives "animals.v2".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path;
  return path.substr(0, dot);
}

bool IsSameFile(const std::string& a, const std::string& b) {
  std::error_code error;
  return std::filesystem::equivalent(a, b, error) && !error;
}

}  // namespace ravo
