// Tests of TIDB on sound files: opening, exact bytes, key order, moves, writes, and a model run.
#include "storage/IndexedFile.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>

#include "storage/IndexedFileFixture.h"

namespace ravo::testing {
namespace {

using FreeRecords = std::vector<std::pair<int32_t, int16_t>>;
using Keys = std::vector<std::string>;

// Drives TIDB through the fixture's Open(), Close() and Put() and checks both its answers and the
// raw bytes it leaves. The early tests fix the layout by number: a 4-byte free-list head, the root
// block at 4, then records and further blocks from 260 on. Data is written in two steps, since
// AddKey or WriteData opens a write and the next move or the closing ends it; many tests therefore
// call FindKey before they look at the bytes. The last test plays random operations against a
// std::map and decodes the whole file independently of TIDB.
const char* const kCreateNotice = "message Information|About to create new file||OK";

std::string Repeat(char c, size_t n) {
  return std::string(n, c);
}

// Runs `body` where permission bits bind: as it is for an ordinary user, and in a child process
// that has given up root when the tests run as root (root opens any file for writing).
void RunUnprivileged(const std::function<void()>& body) {
  if (::geteuid() != 0) {
    body();
    return;
  }
  // Text still in the buffer would be copied by the fork and printed by both processes.
  std::fflush(stdout);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // The group goes first: after setuid the process no longer has the right to change it. Exit
    // status 2 is kept for this failure, so the parent can skip instead of fail.
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
    // An exception that left this block would carry the child back into the test runner, which
    // would then go on with the remaining tests in two processes.
    try {
      body();
    } catch (const std::exception& e) {
      ADD_FAILURE() << "uncaught: " << e.what();
    }
    // _exit flushes no stdio buffers, so the failure messages would be lost without this. It also
    // runs no destructors, which leaves the fixture's folder to the parent.
    std::fflush(stdout);
    ::_exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status)) << "the unprivileged check crashed";
  // The skip, like the ASSERT lines above, returns from this helper only; the caller carries on
  // with its next line.
  if (WEXITSTATUS(status) == 2) GTEST_SKIP() << "cannot give up root here";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the unprivileged check failed (its failures are above)";
}

// --- Opening --------------------------------------------------------------------------------

TEST_F(IDBTest, AMissingFileIsCreatedEmptyAfterANotice) {
  TIDB& db = Open();
  EXPECT_EQ(prompter_.Messages(), Keys{kCreateNotice});
  EXPECT_EQ(Contents(), Bytes(260, 0));
  EXPECT_FALSE(db.ReadOnly());
  EXPECT_EQ(db.FileName(), file_);

  // Before the first search the object stands on no key, so both moves fail; in an empty file a
  // search ends the same way.
  EXPECT_EQ(db.GetKey(), "");
  EXPECT_FALSE(db.NextKey());
  EXPECT_FALSE(db.PrevKey());
  EXPECT_FALSE(db.FindKey("A"));
  EXPECT_EQ(db.GetKey(), "");
  EXPECT_FALSE(db.FindKey(""));
  EXPECT_EQ(db.GetKey(), "");

  Open();  // the file exists now: no second notice, and searching wrote nothing
  EXPECT_EQ(prompter_.Messages(), Keys{kCreateNotice});
  EXPECT_EQ(Contents(), Bytes(260, 0));
}

TEST_F(IDBTest, APathThatIsNoFileRaisesTheOpenError) {
  WriteFileBytes(Path("plain"), FromString("not a folder"));
  // One path is a folder, the other leads through a plain file as if it were a folder. Neither
  // counts as a missing file, so no notice of a new file may appear.
  for (const std::string& path : {dir_.string(), Path("plain/test.the")}) {
    try {
      TIDB db(path, prompter_);
      ADD_FAILURE() << path << " opened";
    } catch (const EIDBOpenError& e) {
      EXPECT_STREQ(e.what(), "File could not be opened") << path;
    }
  }
  EXPECT_TRUE(prompter_.Messages().empty());
}

TEST_F(IDBTest, AFileThatCannotBeCreatedRaisesAnInOutErrorAfterTheNotice) {
  EXPECT_THROW(TIDB(Path("missing/test.the"), prompter_), EInOutError);
  EXPECT_EQ(prompter_.Messages(), Keys{kCreateNotice});
}

