// The shared rules of a sound database file.
#include "storage/FileChecks.h"

#include "storage/FileFormat.h"

namespace ravo::idb {

TKeyOrder KeyOrder(std::string_view before, std::string_view key) {
  // std::string_view compares bytes as unsigned values, shorter prefix first: the file's order.
  const int order = before.compare(key);
  if (order < 0) return TKeyOrder::Ascending;
  return order == 0 ? TKeyOrder::Duplicate : TKeyOrder::OutOfOrder;
}

bool ReachesTooLittle(int64_t fileSize, int64_t reachedBytes, int64_t pieces) {
  const int64_t leftovers = (kRecordHeader - 1) * (pieces + 1) + kGrowthStep;
  return fileSize - reachedBytes > leftovers;
}

bool RootLost(const uint8_t* root, int64_t fileSize) {
  return root[kFirstEntry] == 0 && fileSize > kNewFileSize;
}

}  // namespace ravo::idb
