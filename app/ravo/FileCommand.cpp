// Running one command on an open database file, and undoing it when it fails.
#include "FileCommand.h"

#include <unistd.h>

#include <cstdio>
#include <string>

#include "storage/FileLock.h"

namespace ravo::cli {
namespace {

int RefuseWriting(const TIDB& db) {
  const std::string why =
      db.InUse() ? InUseMessage(db.FileName()) : db.FileName() + ": the file is read-only";
  std::fprintf(stderr, "ravo: %s\n", why.c_str());
  return 1;
}

// Undoes a failed command: the file gets back the bytes it had, and one it created is removed
// (while it is still locked, so that no other writer has begun on it).
void Undo(TIDB& db, const std::string& before) {
  db.PutBack(before);
  if (db.Created()) ::unlink(db.FileName().c_str());
}

}  // namespace

int RunOnFile(TIDB& db, TFileUse use, const std::function<int()>& body) {
  if (use == TFileUse::Read) {
    const int status = body();
    return status == 0 && db.ReadErrorReported() ? 1 : status;
  }
  if (db.ReadOnly()) return RefuseWriting(db);
  // Taken under the lock, so that no other writer can change the file between this and a put back.
  const std::string before = db.SavedBytes();
  int status = 1;
  try {
    status = body();
    if (status == 0) db.Flush();
  } catch (...) {
    Undo(db, before);
    throw;
  }
  if (status == 0 && db.ReadErrorReported()) status = 1;
  if (status != 0) Undo(db, before);
  return status;
}

}  // namespace ravo::cli
