// libFuzzer target: any bytes opened as a database file; every walk must end and nothing may crash.
#include <stdlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "platform/RecordingPrompter.h"
#include "storage/FileFormat.h"
#include "storage/IndexedFile.h"

namespace {

using ravo::TIDB;

// Inputs are capped so that one run stays fast.
constexpr size_t kMaxInput = 64 * 1024;

// Every entry takes at least ten bytes, so a walk over a file of `size` bytes meets no more keys
// than this; a reader that takes more steps would never end its walk on a damaged tree.
int64_t WalkBound(int64_t size) {
  return size / (ravo::idb::kEntryOverhead + 1) + 3;
}

// Reading one key's data in reads of 32767 bytes, the largest record: each read uses up at least
// one whole record, and a chain has no more records than 6-byte headers fit in the file.
constexpr int kReadChunk = ravo::idb::kMaxRecordSize;
int64_t ReadCallBound(int64_t size) {
  return size / ravo::idb::kRecordHeader + 4;
}

// A write of `count` bytes allocates at most one record per data byte, plus the last record of
// the chain and a new index block, and only allocation grows the file, by 2000 bytes at a time.
// One step more covers released records whose headers overhang the end of a damaged file.
int64_t GrowthBound(int64_t count) {
  return (count + 5) * ravo::idb::kGrowthStep;
}

// The data of this many keys of a walk is read; enough to reach every kind of chain.
constexpr int kKeysRead = 2;

// Stops the run as a crash, naming the broken promise, so that libFuzzer keeps the input.
void Require(bool condition, const char* promise) {
  if (condition) return;
  std::fprintf(stderr, "idb_fuzz: %s\n", promise);
  __builtin_trap();
}

// A folder of this process for the file under test, removed at exit.
class TScratchFolder {
 public:
  TScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "idb_fuzz.XXXXXX").string();
    Require(mkdtemp(pattern.data()) != nullptr, "a scratch folder can be made");
    path_ = pattern;
  }
  ~TScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  std::filesystem::path File() const { return path_ / "input.the"; }

 private:
  std::filesystem::path path_;
};

// The database under test and its file, whose size sets the bounds of the walks.
struct TSubject {
  TIDB& Db;
  std::filesystem::path File;
  int64_t FileSize() const { return static_cast<int64_t>(std::filesystem::file_size(File)); }
};

// Reads the current key's data to its end, in bounded steps.
void ReadAll(const TSubject& subject) {
  static std::vector<uint8_t> buffer(kReadChunk);
  const int64_t bound = ReadCallBound(subject.FileSize());
  subject.Db.BeginRead();
  for (int64_t calls = 0; !subject.Db.EndOfData(); ++calls) {
    Require(calls < bound, "reading a key's data ends");
    subject.Db.ReadData(buffer.data(), kReadChunk);
  }
}

// Visits every key from the first on; returns the first few keys met.
std::vector<std::string> WalkForward(const TSubject& subject) {
  TIDB& db = subject.Db;
  const int64_t bound = WalkBound(subject.FileSize());
  std::vector<std::string> met;
  db.FindKey("");
  if (db.GetKey().empty()) return met;
  int64_t steps = 0;
  do {
    Require(++steps < bound, "a walk with NextKey ends");
    if (static_cast<int>(met.size()) < kKeysRead) {
      met.push_back(db.GetKey());
      ReadAll(subject);
    }
  } while (db.NextKey());
  return met;
}

// Visits every key from the last one back.
void WalkBackward(const TSubject& subject) {
  const int64_t bound = WalkBound(subject.FileSize());
  // Longer than any key the writers store, and made of the highest byte: after every key.
  subject.Db.FindKey(std::string(ravo::idb::kMaxKeyLength + 1, '\xff'));
  for (int64_t steps = 0; subject.Db.PrevKey();)
    Require(++steps < bound, "a walk with PrevKey ends");
}

// What a run does besides the walks, taken from the input's last bytes, which are usually free
// space of the file and so can vary without spoiling the structure in front of them.
struct TProgram {
  std::string Key;      // a key to add, write, read back and erase
  int WriteLength = 0;  // how many bytes to write to it
  bool EraseAdded = false;
  bool EraseFirst = false;
};

TProgram ProgramFrom(const uint8_t* data, size_t size) {
  TProgram program;
  if (size == 0) {
    program.Key = "A";
    program.WriteLength = 3;
    return program;
  }
  const uint8_t control = data[size - 1];
  program.WriteLength = (control & 0x0f) * 300;
  program.EraseAdded = (control & 0x10) != 0;
  program.EraseFirst = (control & 0x20) != 0;
  const size_t keyLength = std::min<size_t>(size - 1, 1 + (control >> 6) * 8);
  program.Key.assign(reinterpret_cast<const char*>(data + size - 1 - keyLength), keyLength);
  return program;
}

void Exercise(const TSubject& subject, const TProgram& program) {
  TIDB& db = subject.Db;
  const std::vector<std::string> met = WalkForward(subject);
  WalkBackward(subject);
  for (const std::string& key : {std::string("A"), program.Key}) {
    db.FindKey(key);
    ReadAll(subject);
  }
  if (db.ReadOnly()) return;

  Require(!db.AddKey(""), "an empty key is refused");
  Require(!db.AddKey(std::string(ravo::idb::kMaxKeyLength + 1, 'K')), "a 242-byte key is refused");
  const int64_t sizeBefore = subject.FileSize();
  if (db.AddKey(program.Key)) {
    const std::vector<uint8_t> payload(static_cast<size_t>(program.WriteLength), 0x5a);
    db.WriteData(payload.data(), program.WriteLength);
  }
  db.FindKey(program.Key);  // ends the write
  const int64_t sizeBound = sizeBefore + GrowthBound(program.WriteLength);
  Require(subject.FileSize() <= sizeBound, "a write grows the file only by allocation");
  ReadAll(subject);
  if (program.EraseAdded) db.EraseKey(program.Key);
  if (program.EraseFirst && !met.empty()) db.EraseKey(met.front());
  Require(subject.FileSize() <= sizeBound, "erasing keys does not grow the file");
  WalkForward(subject);
  WalkBackward(subject);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxInput) return 0;
  static const TScratchFolder folder;
  const std::filesystem::path file = folder.File();
  std::filesystem::remove(file);
  // An empty input stands for a missing file, which TIDB creates.
  if (size > 0) {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    Require(static_cast<bool>(out.flush()), "the input can be written to a file");
  }
  ravo::TRecordingPrompter prompter;
  try {
    TIDB db(file.string(), prompter);
    Exercise({db, file}, ProgramFrom(data, size));
  } catch (const ravo::EInOutError&) {
  } catch (const ravo::EIDBOpenError&) {
  }
  return 0;
}