TEST_F(IDBTest, AFileWithoutWriteAccessOpensReadOnlyAndEveryWriteRaises) {
  Put(Open(), "A", "xyz");
  Put(*db_, "B", "uvw");
  Close();
  namespace fs = std::filesystem;
  fs::permissions(file_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // The check may run as another user, who needs these rights on the folder to reach the file at
  // all.
  fs::permissions(dir_, fs::perms::others_exec | fs::perms::others_read, fs::perm_options::add);
  const Bytes before = Contents();

  RunUnprivileged([&] {
    TRecordingPrompter prompter;
    TIDB db(file_, prompter);
    EXPECT_TRUE(db.ReadOnly());
    EXPECT_TRUE(prompter.Messages().empty());
    EXPECT_TRUE(db.FindKey("A"));
    EXPECT_EQ(ReadAll(db), "xyz");
    EXPECT_TRUE(db.AddKey("A"));  // present with data: nothing to write

    EXPECT_THROW(db.AddKey("C"), EInOutError);
    EXPECT_THROW(db.EraseKey("B"), EInOutError);
    EXPECT_EQ(WalkForward(db), (Keys{"A", "B"}));
    EXPECT_TRUE(db.FindKey("B"));
    EXPECT_EQ(ReadAll(db), "uvw");

    // The block as a whole must raise, because the new data has to be refused at the latest when
    // the second FindKey ends the write.
    EXPECT_THROW(
        {
          db.FindKey("A");
          db.WriteData("new", 3);
          db.FindKey("B");
        },
        EInOutError);
  });
  EXPECT_EQ(Contents(), before);
}

// --- Exact bytes ------------------------------------------------------------------------------

TEST_F(IDBTest, OneKeyWithThreeBytesGivesTheDocumentedFile) {
  TIDB& db = Open();
  Put(db, "A", "xyz");
  EXPECT_TRUE(db.FindKey("A"));

  const Bytes bytes = Contents();
  ASSERT_EQ(bytes.size(), 2260u);
  Bytes expected(275, 0);
  // Little-endian 0x0000010D is 269, the first free record, right behind A's record at 260 with
  // its 9 bytes.
  const Bytes header = {0x0D, 0x01, 0x00, 0x00};
  // The left pointer, then the entry: key length 1, the key, data pointer 0x0104 = 260 and right
  // pointer 0. The closing zero stands where the next key length would be and ends the block.
  const Bytes root = {0, 0, 0, 0, 0x01, 'A', 0x04, 0x01, 0x00, 0x00, 0, 0, 0, 0, 0x00};
  // A record is the position of the next one, its size including these 6 header bytes, and the
  // data: 6 + 3 = 9.
  const Bytes record = {0, 0, 0, 0, 0x09, 0x00, 'x', 'y', 'z'};
  // A free record has the same header. Its size 0x07C7 is 1991, the rest of the run: 2260 - 269.
  const Bytes free = {0, 0, 0, 0, 0xC7, 0x07};
  std::copy(header.begin(), header.end(), expected.begin());
  std::copy(root.begin(), root.end(), expected.begin() + 4);
  std::copy(record.begin(), record.end(), expected.begin() + 260);
  std::copy(free.begin(), free.end(), expected.begin() + 269);
  EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 275), expected);

  EXPECT_EQ(ReadAll(db), "xyz");
  EXPECT_FALSE(db.NoData());
}

TEST_F(IDBTest, ANewKeyHasNoDataPointerUntilItsWriteEnds) {
  TIDB& db = Open();
  ASSERT_TRUE(db.AddKey("A"));
  EXPECT_EQ(db.GetKey(), "A");
  Bytes bytes = Contents();
  const BlockImage root = DecodeBlock(bytes, 4);
  ASSERT_EQ(root.Entries.size(), 1u);
  EXPECT_EQ(root.Entries[0].Data, 0);
  // The open write holds the whole 2000-byte run the file grew by.
  EXPECT_EQ(bytes.size(), 2260u);
  // The free list is empty because the open write has taken the only run; what it does not use
  // comes back when it ends.
  EXPECT_EQ(Int32At(bytes, 0), 0);

  db.FindKey("A");  // ends the write: an empty chain of one 6-byte record
  bytes = Contents();
  EXPECT_EQ(DecodeBlock(bytes, 4).Entries[0].Data, 260);
  EXPECT_EQ(Int16At(bytes, 264), 6);
  EXPECT_EQ(FreeList(bytes), (FreeRecords{{266, 1994}}));
  EXPECT_FALSE(db.NoData());
  EXPECT_EQ(ReadAll(db), "");
}

TEST_F(IDBTest, WritingSixHundredBytesSplitsTheFirstRun) {
  TIDB& db = Open();
  Put(db, "A", PatternData(600));
  db.FindKey("A");
  const Bytes bytes = Contents();
  EXPECT_EQ(bytes.size(), 2260u);
  EXPECT_EQ(Int32At(bytes, 260), 0);
  EXPECT_EQ(Int16At(bytes, 264), 606);
  // The record takes 600 + 6 bytes from 260, so the rest starts at 866 and holds 2260 - 866 =
  // 1394.
  EXPECT_EQ(FreeList(bytes), (FreeRecords{{866, 1394}}));
  EXPECT_EQ(ReadAll(db), PatternData(600));
}

TEST_F(IDBTest, AChainWhoseLastRecordIsFullEndsWithAnEmptyRecord) {
  TIDB& db = Open();
  // With 1994 bytes and the 6-byte header the record ends exactly at 2260. The write still goes on
  // to a further record, so the file grows by another 2000 bytes, and only 6 of them are used when
  // the write ends.
  Put(db, "A", PatternData(1994));  // exactly fills the 2000-byte record
  db.FindKey("A");
  const Bytes bytes = Contents();
  EXPECT_EQ(bytes.size(), 4260u);
  EXPECT_EQ(Int32At(bytes, 260), 2260);
  EXPECT_EQ(Int16At(bytes, 264), 2000);
  EXPECT_EQ(Int32At(bytes, 2260), 0);
  EXPECT_EQ(Int16At(bytes, 2264), 6);
  EXPECT_EQ(FreeList(bytes), (FreeRecords{{2266, 1994}}));
  EXPECT_EQ(ReadAll(db), PatternData(1994));
}

