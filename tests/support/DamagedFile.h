// Test helper: a database file that cannot be read whole, for the commands' read-error paths.
#pragma once

#include <cstdint>
#include <string>

#include "platform/RecordingPrompter.h"
#include "storage/IndexedFile.h"
#include "support/TestFiles.h"

namespace ravo::testing {

// Writes `file` with the keys B... and D... (112 bytes each) and C, each with `data`, then points
// the root's subtree between its two keys, which holds "C", past the end of the file: every walk
// that reaches C meets "File read error". Returns the file's bytes.
inline Bytes WriteFileWithUnreadableSubtree(const std::string& file, const std::string& data) {
  {
    TRecordingPrompter prompter;
    TIDB db(file, prompter);
    for (const std::string& key :
         {std::string(112, 'B'), std::string(112, 'D'), std::string("C")}) {
      db.AddKey(key);
      db.WriteData(data.data(), static_cast<int>(data.size()));
    }
  }
  Bytes bytes = ReadFileBytes(file);
  const int32_t past = static_cast<int32_t>(bytes.size()) + 1000;
  for (size_t i = 0; i < 4; ++i) bytes[4 + 121 + i] = static_cast<uint8_t>(past >> (8 * i));
  WriteFileBytes(file, bytes);
  return bytes;
}

}  // namespace ravo::testing
