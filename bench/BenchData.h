// Deterministic benchmark data: unique keys of 8 to 40 bytes, each with 20 to 200 bytes of data.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

namespace ravo::bench {

struct TBenchRecord {
  std::string Key;
  std::string Data;
};

// Every benchmark run sees the same records, so that figures from different runs compare.
constexpr uint64_t kBenchSeed = 0x52A7032B;

// `count` records in generation order, which is random with respect to the keys. Keys are
// upper-case letters and unique; data bytes take every value. A smaller count gives a prefix of a
// larger one.
inline std::vector<TBenchRecord> MakeBenchRecords(size_t count, uint64_t seed = kBenchSeed) {
  std::mt19937_64 random(seed);
  // Plain modulo instead of a distribution: distributions differ between standard libraries.
  auto between = [&random](uint64_t low, uint64_t high) {
    return low + random() % (high - low + 1);
  };

  std::vector<TBenchRecord> records;
  records.reserve(count);
  std::unordered_set<std::string> seen;
  while (records.size() < count) {
    TBenchRecord record;
    record.Key.resize(between(8, 40));
    for (char& c : record.Key) c = static_cast<char>('A' + between(0, 25));
    record.Data.resize(between(20, 200));
    for (char& c : record.Data) c = static_cast<char>(between(0, 255));
    if (seen.insert(record.Key).second) records.push_back(std::move(record));
  }
  return records;
}

// The records in ascending key order (unsigned bytes, a shorter prefix first).
inline std::vector<TBenchRecord> SortedByKey(std::vector<TBenchRecord> records) {
  std::sort(records.begin(), records.end(),
            [](const TBenchRecord& a, const TBenchRecord& b) { return a.Key < b.Key; });
  return records;
}

}  // namespace ravo::bench