TEST_F(IDBTest, AddingAKeyTwiceKeepsOneEntryAndItsData) {
  TIDB& db = Open();
  Put(db, "A", "xyz");
  db.FindKey("A");
  const Bytes before = Contents();
  EXPECT_TRUE(db.AddKey("A"));  // has data: no write is opened
  EXPECT_TRUE(db.FindKey("A"));
  EXPECT_EQ(ReadAll(db), "xyz");
  EXPECT_EQ(Contents(), before);
  EXPECT_EQ(DecodeBlock(before, 4).Entries.size(), 1u);

  db.EraseKey("A");
  // The erase took the data but not the key, so this finds the old entry and must not insert a
  // second one.
  EXPECT_TRUE(db.AddKey("A"));  // no data: a write is opened, and gives an empty chain
  EXPECT_TRUE(db.FindKey("A"));
  EXPECT_FALSE(db.NoData());
  EXPECT_EQ(ReadAll(db), "");
  EXPECT_EQ(DecodeBlock(Contents(), 4).Entries.size(), 1u);
}

TEST_F(IDBTest, KeyLengthsAtTheBlockCapacity) {
  TIDB& db = Open();
  // An entry takes its key length plus 9 bytes and starts at block offset 4, so 241 puts the
  // terminator at 4 + 250 = 254, the last offset allowed. A key of 242 would need 255 and is
  // refused even in an empty block.
  ASSERT_TRUE(db.AddKey(Repeat('K', 241)));
  BlockImage root = DecodeBlock(Contents(), 4);
  ASSERT_EQ(root.Entries.size(), 1u);
  EXPECT_EQ(root.Terminator, 254);
  EXPECT_TRUE(db.FindKey(Repeat('K', 241)));

  const Bytes before = Contents();
  EXPECT_FALSE(db.AddKey(Repeat('L', 242)));
  EXPECT_FALSE(db.AddKey(""));
  EXPECT_EQ(Contents(), before);

  // A block holding a one-byte key takes a second key of 231 bytes, not of 232.
  std::remove(file_.c_str());
  TIDB& fresh = Open();
  fresh.AddKey("A");
  fresh.AddKey(Repeat('B', 231));
  root = DecodeBlock(Contents(), 4);
  EXPECT_EQ(root.Entries.size(), 2u);
  EXPECT_EQ(root.Terminator, 254);
  fresh.AddKey(Repeat('C', 232));
  const Bytes bytes = Contents();
  root = DecodeBlock(bytes, 4);
  EXPECT_EQ(root.Entries.size(), 2u);
  // After "A" the terminator is at 14 and after the 231-byte key at 254, so the third key hangs in
  // a new block to the right of the last entry.
  ASSERT_NE(root.Entries[1].Right, 0);
  const BlockImage child = DecodeBlock(bytes, root.Entries[1].Right);
  ASSERT_EQ(child.Entries.size(), 1u);
  EXPECT_EQ(child.Entries[0].Key, Repeat('C', 232));
  EXPECT_EQ(WalkForward(fresh), (Keys{"A", Repeat('B', 231), Repeat('C', 232)}));
}

TEST_F(IDBTest, AKeyThatDoesNotFitTheRootGoesIntoANewBlockInTheSlotWhereTheSearchEnded) {
  const std::string b = Repeat('B', 112);
  const std::string d = Repeat('D', 112);
  TIDB& db = Open();
  db.AddKey(b);
  // Each entry takes 121 bytes: 4 + 2 * 121 = 246. Even a one-byte key needs 10 more, which would
  // put the terminator at 256.
  db.AddKey(d);  // the root's terminator is now at 246: no key fits any more
  for (const char* key : {"C", "CC", "A", "E"}) ASSERT_TRUE(db.AddKey(key));
  db.FindKey("");

  const Bytes bytes = Contents();
  const BlockImage root = DecodeBlock(bytes, 4);
  ASSERT_EQ(root.Entries.size(), 2u);
  EXPECT_EQ(root.Entries[0].Key, b);
  EXPECT_EQ(root.Entries[1].Key, d);
  EXPECT_EQ(root.Terminator, 246);
  // The first new block takes the front of the free run left after D's empty chain (266 + 6).
  EXPECT_EQ(root.Entries[0].Right, 272);
  const auto keysIn = [&](int32_t pos) {
    Keys keys;
    for (const auto& entry : DecodeBlock(bytes, pos).Entries) keys.push_back(entry.Key);
    return keys;
  };
  // A sorts before both root keys and goes to the left pointer; C and CC share the block between B
  // and D, and E hangs after D.
  EXPECT_EQ(keysIn(root.Left), Keys{"A"});
  EXPECT_EQ(keysIn(root.Entries[0].Right), (Keys{"C", "CC"}));
  EXPECT_EQ(keysIn(root.Entries[1].Right), Keys{"E"});

  const Keys order = {"A", b, "C", "CC", d, "E"};
  EXPECT_EQ(WalkForward(db), order);
  EXPECT_EQ(WalkBackward(db), Keys(order.rbegin(), order.rend()));
}

// --- Erasing and the free list ----------------------------------------------------------------

