// TBenchScratch: the private folder a benchmark keeps its files in, removed at exit.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace ravo::bench {

// Both engines of a comparison keep their files here, so that they pay the same file system.
class TBenchScratch {
 public:
  explicit TBenchScratch(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create " + pattern);
    folder_ = pattern;
  }
  ~TBenchScratch() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  TBenchScratch(const TBenchScratch&) = delete;
  TBenchScratch& operator=(const TBenchScratch&) = delete;

  std::filesystem::path File(const std::string& name) const { return folder_ / name; }
  const std::filesystem::path& Folder() const { return folder_; }

 private:
  std::filesystem::path folder_;
};

}  // namespace ravo::bench
