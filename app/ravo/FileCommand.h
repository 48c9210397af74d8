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

// What a failed writing command does with a file that opening it created.
enum class TCreatedFile { Remove, Keep };

// Runs `body` on `db`, which the caller has opened, and returns its exit status. A command that
// writes is refused (status 1, saying why) when the file opened read-only: "FILE is in use by
// another program", or FILE without write access or damaged. The status is 1 when the storage
// showed "File read error" on the way. A writing command runs as one unit of the file (its
// journal covers a crash): when it fails (that status, any other status but 0, or an exception,
// which is passed on) the file gets back the bytes it had when the command began, and a file that
// opening created is removed unless `created` says Keep; otherwise the unit is ended here, so
// that an error doing so fails it too.
int RunOnFile(TIDB& db, TFileUse use, const std::function<int()>& body,
              TCreatedFile created = TCreatedFile::Remove);

}  // namespace ravo::cli
