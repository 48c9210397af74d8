// Running one command on an open database file, and undoing it when it fails.
#include "FileCommand.h"

#include <unistd.h>

#include <string>

#include "Commands.h"
#include "storage/FileLock.h"

namespace ravo::cli {
namespace {

int RefuseWriting(const TIDB& db) {
  PrintError(db.InUse() ? InUseMessage(db.FileName()) : db.FileName() + ": the file is read-only");
  return 1;
}

// Undoes a failed command: the file gets back the bytes it had, and one it created is removed
// (while it is still locked, so that no other writer has begun on it).
void Undo(TIDB& db, TCreatedFile created) {
  db.UndoUnit();
  if (db.Created() && created == TCreatedFile::Remove) ::unlink(db.FileName().c_str());
}

}  // namespace

int RunOnFile(TIDB& db, TFileUse use, const std::function<int()>& body, TCreatedFile created) {
  if (use == TFileUse::Read) {
    const int status = body();
    return status == 0 && db.ReadErrorReported() ? 1 : status;
  }
  if (db.ReadOnly()) return RefuseWriting(db);
  db.BeginUnit();
  int status = 1;
  try {
    status = body();
    if (status == 0) db.Flush();
    if (status == 0 && db.ReadErrorReported()) status = 1;
    if (status == 0) db.EndUnit();
  } catch (...) {
    Undo(db, created);
    throw;
  }
  if (status != 0) Undo(db, created);
  return status;
}

}  // namespace ravo::cli
