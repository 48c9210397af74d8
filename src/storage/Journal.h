// TJournal: the rollback journal beside a database file, which makes each unit of changes all or
// nothing even when the program is killed or the machine loses power in its middle.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace ravo {

// What a unit overwrote: the file's size before it (-1: the unit changed nothing), and the old
// bytes of every chunk it changed or cut off inside that size. Putting these back and giving the
// file that size again undoes the unit.
struct TBeforeImage {
  int64_t Size = -1;
  // Runs of old bytes by their position, none overlapping another, each inside Size.
  std::vector<std::pair<int64_t, std::string>> Chunks;
  bool Empty() const { return Size < 0; }
};

// The journal of a file is the file's name + "-journal". While a unit runs it holds a header
// (magic, the file's size before the unit, the unit's number, a checksum of these) and then one
// record per run of chunks (position, length, old bytes, a checksum that also covers the
// header's), each written before its bytes in the file change. A record that is cut short or
// damaged was never followed by a change, so rolling back applies the records up to the first
// that does not check. Between units the journal starts with zeros; it is removed with the
// object.
class TJournal {
 public:
  explicit TJournal(std::string filePath);
  ~TJournal();
  TJournal(const TJournal&) = delete;
  TJournal& operator=(const TJournal&) = delete;

  static std::string PathFor(const std::string& filePath) { return filePath + "-journal"; }
  const std::string& Path() const { return path_; }

  // Whether the journal file is written at all; without it the old bytes are only kept in
  // memory, which undoes a unit while the program runs but not after a crash.
  void SetWritten(bool written) { written_ = written; }
  // Whether each record reaches the disk (fdatasync) before the bytes it saves change.
  void SetSynced(bool synced) { synced_ = synced; }
  bool Synced() const { return synced_; }

  // A unit is open from the first change after Finish until the next Finish.
  bool Open() const { return open_; }

  // Called before bytes [pos, pos + count) of the file change, while `file` still holds its
  // `fileSize` bytes. Saves the chunks of the range that this unit has not saved yet, starting
  // the unit (and the journal) at the first change. Raises EInOutError, with the file untouched
  // by this change, when the journal cannot be written.
  void BeforeChange(int64_t pos, int64_t count, const uint8_t* file, int64_t fileSize);
  // What the open unit has saved so far.
  const TBeforeImage& Saved() const { return image_; }
  // Ends the unit: removes the journal and gives what the unit overwrote (Empty when nothing
  // changed). The caller has made the file's new bytes durable first.
  TBeforeImage Finish();

  // What a journal found beside a file on opening says.
  enum class TState { None, Incomplete, Foreign, Complete };
  struct TFound {
    TState State = TState::None;
    TBeforeImage Image;  // Complete: what to put back
  };
  // Reads the journal at `path` for a file of `fileSize` bytes. Incomplete: cut short before the
  // end of its header, so the file was never touched, or emptied after its unit ended. Foreign: not
  // a journal, a damaged header, or a file shorter than the recorded size whose missing bytes no
  // record holds (a unit saves what it cuts off, so its own file cannot be like that).
  static TFound Read(const std::string& path, int64_t fileSize);

 private:
  void Append(const std::string& bytes);
  int Grow(int64_t need);
  void Discard();

  std::string path_;
  int fd_ = -1;
  int64_t end_ = 0;  // where the next record goes
  uint8_t* map_ = nullptr;
  int64_t capacity_ = 0;  // mapped, with its blocks set aside
  uint64_t unit_;         // the number of the present unit, in its header
  bool written_ = true;
  bool synced_ = true;
  bool open_ = false;
  uint32_t seed_ = 0;  // the header's checksum, which every record's checksum starts from
  TBeforeImage image_;
  std::vector<bool> saved_;  // by chunk number: saved in this unit
};

}  // namespace ravo