TEST_F(IDBTest, AnErasedKeyStaysAKeyWithoutData) {
  TIDB& db = Open();
  Put(db, "A", "aaa");
  Put(db, "B", "bbb");
  Put(db, "C", "ccc");
  db.EraseKey("B");
  EXPECT_TRUE(db.NoData());
  EXPECT_TRUE(db.EndOfData());

  Bytes bytes = Contents();
  EXPECT_EQ(DecodeBlock(bytes, 4).Entries[1].Data, 0);
  // B's 9 bytes at 269 return to the list ahead of the big run, which starts behind C's record at
  // 287 and holds 2260 - 287 = 1973.
  EXPECT_EQ(FreeList(bytes), (FreeRecords{{269, 9}, {287, 1973}}));

  for (int pass = 0; pass < 2; ++pass) {  // as written, then read back by a fresh object
    SCOPED_TRACE(pass);
    TIDB& now = pass == 0 ? db : Open();
    EXPECT_TRUE(now.FindKey("B"));
    EXPECT_TRUE(now.NoData());
    EXPECT_EQ(ReadAll(now), "");
    now.FindKey("A");
    EXPECT_TRUE(now.NextKey());
    EXPECT_EQ(now.GetKey(), "B");
    EXPECT_TRUE(now.NoData());
    EXPECT_TRUE(now.NextKey());
    EXPECT_FALSE(now.NoData());
    EXPECT_EQ(ReadAll(now), "ccc");
    EXPECT_TRUE(now.PrevKey());
    EXPECT_EQ(now.GetKey(), "B");
  }

  bytes = Contents();
  db_->EraseKey("B");   // no data any more
  db_->EraseKey("BB");  // not a key
  EXPECT_EQ(Contents(), bytes);
  EXPECT_FALSE(db_->FindKey("BB"));
}

TEST_F(IDBTest, ReleasedRecordsAreListedInOrderAndReusedFirstFit) {
  TIDB& db = Open();
  for (const char* key : {"A", "B", "C", "D"}) Put(db, key, "123");  // records 260, 269, 278, 287
  for (const char* key : {"C", "A", "B"}) db.EraseKey(key);
  // The keys are erased out of order, yet the list runs by position. Neighbouring records stay
  // separate: 260, 269 and 278 are not merged into one of 27 bytes.
  EXPECT_EQ(FreeList(Contents()), (FreeRecords{{260, 9}, {269, 9}, {278, 9}, {296, 1964}}));

  // Each record of the new chain is the first free one: three 3-byte pieces, then the big run.
  const std::string data = PatternData(20);
  Put(db, "E", data);
  EXPECT_TRUE(db.FindKey("E"));
  const Bytes bytes = Contents();
  // Erased keys keep their entries, so E is the fifth in the root.
  EXPECT_EQ(DecodeBlock(bytes, 4).Entries[4].Data, 260);
  // Each pair is the next position and the size of the record itself. The three small records
  // carry 3 bytes each; the remaining 11 go to 296 in a record of 6 + 11 = 17, which moves the
  // free run to 313.
  const std::vector<std::pair<int32_t, int16_t>> chain = {{269, 9}, {278, 9}, {296, 9}, {0, 17}};
  int32_t pos = 260;
  for (const auto& [next, size] : chain) {
    EXPECT_EQ(Int32At(bytes, static_cast<size_t>(pos)), next) << pos;
    EXPECT_EQ(Int16At(bytes, static_cast<size_t>(pos) + 4), size) << pos;
    pos = next;
  }
  EXPECT_EQ(FreeList(bytes), (FreeRecords{{313, 1947}}));
  EXPECT_EQ(ReadAll(db), data);
}

TEST_F(IDBTest, ANewBlockTakesARunOfAdjacentFreeRecords) {
  TIDB& db = Open();
  for (const char* key : {"A", "B", "C", "D"}) Put(db, key, PatternData(100));
  for (const char* key : {"A", "B", "C"}) db.EraseKey(key);  // 260, 366, 472: 318 bytes in a row
  ASSERT_EQ(FreeList(Contents()), (FreeRecords{{260, 106}, {366, 106}, {472, 106}, {684, 1576}}));

  db.AddKey(Repeat('Z', 241));
  db.FindKey("D");
  const Bytes bytes = Contents();
  const BlockImage root = DecodeBlock(bytes, 4);
  // The key does not fit the root and sorts after D, so a block of 256 bytes is needed. No single
  // small record is that large, but the three adjacent ones make 318; the block takes 260 to 516
  // and leaves 62.
  EXPECT_EQ(root.Entries[3].Right, 260);
  const BlockImage block = DecodeBlock(bytes, 260);
  ASSERT_EQ(block.Entries.size(), 1u);
  // The empty chain uses 6 of the 62 bytes, so the free record after it starts at 522 with 56.
  EXPECT_EQ(block.Entries[0].Data, 516);  // the 62 bytes left of the run
  EXPECT_EQ(FreeList(bytes), (FreeRecords{{522, 56}, {684, 1576}}));
  EXPECT_EQ(ReadAll(db), PatternData(100));
}

TEST_F(IDBTest, ReleasingAPieceInsideAFreeRecordChangesNothing) {
  TIDB& db = Open();
  Put(db, "A", "xyz");
  Put(db, "B", "uvw");
  db.FindKey("A");
  Close();
  // B's entry starts at block offset 14, behind A's 10 bytes; its length and key take two bytes,
  // so its data pointer is at 16. The root itself starts at 4.
  SetInt32(4 + 16, 260);  // B's data pointer now names A's record as well
  Open().EraseKey("A");
  const Bytes before = Contents();
  // Only A's record at 260 has come back. B's own record at 269 is named by nothing now, and the
  // big run starts behind it at 278.
  EXPECT_EQ(FreeList(before), (FreeRecords{{260, 9}, {278, 1982}}));
  // This releases 260 a second time. Listing it twice would give the same bytes to two later
  // writes, so the list and its head must stay as they are, while B still loses its data.
  db_->EraseKey("B");
  const Bytes after = Contents();
  EXPECT_EQ(FreeList(after), FreeList(before));
  EXPECT_EQ(Bytes(after.begin(), after.begin() + 4), Bytes(before.begin(), before.begin() + 4));
  EXPECT_TRUE(db_->FindKey("B"));
  EXPECT_TRUE(db_->NoData());
}

