// TJournal: saving old bytes before they change, and reading a journal a unit left behind.
#include "storage/Journal.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "storage/StorageErrors.h"

namespace ravo {

namespace {

constexpr char kMagic[8] = {'R', 'A', 'V', 'O', 'J', 'R', 'N', '1'};
constexpr int64_t kHeaderSize = 8 + 8 + 8 + 4;  // magic, size before the unit, unit, checksum
constexpr int64_t kRecordHead = 8 + 4;          // position, length; then the bytes and a checksum
// Old bytes are saved in aligned chunks, so that the many small writes of one change to a block
// or record neighbourhood need one record, and the journal is written (and synced) less often.
constexpr int64_t kChunk = 512;
// The journal grows by this much at a time.
constexpr int64_t kJournalStep = 1 << 20;

// FNV-1a taken eight bytes at a time, which is enough to tell bytes that were written from bytes
// that were cut short or never reached the disk, and fast enough to go over every saved byte.
uint32_t Checksum(uint32_t seed, const void* bytes, size_t count) {
  constexpr uint64_t kPrime = 1099511628211u;
  uint64_t hash = 14695981039346656037u ^ seed;
  const auto* p = static_cast<const uint8_t*>(bytes);
  size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    uint64_t word = 0;
    for (int b = 0; b < 8; ++b) word |= uint64_t{p[i + b]} << (8 * b);
    hash = (hash ^ word) * kPrime;
  }
  for (; i < count; ++i) hash = (hash ^ p[i]) * kPrime;
  return static_cast<uint32_t>(hash ^ (hash >> 32));
}

void PutLE(std::string& out, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
}

uint64_t GetLE(const std::string& in, size_t at, int bytes) {
  uint64_t value = 0;
  for (int i = 0; i < bytes; ++i) value |= uint64_t{static_cast<uint8_t>(in[at + i])} << (8 * i);
  return value;
}

std::string Header(int64_t size, uint64_t unit) {
  std::string header(kMagic, sizeof kMagic);
  PutLE(header, static_cast<uint64_t>(size), 8);
  PutLE(header, unit, 8);
  PutLE(header, Checksum(2166136261u, header.data(), header.size()), 4);
  return header;
}

// What ending a unit writes over the magic: a journal that starts so holds nothing to undo.
constexpr char kEnded[8] = {};

}  // namespace

// Units are numbered from a different start in each process, so that records another process
// left past the end of this unit's never check with its header.
TJournal::TJournal(std::string filePath)
    : path_(PathFor(filePath)),
      unit_(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
            (uint64_t{static_cast<uint32_t>(::getpid())} << 40)) {}

TJournal::~TJournal() {
  if (fd_ >= 0) Discard();
}

void TJournal::BeforeChange(int64_t pos, int64_t count, const uint8_t* file, int64_t fileSize) {
  std::string out;
  if (!open_) {
    image_ = TBeforeImage{};
    image_.Size = fileSize;
    out = Header(fileSize, ++unit_);
    seed_ = static_cast<uint32_t>(GetLE(out, kHeaderSize - 4, 4));
  }
  // The chunks of the range inside the size before the unit that are not saved yet, each run of
  // them one record. Bytes past that size are new: cutting the file back undoes them.
  const int64_t end = std::min(pos + count, image_.Size);
  const size_t runsBefore = image_.Chunks.size();
  std::vector<int64_t> marked;
  for (int64_t chunk = pos / kChunk; chunk * kChunk < end; ++chunk) {
    const auto index = static_cast<size_t>(chunk);
    if (index < saved_.size() && saved_[index]) continue;
    if (index >= saved_.size()) saved_.resize(index + 1, false);
    saved_[index] = true;
    marked.push_back(chunk);
    const int64_t from = chunk * kChunk;
    const auto length = static_cast<size_t>(std::min(kChunk, image_.Size - from));
    const char* old = reinterpret_cast<const char*>(file) + from;
    if (image_.Chunks.size() > runsBefore &&
        image_.Chunks.back().first + static_cast<int64_t>(image_.Chunks.back().second.size()) ==
            from) {
      image_.Chunks.back().second.append(old, length);
    } else {
      image_.Chunks.emplace_back(from, std::string(old, length));
    }
  }
  for (size_t run = runsBefore; run < image_.Chunks.size(); ++run) {
    const auto& [at, bytes] = image_.Chunks[run];
    const size_t start = out.size();
    PutLE(out, static_cast<uint64_t>(at), 8);
    PutLE(out, bytes.size(), 4);
    out += bytes;
    PutLE(out, Checksum(seed_, out.data() + start, out.size() - start), 4);
  }
  if (out.empty()) return;
  try {
    if (written_) Append(out);
  } catch (...) {
    // These bytes do not change: the unit goes on (or is undone) without them.
    image_.Chunks.resize(runsBefore);
    for (const int64_t chunk : marked) saved_[static_cast<size_t>(chunk)] = false;
    throw;
  }
  open_ = true;
}

