// The one-writer rule: a process that writes a database file holds an exclusive advisory lock on
// it for as long as it has it open; readers take no lock.
#pragma once

#include <string>

namespace ravo {

// Takes the exclusive lock on the open file `fd` without waiting. False when another process (or
// another open file description in this one) holds it.
bool TryLockForWriting(int fd);

// The refusal every writer gives when the lock is taken: "FILE is in use by another program".
std::string InUseMessage(const std::string& path);

}  // namespace ravo