TEST_F(IDBTest, RewritingAKeyReusesItsReleasedSpace) {
  TIDB& db = Open();
  Put(db, "A", PatternData(100));
  Put(db, "B", PatternData(100));
  // The old chain stays until the new write has ended, so old and new need room side by side for a
  // moment. The released space must serve the later rounds, or the file would outgrow its first
  // 2000-byte run. The last round, i = 49, writes 101 bytes.
  for (int i = 0; i < 50; ++i) {
    db.FindKey("A");
    db.WriteData(PatternData(100 + i % 2).data(), 100 + i % 2);
  }
  db.FindKey("A");
  EXPECT_EQ(Contents().size(), 2260u);
  EXPECT_EQ(ReadAll(db), PatternData(101));
}

// --- Key order and cursor moves ---------------------------------------------------------------

TEST_F(IDBTest, KeysSortAsUnsignedBytesWithPrefixesFirst) {
  TIDB& db = Open();
  // The length is given because the key starts with a zero byte, where a plain C string would end.
  const std::string zeroA("\0A", 2);
  for (const std::string& key :
       {std::string("B"), std::string("A\x80"), std::string("AC"), std::string("A"),
        std::string("ABC"), std::string("A\x7F"), std::string("AB"), std::string("A\xFF"), zeroA})
    Put(db, key, key);
  // With signed bytes the keys ending in 0x80 and 0xFF would come before "A\x7F"; a comparison
  // that stopped at a zero byte would misplace the first key.
  const Keys order = {zeroA, "A", "AB", "ABC", "AC", "A\x7F", "A\x80", "A\xFF", "B"};
  EXPECT_EQ(WalkForward(db), order);
  EXPECT_EQ(WalkBackward(db), Keys(order.rbegin(), order.rend()));

  struct Case {
    std::string sought;
    bool found;
    std::string at;
  };
  // A search that misses stands on the first key after the one sought, or on none past the last.
  // The zero byte in "A\x80\0" makes it longer than "A\x80", so it passes that key and lands on
  // "A\xFF".
  const Case cases[] = {
      {"ABC", true, "ABC"},
      {"AA", false, "AB"},
      {"ABD", false, "AC"},
      {"A\x81", false, "A\xFF"},
      {std::string("A\x80\0", 3), false, "A\xFF"},
      {"C", false, ""},
      {"", false, zeroA},
      {std::string("\0", 1), false, zeroA},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(db.FindKey(c.sought), c.found) << c.sought;
    EXPECT_EQ(db.GetKey(), c.at) << c.sought;
    if (c.found) {
      EXPECT_EQ(ReadAll(db), c.at);
    }
  }
  db.FindKey("");
  EXPECT_TRUE(db.NextKey());
  EXPECT_EQ(db.GetKey(), "A");
}

TEST_F(IDBTest, MovesAtTheEndsOfTheKeys) {
  TIDB& db = Open();
  for (const char* key : {"B", "C", "A"}) Put(db, key, key);
  EXPECT_FALSE(db.FindKey("D"));
  EXPECT_EQ(db.GetKey(), "");
  EXPECT_FALSE(db.NextKey());
  // Past the last key is a position of its own, from which one step back gives the last key.
  EXPECT_TRUE(db.PrevKey());
  EXPECT_EQ(db.GetKey(), "C");
  EXPECT_EQ(ReadAll(db), "C");
  EXPECT_FALSE(db.NextKey());
  EXPECT_EQ(db.GetKey(), "");

  EXPECT_TRUE(db.FindKey("A"));
  EXPECT_FALSE(db.PrevKey());

  TIDB& fresh = Open();  // no search made yet
  EXPECT_EQ(fresh.GetKey(), "");
  EXPECT_FALSE(fresh.NextKey());
  EXPECT_FALSE(fresh.PrevKey());
}

TEST_F(IDBTest, BytesAfterTheTerminatorChangeNoSearch) {
  const std::string b = Repeat('B', 112);
  const std::string d = Repeat('D', 112);
  TIDB& db = Open();
  for (const std::string& key : {b, d, std::string("C"), std::string("CC")}) Put(db, key, key);
  db.FindKey("");
  Close();
  // The right pointer of B's entry: the entry starts at block offset 4, and the length byte, 112
  // key bytes and 4-byte data pointer put it at 4 + 1 + 112 + 4 = 121.
  const int32_t child = Int32At(Contents(), 4 + 121);
  ASSERT_EQ(DecodeBlock(Contents(), child).Terminator, 25);
  std::mt19937 random(11);
  // The terminators are at 246 in the root and 25 in the child, so the bytes behind them belong to
  // no entry. The | 1 keeps each byte from being zero, so none of them can pass for another
  // terminator.
  for (int32_t offset = 247; offset < 256; ++offset)
    SetByte(static_cast<size_t>(4 + offset), static_cast<uint8_t>(random() | 1));
  for (int32_t offset = 26; offset < 256; ++offset)
    SetByte(static_cast<size_t>(child + offset), static_cast<uint8_t>(random() | 1));

  TIDB& poked = Open();
  const Keys order = {b, "C", "CC", d};
  EXPECT_EQ(WalkForward(poked), order);
  EXPECT_EQ(WalkBackward(poked), Keys(order.rbegin(), order.rend()));
  for (const std::string& key : order) {
    EXPECT_TRUE(poked.FindKey(key)) << key;
    EXPECT_EQ(ReadAll(poked), key);
  }
  EXPECT_FALSE(poked.FindKey("CB"));
  EXPECT_EQ(poked.GetKey(), "CC");

  Put(poked, "CB", "new");  // insertion moves the bytes up to the terminator only
  EXPECT_EQ(WalkForward(poked), (Keys{b, "C", "CB", "CC", d}));
  EXPECT_TRUE(poked.FindKey("CB"));
  EXPECT_EQ(ReadAll(poked), "new");
  EXPECT_TRUE(prompter_.Messages().size() == 1) << "no read error on a sound file";
}

