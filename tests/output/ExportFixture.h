// Test fixture for the exports: records in any link order, output files as text, and the
// programs that read the exports back.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "output/OutputFixture.h"
#include "thesaurus/RecordIO.h"

namespace ravo::testing {

class ExportTest : public OutputTest {
 protected:
  // Gives `key` exactly these links in this order (converted files may hold any order).
  static void Record(TThesaur& th, const std::string& key,
                     const std::vector<std::pair<int, std::string>>& links) {
    th.AddTerm(key);
    th.EraseKey(key);
    th.AddKey(key);
    std::string bytes;
    for (size_t i = 0; i < links.size(); ++i) {
      if (i == 0 || links[i].first != links[i - 1].first) {
        if (i > 0) AppendShortString(bytes, "");
        AppendInt16(bytes, static_cast<int16_t>(links[i].first));
      }
      AppendShortString(bytes, links[i].second);
    }
    if (!links.empty()) AppendShortString(bytes, "");
    AppendInt16(bytes, 0);
    WriteRecord(th, bytes);
    th.Flush();
  }

  std::string Text(const std::string& name) const {
    std::ifstream in(dir_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // The files of the scratch folder but the thesaurus and its journal.
  Strings Files() const {
    Strings names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_))
      if (entry.path().filename().string().rfind("test.", 0) != 0)
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

// `lines` each ended by CR LF.
inline std::string CrLf(const Strings& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// The path of a program on PATH, or empty.
inline std::string ProgramOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string folders = path ? path : "";
  for (size_t start = 0; start <= folders.size();) {
    const size_t colon = std::min(folders.find(':', start), folders.size());
    const std::filesystem::path candidate =
        std::filesystem::path(folders.substr(start, colon - start)) / name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
    start = colon + 1;
  }
  return "";
}

}  // namespace ravo::testing
