// The storage layer's exceptions: the platform input/output error and the open failure.
#pragma once

#include <stdexcept>
#include <string>

namespace ravo {

// A failed write, seek, size query or create, or a write attempted on a file opened read-only.
class EInOutError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Opening failed for a reason other than access denied or a missing file. The message is always
// "File could not be opened"; the operating-system error number is kept beside it.
class EIDBOpenError : public std::runtime_error {
 public:
  explicit EIDBOpenError(int errorCode)
      : std::runtime_error("File could not be opened"), ErrorCode(errorCode) {}
  int ErrorCode;
};

}  // namespace ravo