TEST_F(IDBTest, AnEmptyBlockBelowTheRootIsAccepted) {
  // 4 + 256 + 256 = 516 bytes. The child is all zeros: no left pointer and a zero key length at
  // its first entry, which makes it a block without keys.
  Bytes bytes(516, 0);  // root: "A" whose right subtree is the empty block at 260
  const Bytes root = {0, 0, 0, 0, 0x01, 'A', 0, 0, 0, 0, 0x04, 0x01, 0, 0, 0x00};
  std::copy(root.begin(), root.end(), bytes.begin() + 4);
  WriteFileBytes(file_, bytes);

  TIDB& db = Open();
  EXPECT_EQ(WalkForward(db), Keys{"A"});
  EXPECT_EQ(WalkBackward(db), Keys{"A"});
  EXPECT_FALSE(db.FindKey("B"));
  EXPECT_EQ(db.GetKey(), "");
  // "0" sorts before "A" and the root has no left subtree, so the search stops in the root at A;
  // the search for "B" above ended in the empty block, with no key after it.
  EXPECT_FALSE(db.FindKey("0"));
  EXPECT_EQ(db.GetKey(), "A");

  Put(db, "B", "b");  // the empty block takes it
  db.FindKey("A");
  const BlockImage block = DecodeBlock(Contents(), 260);
  ASSERT_EQ(block.Entries.size(), 1u);
  EXPECT_EQ(block.Entries[0].Key, "B");
  EXPECT_EQ(WalkForward(Open()), (Keys{"A", "B"}));
  EXPECT_TRUE(prompter_.Messages().empty());
}

// --- Reading and pending writes ---------------------------------------------------------------

TEST_F(IDBTest, ReadingPastTheDataGivesZerosAndEndOfData) {
  TIDB& db = Open();
  Put(db, "A", "abcd");
  db.FindKey("A");
  char buf[10];
  std::fill(std::begin(buf), std::end(buf), 'x');
  // The request goes 6 bytes past the data. The rest of the buffer must be zeroed, not left at
  // 'x', and it is the shortfall that sets EndOfData.
  db.ReadData(buf, 10);
  EXPECT_EQ(std::string(buf, 10), std::string("abcd\0\0\0\0\0\0", 10));
  EXPECT_TRUE(db.EndOfData());

  db.BeginRead();  // starts again; taking exactly the data does not reach its end
  db.ReadData(buf, 2);
  db.ReadData(buf + 2, 2);
  EXPECT_EQ(std::string(buf, 4), "abcd");
  EXPECT_FALSE(db.EndOfData());
  db.ReadData(buf, 1);
  EXPECT_EQ(buf[0], '\0');
  EXPECT_TRUE(db.EndOfData());

  db.FindKey("A");  // a positioning reads from the start again
  db.ReadData(buf, 3);
  EXPECT_EQ(std::string(buf, 3), "abc");
}

