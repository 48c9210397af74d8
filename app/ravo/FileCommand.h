// One command on an open database file: the refusals of a writing command, and undoing a command
// that fails part-way.
#pragma once

#include <functional>

#include "storage/IndexedFile.h"

namespace ravo::cli {

enum class TFileUse { Read, Write };

// How a command of that use opens its file: readers take no lock.
inline TIDBAccess AccessFor(TFileUse use) {
  return use == TFileUse::Write ? TIDBAccess::ReadWrite : TIDBAccess::ReadOnly;
}

// Runs `body` on `db`, which the caller has just opened, and returns its exit status. A command
// that writes is refused (status 1, saying why) when the file opened read-only: "FILE is in use
// by another program", or FILE without write access or damaged. The status is 1 when the storage
// showed "File read error" on the way. When a writing command fails (that status, any other
// status but 0, or an exception, which is passed on) the file gets back the bytes it had when it
// was opened (a file it created is removed); otherwise its pending write is ended here, so that an
// error doing so fails it too.
int RunOnFile(TIDB& db, TFileUse use, const std::function<int()>& body);

}  // namespace ravo::cli