// Copies the bytes to the journal's end, through a shared mapping like the file's own, so that
// they are in the journal before the file changes without a system call for each record; when
// synced they are on the disk too. On failure the unit has not begun, or goes on without this
// change.
void TJournal::Append(const std::string& bytes) {
  if (!open_) end_ = 0;
  int error = 0;
  if (fd_ < 0) {
    fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd_ < 0) error = errno;
  }
  const int64_t need = end_ + static_cast<int64_t>(bytes.size());
  if (error == 0 && need > capacity_) error = Grow(need);
  if (error == 0) {
    std::memcpy(map_ + end_, bytes.data(), bytes.size());
    end_ = need;
    if (synced_ && ::fdatasync(fd_) != 0) error = errno;
  }
  if (error == 0) return;
  // A journal that is cut short only ever loses records whose bytes did not change yet.
  if (!open_) Discard();
  throw EInOutError("Cannot write the journal " + path_ + ": " + std::strerror(error));
}

// The journal's disk blocks are set aside before the mapping touches them, so that a full disk is
// an error here and never a signal.
int TJournal::Grow(int64_t need) {
  const int64_t capacity =
      std::max({need, 2 * capacity_, kJournalStep}) / kJournalStep * kJournalStep + kJournalStep;
  if (const int error = ::posix_fallocate(fd_, 0, capacity); error != 0) return error;
  void* p = map_ ? ::mremap(map_, static_cast<size_t>(capacity_), static_cast<size_t>(capacity),
                            MREMAP_MAYMOVE)
                 : ::mmap(nullptr, static_cast<size_t>(capacity), PROT_READ | PROT_WRITE,
                          MAP_SHARED, fd_, 0);
  if (p == MAP_FAILED) return errno;
  map_ = static_cast<uint8_t*>(p);
  capacity_ = capacity;
  return 0;
}

// The journal stays for the next unit, emptied by overwriting its magic: a file of the file
// system made and removed for every unit would cost more than the unit itself.
TBeforeImage TJournal::Finish() {
  if (open_ && map_) std::memcpy(map_, kEnded, sizeof kEnded);
  open_ = false;
  // Only the marks of the chunks saved are cleared, so that a small unit costs little however
  // large the file.
  for (const auto& [at, bytes] : image_.Chunks)
    for (int64_t chunk = at / kChunk; chunk * kChunk < at + static_cast<int64_t>(bytes.size());
         ++chunk)
      saved_[static_cast<size_t>(chunk)] = false;
  TBeforeImage image = std::move(image_);
  image_ = TBeforeImage{};
  return image;
}

void TJournal::Discard() {
  if (map_) ::munmap(map_, static_cast<size_t>(capacity_));
  map_ = nullptr;
  capacity_ = 0;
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
  if (static_cast<int64_t>(bytes.size()) < kHeaderSize ||
      bytes.compare(0, sizeof kEnded, kEnded, sizeof kEnded) == 0) {
    found.State = TState::Incomplete;
    return found;
  }
  const int64_t size = static_cast<int64_t>(GetLE(bytes, 8, 8));
  if (bytes.compare(0, kHeaderSize, Header(size, GetLE(bytes, 16, 8))) != 0 || size < 0)
    return found;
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
    image.Chunks.emplace_back(pos, bytes.substr(at + kRecordHead, length));
    at += body + 4;
  }
  // The bytes the file lacks of its size before the unit must be among those saved.
  std::sort(image.Chunks.begin(), image.Chunks.end());
  int64_t covered = fileSize;
  for (const auto& [pos, chunk] : image.Chunks)
    if (pos <= covered) covered = std::max(covered, pos + static_cast<int64_t>(chunk.size()));
  if (covered < size) return found;
  found.State = TState::Complete;
  found.Image = std::move(image);
  return found;
}

}  // namespace ravo