TEST_F(IDBTest, NewDataReplacesTheOldWhenThePositionMoves) {
  struct Case {
    const char* name;
    std::function<void(TIDB&)> move;
  };
  // Each way of leaving K must end its write. The moves touch other keys, some of them absent, and
  // AddKey opens a write of its own for M once K's has ended.
  const Case cases[] = {
      {"FindKey", [](TIDB& db) { db.FindKey("Z"); }},
      {"AddKey", [](TIDB& db) { db.AddKey("M"); }},
      {"EraseKey", [](TIDB& db) { db.EraseKey("Y"); }},
      {"NextKey", [](TIDB& db) { db.NextKey(); }},
      {"PrevKey", [](TIDB& db) { db.PrevKey(); }},
      {"destroying the object", [this](TIDB&) { Close(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::remove(file_.c_str());
    TIDB& db = Open();
    Put(db, "K", "old");
    Put(db, "Z", "zzz");
    ASSERT_TRUE(db.FindKey("K"));
    db.WriteData("new", 3);
    EXPECT_EQ(ReadAll(db), "old");  // the file still names the old chain
    db.WriteData(" data", 5);       // reading did not disturb the write
    c.move(db);
    // After the last case the object is gone and db must not be used any more, so the file is
    // opened again.
    TIDB& now = db_ ? *db_ : Open();
    EXPECT_TRUE(now.FindKey("K"));
    EXPECT_EQ(ReadAll(now), "new data");
    EXPECT_TRUE(now.FindKey("Z"));
    EXPECT_EQ(ReadAll(now), "zzz");
  }
}

// --- Randomized run against a model -----------------------------------------------------------

// Everything a file holds, decoded from its bytes alone, with the pieces of the file it uses.
struct FileImage {
  // No value means a key without data, as after an erase; an empty string means a chain that holds
  // no bytes. NoData tells the two apart.
  std::map<std::string, std::optional<std::string>> KeyData;
  std::vector<std::pair<int32_t, int32_t>> Pieces;  // [begin, end) of blocks and records
  std::vector<std::string> Faults;
};

// Walks the tree from the root at 4 with a stack of block positions, follows the record chain of
// each key that has data, then reads the free list. Faults are collected, not thrown, so a bad
// file gives a readable list instead of a crash.
FileImage DecodeFile(const Bytes& bytes) {
  FileImage image;
  const auto size = static_cast<int32_t>(bytes.size());
  std::set<int32_t> seen;
  std::vector<int32_t> pending = {4};
  while (!pending.empty()) {
    const int32_t pos = pending.back();
    pending.pop_back();
    // A block met twice would mean a cycle or two parents; skipping it keeps the loop finite.
    if (!seen.insert(pos).second || pos + 256 > size) {
      image.Faults.push_back("block " + std::to_string(pos) + " reached twice or past the end");
      continue;
    }
    image.Pieces.emplace_back(pos, pos + 256);
    const BlockImage block = DecodeBlock(bytes, pos);
    if (block.Left) pending.push_back(block.Left);
    for (const auto& entry : block.Entries) {
      if (entry.Right) pending.push_back(entry.Right);
      std::optional<std::string> data;
      if (entry.Data > 0) {
        data.emplace();
        // The count bounds the loop, since a chain that leads back into itself has no end.
        for (int32_t rec = entry.Data, n = 0; rec > 0 && n < 10000; ++n) {
          const int16_t length = Int16At(bytes, static_cast<size_t>(rec) + 4);
          if (length < 6 || rec + length > size) {
            image.Faults.push_back("bad record at " + std::to_string(rec));
            break;
          }
          image.Pieces.emplace_back(rec, rec + length);
          data->append(bytes.begin() + rec + 6, bytes.begin() + rec + length);
          rec = Int32At(bytes, static_cast<size_t>(rec));
        }
      }
      if (!image.KeyData.emplace(entry.Key, data).second) image.Faults.push_back("key twice");
    }
  }
  int32_t last = 0;
  for (const auto& [pos, length] : FreeList(bytes)) {
    // Starting from 0, this demands strictly rising positions; a record smaller than 6 bytes could
    // not hold its own header.
    if (pos <= last || length < 6) image.Faults.push_back("free list out of order or too small");
    image.Pieces.emplace_back(pos, pos + length);
    last = pos;
  }
  std::sort(image.Pieces.begin(), image.Pieces.end());
  // After sorting, a piece can only collide with the one before it. The ends are exclusive, so
  // [260, 269) followed by [269, 278) is fine, while a second piece starting at 268 is a fault.
  for (size_t i = 0; i < image.Pieces.size(); ++i) {
    if (image.Pieces[i].second > size) image.Faults.push_back("piece past the end");
    if (i > 0 && image.Pieces[i].first < image.Pieces[i - 1].second)
      image.Faults.push_back("pieces overlap at " + std::to_string(image.Pieces[i].first));
  }
  return image;
}

// Holds the expected contents as a map from key to data, where a key without a value has been
// added or erased but has no data. The helpers make random input and compare the object or the
// closed file with the map.
class IDBModelTest : public IDBTest {
 protected:
  using Model = std::map<std::string, std::optional<std::string>>;

  std::string RandomKey() {
    // Half of the picks repeat an earlier key, so that overwriting, erasing and finding often hit
    // something; fresh keys alone would mostly miss.
    if (!used_.empty() && Chance(50)) return used_[Below(used_.size())];
    static const char kAlphabet[] = {'\0', 'A', 'B', 'C', '\x7F', '\x80', '\xFF'};
    // Mostly 1 to 4 bytes, sometimes 5 to 64, rarely 180 to 241. The top is the longest key a
    // block can hold, so AddKey may be expected to succeed on every key made here.
    const size_t length = Chance(85) ? 1 + Below(4) : Chance(70) ? 5 + Below(60) : 180 + Below(62);
    std::string key;
    for (size_t i = 0; i < length; ++i) key.push_back(kAlphabet[Below(sizeof kAlphabet)]);
    used_.push_back(key);
    return key;
  }
  std::string RandomData() {
    // Lengths go up to 3299, more than the 1994 bytes a fresh 2000-byte run can carry, so some
    // data needs a chain of records.
    const size_t length = Chance(10) ? 0 : Chance(85) ? Below(300) : 300 + Below(3000);
    std::string data;
    for (size_t i = 0; i < length; ++i) data.push_back(static_cast<char>(Below(256)));
    return data;
  }
  bool Chance(int percent) { return static_cast<int>(Below(100)) < percent; }
  // Bounds are inclusive, hence n - 1; n must be at least 1, or the subtraction wraps around.
  size_t Below(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random_); }

  // The model's key at or after `key`, or "" past the last.
  std::string KeyAtOrAfter(const std::string& key) const {
    // std::string compares its bytes as unsigned, the same order the file keeps, so lower_bound
    // gives the key a search must stop at.
    const auto it = model_.lower_bound(key);
    return it == model_.end() ? "" : it->first;
  }

  void ExpectCurrentMatchesModel(TIDB& db) {
    const std::string key = db.GetKey();
    ASSERT_TRUE(model_.count(key)) << "not a key: " << key;
    EXPECT_EQ(db.NoData(), !model_[key].has_value()) << key;
    EXPECT_EQ(ReadAll(db), model_[key].value_or("")) << key;
  }

  // The first key whose presence or data differs between `image` and the model, or "".
  std::string FirstDifference(const Model& image) const {
    // Going one way is enough: once each key of the model is in the image with equal data, an
    // equal count leaves no room for an extra key.
    for (const auto& [key, data] : model_) {
      const auto it = image.find(key);
      if (it == image.end() || it->second != data) return key;
    }
    return image.size() == model_.size() ? "" : "a key the model does not have";
  }

  void ExpectFileMatchesModel() {
    // Closing ends the pending write; before that the bytes would still show the old data or none.
    // It also makes the object opened below read from disk what the decoder has just checked.
    Close();
    const FileImage image = DecodeFile(Contents());
    EXPECT_EQ(image.Faults, std::vector<std::string>{});
    EXPECT_EQ(FirstDifference(image.KeyData), "")
        << "the file's keys or data differ from the model";

    TIDB& db = Open();
    Keys keys;
    for (const auto& entry : model_) keys.push_back(entry.first);
    EXPECT_EQ(WalkBackward(db), Keys(keys.rbegin(), keys.rend()));
    db.FindKey("");
    for (const std::string& key : keys) {
      // The walk is in step with the sorted keys only as long as this holds, so a mismatch ends
      // the check at once.
      ASSERT_EQ(db.GetKey(), key);
      ExpectCurrentMatchesModel(db);
      db.NextKey();
    }
    EXPECT_EQ(db.GetKey(), "");
  }

  std::mt19937 random_{20240601};
  std::vector<std::string> used_;
  Model model_;
};

TEST_F(IDBModelTest, RandomOperationsAgreeWithAMap) {
  TIDB* db = &Open();
  // Long keys added in ascending order hang each new block below the last: a deep chain.
  for (int i = 0; i < 150; ++i) {
    // Each key has 105 bytes and its entry 114, so a block takes two (4 + 228 = 232) and the third
    // opens a new one. 150 keys make a chain of 75 blocks, the root included.
    const std::string key = "M" + std::to_string(1000 + i) + Repeat('-', 100);
    const std::string data = RandomData();
    Put(*db, key, data);
    model_[key] = data;
    used_.push_back(key);
  }
  std::optional<std::string> at;  // the model's current key ("" past the last); none when unknown
  for (int step = 1; step <= 4000; ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    const size_t op = Below(100);
    if (op < 40) {
      const std::string key = RandomKey();
      const std::string data = RandomData();
      ASSERT_TRUE(db->AddKey(key));
      EXPECT_EQ(db->GetKey(), key);
      // For a new key this inserts an entry without data, which is just what the file holds after
      // AddKey. Until the write ends, a read must still give this old value.
      const std::optional<std::string> old = model_[key];
      if (Chance(20)) {
        EXPECT_EQ(ReadAll(*db), old.value_or(""));
      }
      // The second condition lets empty data through once, with a write of zero bytes. That call
      // matters when the key already has data: AddKey opens no write then, so the old data would
      // stay.
      for (size_t done = 0; done < data.size() || done == 0;) {
        const size_t piece = std::min(data.size() - done, 1 + Below(400));
        db->WriteData(data.data() + done, static_cast<int>(piece));
        done += piece;
        if (piece == 0) break;
      }
      model_[key] = data;
      at = key;
    } else if (op < 45) {
      const std::string key = RandomKey();
      ASSERT_TRUE(db->AddKey(key));
      // AddKey alone opens a write only for a key without data, which becomes an empty chain; a
      // key that has data keeps it.
      if (!model_[key]) model_[key] = "";
      at = key;
    } else if (op < 55) {
      const std::string key = RandomKey();
      db->EraseKey(key);
      at.reset();  // an absent key leaves the position where it would be inserted
      if (model_.count(key)) {
        model_[key].reset();
        at = key;
      }
    } else if (op < 75) {
      const std::string key = RandomKey();
      EXPECT_EQ(db->FindKey(key), model_.count(key) == 1) << key;
      at = KeyAtOrAfter(key);
      EXPECT_EQ(db->GetKey(), *at);
      if (!at->empty()) ExpectCurrentMatchesModel(*db);
    } else if (op < 99) {
      // After an unsuccessful erase or a failed step back the model does not know where the object
      // stands, so a move would have nothing to be compared with.
      if (!at) continue;
      const bool forward = Chance(50);
      for (size_t n = 1 + Below(5); n > 0 && at; --n) {
        // The empty string is not a key here, so a position past the last key gives end(). Both
        // branches test for it first, since std::next must not be applied to end().
        const auto it = model_.find(*at);
        if (forward) {
          const auto next = at->empty() ? model_.end() : std::next(it);
          EXPECT_EQ(db->NextKey(), next != model_.end());
          at = next == model_.end() ? "" : next->first;
          EXPECT_EQ(db->GetKey(), *at);
        } else {
          const auto here = at->empty() ? model_.end() : it;
          const bool moved = here != model_.begin();
          EXPECT_EQ(db->PrevKey(), moved);
          // Stepping back from the first key fails and leaves the position unknown to the model,
          // which also ends this loop.
          at = moved ? std::optional<std::string>(std::prev(here)->first) : std::nullopt;
          if (at) {
            EXPECT_EQ(db->GetKey(), *at);
          }
        }
      }
      if (at && !at->empty()) ExpectCurrentMatchesModel(*db);
    } else {
      ExpectFileMatchesModel();
      // The check closed the file and opened it again, so the old pointer refers to an object that
      // no longer exists.
      db = db_.get();
      at.reset();
    }
    // Once file and model disagree, later steps would only repeat the failure; the trace names the
    // step where it began.
    if (::testing::Test::HasFailure()) break;
  }
  ExpectFileMatchesModel();
  // One notice for the whole run: none of the reopenings may report damage, a read error or a
  // second new file.
  EXPECT_EQ(prompter_.Messages(), Keys{kCreateNotice});
}

}  // namespace
}  // namespace ravo::testing
