// Tests of TIDB's protection of a file: damaged starts, the read-only attribute, the one-writer
// lock, files that are no regular file, a full disk and undoing a change.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "storage/IndexedFile.h"
#include "storage/IndexedFileFixture.h"
#include "support/SizeLimit.h"

namespace ravo::testing {
namespace {

namespace fs = std::filesystem;

// Puts TIDB before files it cannot or must not change and checks the flags, messages and errors it
// gives and the bytes left on disk. IDBSafetyTest adds a sound file of three keys to the shared
// fixture, and the tests work through that fixture's file_, prompter_ and Open(). The usual course
// is to take the bytes, provoke the condition, close, and compare; closing comes first because it
// ends a pending write. The damaged starts share one parameterized test. The full-disk cases run
// in a child process, whose return value brings the outcome back, so the size limit does not touch
// the parent.
class IDBSafetyTest : public IDBTest {
 protected:
  // A file of three keys with data, closed; the notice of the new file goes elsewhere.
  void MakeFile() {
    TRecordingPrompter quiet;
    // The object dies with this function, which ends CHERRY's write; a key's data is not named by
    // its block until the write ends.
    TIDB db(file_, quiet);
    Put(db, "APPLE", "red");
    Put(db, "BANANA", PatternData(700));
    Put(db, "CHERRY", "dark");
  }
};

struct TDamagedStart {
  // Doubles as the suffix of the test's name, so it may hold only letters and digits and must
  // differ from row to row.
  const char* Name;
  Bytes Contents;
};

// GoogleTest finds this by argument-dependent lookup and prints the short name instead of the
// struct's raw bytes.
void PrintTo(const TDamagedStart& start, std::ostream* out) {
  *out << start.Name;
}

// A new file with the given bytes set.
Bytes NewFileWith(const std::vector<std::pair<size_t, uint8_t>>& pokes) {
  // 260 zero bytes are a sound empty database, 4 for the free-list head and 256 for the root
  // block, so the damage comes from the pokes alone.
  Bytes file(260, 0);
  for (const auto& [pos, value] : pokes) file[pos] = value;
  return file;
}

// The text is 630 bytes long, so it is not refused for its size; its first four bytes, "Note",
// read as a free-list head of 0x65746F4E, far past the end.
Bytes TextFile() {
  std::string text;
  for (int i = 0; i < 20; ++i) text += "Notes on cats and dogs, line " + std::to_string(i) + "\n";
  return FromString(text);
}

// Bytes 0 to 3 are the free-list head, and the first entry's length byte is at 8. An entry takes
// its key length plus 9 bytes, so a length of 250 needs 259 bytes in a 256-byte block. A length of
// 120 takes 129 and puts the next length byte at block offset 133, where another 120 would end at
// 262. A head of 100 points between 4 and 260, inside the root.
const TDamagedStart kDamagedStarts[] = {
    {"TextFile", TextFile()},
    {"ShorterThanHeaderAndRoot", Bytes(100, 0)},
    {"RootEntryRunsPastTheBlock", NewFileWith({{8, 250}})},
    {"SecondRootEntryRunsPastTheBlock", NewFileWith({{8, 120}, {4 + 133, 120}})},
    {"FreeListHeadPastTheEnd", NewFileWith({{0, 0x88}, {1, 0x13}})},  // 5000
    {"FreeListHeadInTheRoot", NewFileWith({{0, 100}})},
};

class IDBDamagedStartTest : public IDBSafetyTest,
                            public ::testing::WithParamInterface<TDamagedStart> {};

TEST_P(IDBDamagedStartTest, OpensReadOnlyWithOneMessageAndCanBeRead) {
  WriteFileBytes(file_, GetParam().Contents);
  TIDB& db = Open();
  EXPECT_TRUE(db.ReadOnly());
  EXPECT_TRUE(db.Unsound());
  EXPECT_FALSE(db.InUse());
  // No result is checked here: the search and the walks only have to return, without an exception
  // and without a second message, whatever the damaged pointers say.
  db.FindKey("A");
  WalkForward(db);
  WalkBackward(db);
  EXPECT_EQ(prompter_.Messages(),
            std::vector<std::string>{"message Warning|Damaged file|" + file_ +
                                     " is damaged and was opened read-only; check it with ravo "
                                     "verify or Pack|OK"});
  EXPECT_THROW(db.AddKey("NEW"), EInOutError);
  Close();
  EXPECT_EQ(Contents(), GetParam().Contents);
}

INSTANTIATE_TEST_SUITE_P(Starts, IDBDamagedStartTest, ::testing::ValuesIn(kDamagedStarts),
                         [](const auto& param) { return std::string(param.param.Name); });

TEST_F(IDBSafetyTest, AFullRootAndAnEmptyFileAreNoDamage) {
  MakeFile();
  EXPECT_FALSE(Open().Unsound());
  Close();
  WriteFileBytes(file_, {});
  TIDB& db = Open();  // an empty file becomes a new database
  EXPECT_FALSE(db.Unsound());
  EXPECT_FALSE(db.ReadOnly());
  Close();
  EXPECT_EQ(Contents(), Bytes(260, 0));
}

TEST_F(IDBSafetyTest, WithoutTheOwnersWriteBitTheFileIsReadOnlyForEveryone) {
  MakeFile();
  const Bytes before = Contents();
  fs::permissions(file_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  TIDB& db = Open();  // the tests may run as root, who could write anyway
  EXPECT_TRUE(db.ReadOnly());
  // ReadOnly has several causes; InUse is true only for the one where another writer holds the
  // lock.
  EXPECT_FALSE(db.InUse());
  ASSERT_TRUE(db.FindKey("APPLE"));
  EXPECT_EQ(ReadAll(db), "red");
  EXPECT_THROW(db.EraseKey("APPLE"), EInOutError);
  EXPECT_THROW(db.AddKey("NEW"), EInOutError);
  Close();
  EXPECT_EQ(Contents(), before);
}

TEST_F(IDBSafetyTest, ASecondWriterOpensReadOnlyAndReadersTakeNoLock) {
  MakeFile();
  {
    TIDB reader(file_, prompter_, TIDBIndexing::WhenSound, TIDBAccess::ReadOnly);
    TIDB writer(file_, prompter_);
    EXPECT_TRUE(reader.ReadOnly());
    EXPECT_FALSE(writer.ReadOnly());
    Put(writer, "DATE", "brown");
    // The second object reads the file for itself, so DATE has to be on disk, its write ended,
    // before that object opens.
    writer.Flush();
    TIDB second(file_, prompter_);
    EXPECT_TRUE(second.ReadOnly());
    EXPECT_TRUE(second.InUse());
    ASSERT_TRUE(second.FindKey("DATE"));
    EXPECT_EQ(ReadAll(second), "brown");
    EXPECT_THROW(second.AddKey("ELDER"), EInOutError);
  }
  TIDB& db = Open();  // the lock went with the writer
  EXPECT_FALSE(db.ReadOnly());
  EXPECT_FALSE(db.InUse());
  EXPECT_TRUE(prompter_.Messages().empty());
}

TEST_F(IDBSafetyTest, AFifoDeviceOrFolderIsRefusedWithItsOwnReason) {
  const std::string fifo = Path("pipe.the");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  ::alarm(60);  // opening a FIFO must not wait for a writer
  // ENODEV and EISDIR must come through as they are, because the caller tells the reasons apart by
  // ErrorCode. Both access modes are tried on each path.
  const struct {
    std::string Path;
    int Error;
  } kCases[] = {{fifo, ENODEV}, {"/dev/null", ENODEV}, {dir_.string(), EISDIR}};
  for (const auto& one : kCases) {
    for (const TIDBAccess access : {TIDBAccess::ReadWrite, TIDBAccess::ReadOnly}) {
      try {
        TIDB db(one.Path, prompter_, TIDBIndexing::WhenSound, access);
        ADD_FAILURE() << one.Path << " opened";
      } catch (const EIDBOpenError& error) {
        EXPECT_EQ(error.ErrorCode, one.Error) << one.Path << ": " << std::strerror(error.ErrorCode);
      }
    }
  }
  ::alarm(0);
  EXPECT_TRUE(prompter_.Messages().empty());
}

TEST_F(IDBSafetyTest, ReadingNoBytesStillStartsTheRead) {
  TIDB& db = Open();
  Put(db, "A", "abc");
  Put(db, "B", "x");
  db.EraseKey("B");
  char byte = 0;
  // An erased key is still found but has no data, so even a read of zero bytes reaches the end.
  // For A the end is reported only once a read asks for more than the data holds.
  ASSERT_TRUE(db.FindKey("B"));
  db.ReadData(&byte, 0);
  EXPECT_TRUE(db.EndOfData());
  ASSERT_TRUE(db.FindKey("A"));
  db.ReadData(&byte, 0);
  EXPECT_FALSE(db.EndOfData());
  db.ReadData(&byte, 1);
  EXPECT_EQ(byte, 'a');
}

TEST_F(IDBSafetyTest, UndoUnitGivesBackTheFileAsTheUnitBeganAndDropsThePendingWrite) {
  MakeFile();
  const Bytes before = Contents();
  TIDB& db = Open();
  db.BeginUnit();
  Put(db, "BIG", PatternData(9000));  // the file grows
  db.EraseKey("APPLE");
  ASSERT_TRUE(db.AddKey("PENDING"));
  db.WriteData("half", 4);
  db.UndoUnit();
  EXPECT_EQ(WalkForward(db), (std::vector<std::string>{"APPLE", "BANANA", "CHERRY"}));
  ASSERT_TRUE(db.FindKey("APPLE"));
  EXPECT_EQ(ReadAll(db), "red");

  // A later unit keeps what was done before it began and undoes only its own changes.
  db.BeginUnit();
  Put(db, "DATE", "brown");
  db.EndUnit();
  // The EndUnit before this makes DATE final, so the undo below must bring back BANANA and drop
  // EGG but leave DATE alone.
  db.BeginUnit();
  db.EraseKey("BANANA");
  Put(db, "EGG", PatternData(5000));
  db.UndoUnit();
  EXPECT_EQ(WalkForward(db), (std::vector<std::string>{"APPLE", "BANANA", "CHERRY", "DATE"}));
  ASSERT_TRUE(db.FindKey("BANANA"));
  EXPECT_EQ(ReadAll(db), PatternData(700));
  ASSERT_TRUE(db.FindKey("DATE"));
  EXPECT_EQ(ReadAll(db), "brown");
  Close();
  EXPECT_NE(Contents(), before);
  EXPECT_TRUE(prompter_.Messages().empty());
}

// What a child under a file-size limit returns when the storage raised the expected error.
constexpr int kRaisedAsExpected = 0;
// Distinct values, so a failure shows whether the child saw no error or a wrong one.
constexpr int kNoError = 10;
constexpr int kOtherError = 11;

TEST_F(IDBSafetyTest, AFullDiskIsAnErrorNamingTheFileAndTheReasonNeverASignal) {
  MakeFile();
  const Bytes before = Contents();
  // EFBIG is what a write past the process's file-size limit reports, once the SIGXFSZ signal that
  // comes with it does not end the process.
  const std::string reason = std::strerror(EFBIG);
  const auto expectError = [&](const std::function<void()>& change) {
    try {
      change();
    } catch (const EInOutError& error) {
      const std::string text = error.what();
      return text.find(file_) != std::string::npos && text.find(reason) != std::string::npos
                 ? kRaisedAsExpected
                 : kOtherError;
    } catch (...) {
      return kOtherError;
    }
    return kNoError;
  };
  // With the limit at the present size, writes inside the file succeed and only growth fails, as
  // on a full disk.
  const int64_t limit = static_cast<int64_t>(before.size());
  EXPECT_EQ(InChildWithFileSizeLimit(limit,
                                     [&] {
                                       TIDB db(file_, prompter_);
                                       return expectError([&] { db.RequireRoomFor(5000, 1, 1); });
                                     }),
            kRaisedAsExpected);
  EXPECT_EQ(InChildWithFileSizeLimit(limit,
                                     [&] {
                                       TIDB db(file_, prompter_);
                                       return expectError([&] {
                                         // The error may come from either call; what counts is
                                         // that it surfaces before the object is destroyed.
                                         Put(db, "BIG", PatternData(5000));
                                         db.Flush();
                                       });
                                     }),
            kRaisedAsExpected);
  EXPECT_EQ(Contents(), before) << "a failed growth undoes its unit";
  TIDB& db = Open();
  EXPECT_EQ(WalkForward(db).size(), 3u);
  ASSERT_TRUE(db.FindKey("BANANA"));
  EXPECT_EQ(ReadAll(db), PatternData(700));
  Close();
  EXPECT_TRUE(prompter_.Messages().empty());

  // A new file that cannot get its first bytes is not left behind.
  const std::string created = Path("new.the");
  // A new file needs 260 bytes, so a limit of 100 stops it while its first bytes are being
  // written.
  EXPECT_EQ(InChildWithFileSizeLimit(100,
                                     [&] {
                                       try {
                                         TIDB fresh(created, prompter_);
                                       } catch (const EInOutError&) {
                                         return kRaisedAsExpected;
                                       }
                                       return kNoError;
                                     }),
            kRaisedAsExpected);
  EXPECT_FALSE(fs::exists(created));
}

}  // namespace
}  // namespace ravo::testing
