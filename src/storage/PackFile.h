// Packing and verification of an indexed database file: a checked walk of the old file copied
// into a compact file with a balanced index.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Prompter.h"

namespace ravo {

// Receives the report of a pack or a verification, one line at a time. Problems found in the old
// file are lines beginning with "%". Every line ends in "\r\n".
class TPackReport {
 public:
  virtual ~TPackReport() = default;
  virtual void ReportLine(const std::string& line) = 0;
};

enum class TPackOutcome {
  NotStarted,  // no path, the old file not openable, read-only or in use, or "~.bak" not
               // creatable: nothing changed
  Replaced,    // the packed file now stands under the old file's name
  Declined,    // errors were found and the user kept the old file; "~.bak" is erased
  LeftAsBak,   // the old file could not be erased or the new one renamed: it is "~.bak"
  Verified,    // a verification walked the whole file and wrote nothing
};

struct TPackCounters {
  int64_t OldSize = 0;
  int64_t NewSize = 0;
  int32_t OldIndexBytes = 0;
  int32_t NewIndexBytes = 0;
  int32_t OldKeys = 0;
  int32_t CopiedKeys = 0;
  int32_t OldDataBytes = 0;
  int32_t NewDataBytes = 0;
};

struct TPackResult {
  TPackOutcome Outcome = TPackOutcome::NotStarted;
  bool ErrorFound = false;  // some problem in the old file was reported
  TPackCounters Counters;
};

// Packs the file at `path`: writes "~.bak" in its folder, reports the problems met and the
// statistics, asks through `prompter` whether to go on when the old file has errors, then erases
// the old file and renames "~.bak" to its name (warning through `prompter` when either fails).
// The old file is held under the one-writer lock throughout; a read-only file (no owner write
// bit) or one that another writer holds is refused with a report line and left alone. "~.bak" is
// created afresh, never through a symlink, with the old file's permission bits. A failed write of
// the new file raises EInOutError, removes "~.bak" and leaves the old file untouched.
TPackResult PackFile(const std::string& path, TPrompter& prompter, TPackReport& report);

// Walks the file at `path` exactly as PackFile does and reports the same problems and
// statistics, without writing anything.
TPackResult VerifyFile(const std::string& path, TPackReport& report);

}  // namespace ravo
