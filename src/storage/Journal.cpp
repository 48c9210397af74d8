// TJournal: saving old bytes before they change, and reading a journal a unit left behind.
#include "storage/Journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "storage/StorageErrors.h"

namespace ravo {

namespace {

constexpr char kMagic[8] = {'R', 'A', 'V', 'O', 'J', 'R', 'N', '1'};
constexpr int64_t kHeaderSize = 8 + 8 + 4;  // magic, size before the unit, checksum
constexpr int64_t kRecordHead = 8 + 4;      // position, length; then the bytes and a checksum
// Old bytes are saved in aligned chunks, so that the many small writes of one change to a block
// or record neighbourhood need one record, and the journal is written (and synced) less often.
constexpr int64_t kChunk = 512;

// FNV-1a, which is enough to tell bytes that were written from bytes that were cut short or
// never reached the disk.
uint32_t Checksum(uint32_t seed, const void* bytes, size_t count) {
  uint32_t hash = seed;
  const auto* p = static_cast<const uint8_t*>(bytes);
  for (size_t i = 0; i < count; ++i) hash = (hash ^ p[i]) * 16777619u;
  return hash;
}

void PutLE(std::string& out, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
}

uint64_t GetLE(const std::string& in, size_t at, int bytes) {
  uint64_t value = 0;
  for (int i = 0; i < bytes; ++i) value |= uint64_t{static_cast<uint8_t>(in[at + i])} << (8 * i);
  return value;
}

std::string Header(int64_t size) {
  std::string header(kMagic, sizeof kMagic);
  PutLE(header, static_cast<uint64_t>(size), 8);
  PutLE(header, Checksum(2166136261u, header.data(), header.size()), 4);
  return header;
}

}  // namespace

TJournal::TJournal(std::string filePath) : path_(PathFor(filePath)) {}

TJournal::~TJournal() {
  if (fd_ >= 0) ::close(fd_);
}

void TJournal::BeforeChange(int64_t pos, int64_t count, const uint8_t* file, int64_t fileSize) {
  std::string out;
  if (!open_) {
    image_ = TBeforeImage{};
    image_.Size = fileSize;
    out = Header(fileSize);
    seed_ = static_cast<uint32_t>(GetLE(out, kHeaderSize - 4, 4));
  }
  // The chunks of the range inside the size before the unit that are not saved yet, each run of
  // them one record. Bytes past that size are new: cutting the file back undoes them.
  const int64_t end = std::min(pos + count, image_.Size);
  std::vector<std::pair<int64_t, std::string>> added;
  for (int64_t chunk = pos / kChunk * kChunk; chunk < end; chunk += kChunk) {
    if (image_.Chunks.count(chunk) != 0) continue;
    const int64_t length = std::min(kChunk, image_.Size - chunk);
    const std::string old(reinterpret_cast<const char*>(file) + chunk, static_cast<size_t>(length));
    if (!added.empty() &&
        added.back().first + static_cast<int64_t>(added.back().second.size()) == chunk) {
      added.back().second += old;
    } else {
      added.emplace_back(chunk, old);
    }
  }
  for (const auto& [at, bytes] : added) {
    std::string record;
    PutLE(record, static_cast<uint64_t>(at), 8);
    PutLE(record, bytes.size(), 4);
    record += bytes;
    PutLE(record, Checksum(seed_, record.data(), record.size()), 4);
    out += record;
  }
  if (out.empty()) return;
  if (written_) Append(out);
  open_ = true;
  for (auto& [at, bytes] : added)
    for (size_t from = 0; from < bytes.size(); from += kChunk)
      image_.Chunks.emplace(at + static_cast<int64_t>(from), bytes.substr(from, kChunk));
}

// Writes the bytes at the journal's end; the file is not changed before they are there (and on
// the disk, when synced). On failure the unit has not begun, or goes on without this change.
void TJournal::Append(const std::string& bytes) {
  int error = 0;
  if (fd_ < 0) {
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd_ < 0) error = errno;
  }
  for (size_t done = 0; error == 0 && done < bytes.size();) {
    const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0)
      error = errno;
    else
      done += static_cast<size_t>(n);
  }
  if (error == 0 && synced_ && ::fdatasync(fd_) != 0) error = errno;
  if (error == 0) return;
  // A journal that is cut short only ever loses records whose bytes did not change yet.
  if (!open_) Discard();
  throw EInOutError("Cannot write the journal " + path_ + ": " + std::strerror(error));
}

TBeforeImage TJournal::Finish() {
  if (fd_ >= 0) Discard();
  open_ = false;
  TBeforeImage image = std::move(image_);
  image_ = TBeforeImage{};
  return image;
}

void TJournal::Discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  ::unlink(path_.c_str());
}

TJournal::TFound TJournal::Read(const std::string& path, int64_t fileSize) {
  TFound found;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return found;
  std::string bytes;
  struct stat st {};
  bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  char buffer[65536];
  for (ssize_t n = 0; regular && (n = ::read(fd, buffer, sizeof buffer)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0)
      regular = false;
    else
      bytes.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  found.State = TState::Foreign;  // a folder, or anything else that is no file of ours
  if (!regular) return found;
  if (static_cast<int64_t>(bytes.size()) < kHeaderSize) {
    found.State = TState::Incomplete;
    return found;
  }
  const int64_t size = static_cast<int64_t>(GetLE(bytes, 8, 8));
  if (bytes.compare(0, kHeaderSize, Header(size)) != 0 || size < 0) return found;
  const auto seed = static_cast<uint32_t>(GetLE(bytes, kHeaderSize - 4, 4));
  TBeforeImage image;
  image.Size = size;
  for (size_t at = kHeaderSize; at + kRecordHead + 4 <= bytes.size();) {
    const int64_t pos = static_cast<int64_t>(GetLE(bytes, at, 8));
    const size_t length = GetLE(bytes, at + 8, 4);
    if (length > bytes.size() - at - kRecordHead - 4) break;
    const size_t body = kRecordHead + length;
    if (Checksum(seed, bytes.data() + at, body) != GetLE(bytes, at + body, 4)) break;
    // A record that checks but lies outside the recorded size was not written for this header.
    if (pos < 0 || pos + static_cast<int64_t>(length) > size) return found;
    image.Chunks.emplace(pos, bytes.substr(at + kRecordHead, length));
    at += body + 4;
  }
  // The bytes the file lacks of its size before the unit must be among those saved.
  int64_t covered = fileSize;
  for (const auto& [pos, chunk] : image.Chunks)
    if (pos <= covered) covered = std::max(covered, pos + static_cast<int64_t>(chunk.size()));
  if (covered < size) return found;
  found.State = TState::Complete;
  found.Image = std::move(image);
  return found;
}

}  // namespace ravo
