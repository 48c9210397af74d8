// Tests of the bulk writer, packing and verification: exact bytes and report lines, balanced
// trees, record shapes, damaged old files and the replacement of the old file.
#include "storage/PackFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "storage/BulkWriter.h"
#include "storage/FileDump.h"
#include "storage/FileFormat.h"
#include "storage/IndexedFileFixture.h"
#include "storage/StorageErrors.h"
#include "support/SizeLimit.h"

namespace ravo {
namespace {

using testing::Bytes;
using testing::DecodeBlock;
using testing::Int16At;
using testing::Int32At;
using testing::ReadFileBytes;

// The report as a list of lines, with an optional hook run on each line as it arrives.
class TCollectedReport : public TPackReport {
 public:
  void ReportLine(const std::string& line) override {
    Lines.push_back(line);
    if (OnLine) OnLine(line);
  }
  std::vector<std::string> Lines;
  std::function<void(const std::string&)> OnLine;
};

std::vector<std::string> Statistics(int64_t oldSize, int64_t newSize, int oldIndex, int newIndex,
                                    int oldKeys, int newKeys, int oldData, int newData) {
  auto pair = [](auto a, auto b) { return std::to_string(a) + "\t" + std::to_string(b) + "\r\n"; };
  return {"\tOld file\tNew file\r\n", "Total bytes:\t" + pair(oldSize, newSize),
          "Index bytes:\t" + pair(oldIndex, newIndex), "Keys: \t" + pair(oldKeys, newKeys),
          "Actual data bytes: \t" + pair(oldData, newData)};
}

std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// What a file written by the bulk writer holds, read straight from its bytes: keys in order with
// their data and record sizes, the depth of every bottom block, and whether nothing is wasted.
struct TPackedFile {
  std::vector<std::string> Keys;
  std::map<std::string, std::string> Data;
  std::map<std::string, std::vector<int>> RecordSizes;
  std::set<int> LeafDepths;
  int Blocks = 0;
  int64_t RecordBytes = 0;
  std::string Fault;  // the first structural fault met, empty when sound

  bool Compact(size_t fileSize) const {
    return static_cast<int64_t>(fileSize) == 4 + 256 * Blocks + RecordBytes;
  }
};

void ReadChain(const Bytes& bytes, const std::string& key, int32_t pos, TPackedFile& file) {
  std::string& data = file.Data[key];
  for (int records = 0; records < 100000; ++records) {
    const int32_t next = Int32At(bytes, static_cast<size_t>(pos));
    const int16_t size = Int16At(bytes, static_cast<size_t>(pos) + 4);
    if (size < 6 || size > 261 ||
        static_cast<size_t>(pos) + static_cast<size_t>(size) > bytes.size()) {
      file.Fault = "bad record at " + std::to_string(pos);
      return;
    }
    data.append(bytes.begin() + pos + 6, bytes.begin() + pos + size);
    file.RecordSizes[key].push_back(size);
    file.RecordBytes += size;
    if (next == 0) return;
    if (next != pos + size) {
      file.Fault = "record at " + std::to_string(pos) + " not followed by the next one";
      return;
    }
    pos = next;
  }
  file.Fault = "chain too long";
}

void ReadBlock(const Bytes& bytes, int32_t pos, int depth, TPackedFile& file) {
  if (pos < 4 || static_cast<size_t>(pos) + 256 > bytes.size() || depth > 20) {
    file.Fault = "bad block pointer " + std::to_string(pos);
    return;
  }
  ++file.Blocks;
  const testing::BlockImage block = DecodeBlock(bytes, pos);
  bool leaf = block.Left == 0;
  if (block.Left) ReadBlock(bytes, block.Left, depth + 1, file);
  for (const auto& entry : block.Entries) {
    file.Keys.push_back(entry.Key);
    ReadChain(bytes, entry.Key, entry.Data, file);
    leaf = leaf && entry.Right == 0;
    if (entry.Right) ReadBlock(bytes, entry.Right, depth + 1, file);
  }
  if (leaf) file.LeafDepths.insert(depth);
}

TPackedFile ReadPacked(const Bytes& bytes) {
  TPackedFile file;
  if (bytes.size() < 260) {
    file.Fault = "shorter than a header and root";
    return file;
  }
  if (Int32At(bytes, 0) != 0) file.Fault = "free list not empty";
  ReadBlock(bytes, 4, 0, file);
  return file;
}

// "K" and a number: the keys of the tests with many keys.
std::string Key(size_t number) {
  return std::string("K").append(std::to_string(number));
}

class PackTest : public testing::IDBTest {
 protected:
  TPackResult Pack() { return PackFile(file_, prompter_, report_); }
  std::string Bak() const { return Path("~.bak"); }

  // Writes the old file through TIDB, forgetting the notice of its creation.
  template <class Fill>
  void Build(Fill fill) {
    fill(Open());
    Close();
    prompter_.Calls.clear();
  }

  // The file of the worked example: key "A" with the data "xyz", 2260 bytes.
  void MakeOneKeyFile() {
    Build([](TIDB& db) { testing::Put(db, "A", "xyz"); });
    ASSERT_EQ(Contents().size(), 2260u);
  }

  TCollectedReport report_;
};

// The 269-byte result of packing the worked example.
Bytes WorkedExamplePacked() {
  Bytes bytes(269, 0);
  const uint8_t root[] = {0, 0, 0, 0, 0x01, 'A', 0x04, 0x01, 0, 0, 0, 0, 0, 0, 0};
  std::copy(std::begin(root), std::end(root), bytes.begin() + 4);
  bytes[259] = 0x0E;  // the fill offset in the root's last byte
  const uint8_t record[] = {0, 0, 0, 0, 0x09, 0x00, 'x', 'y', 'z'};
  std::copy(std::begin(record), std::end(record), bytes.begin() + 260);
  return bytes;
}

TEST_F(PackTest, WorkedExampleGivesExactBytesAndStatistics) {
  MakeOneKeyFile();
  const TPackResult result = Pack();
  EXPECT_EQ(result.Outcome, TPackOutcome::Replaced);
  EXPECT_FALSE(result.ErrorFound);
  EXPECT_EQ(Contents(), WorkedExamplePacked());
  EXPECT_EQ(report_.Lines,
            Concat({"Packing file\r\n"}, Statistics(2260, 269, 256, 256, 1, 1, 3, 3)));
  EXPECT_TRUE(prompter_.Messages().empty());
  EXPECT_FALSE(std::filesystem::exists(Bak()));
}

TEST_F(PackTest, ChainEndingInAnEmptyRecordPacksWithoutIt) {
  MakeOneKeyFile();
  // The free piece after "xyz" becomes an empty last record of the chain.
  SetInt32(260, 269);
  SetInt32(269, 0);
  SetInt16(273, 6);
  Pack();
  EXPECT_EQ(Contents(), WorkedExamplePacked());
}

TEST_F(PackTest, KeysWithoutDataAreDropped) {
  Build([](TIDB& db) {
    testing::Put(db, "A", "x");
    db.EraseKey("A");
  });
  Pack();
  EXPECT_EQ(Contents(), Bytes(260, 0));
  EXPECT_EQ(report_.Lines[4], "Keys: \t1\t0\r\n");
}

// Records of at most 255 data bytes, each directly after the one before.
TEST_F(PackTest, DataIsCopiedIntoFullConsecutiveRecords) {
  const std::map<size_t, std::vector<int>> cases = {{0, {6}},
                                                    {3, {9}},
                                                    {255, {261}},
                                                    {256, {261, 7}},
                                                    {600, {261, 261, 96}},
                                                    {5000, std::vector<int>(19, 261)}};
  std::map<std::string, std::string> written;
  Build([&](TIDB& db) {
    for (const auto& [length, sizes] : cases) {
      std::string data(length, '\0');
      for (size_t i = 0; i < length; ++i) data[i] = static_cast<char>('a' + i % 26);
      const std::string key = Key(length);
      testing::Put(db, key, data);
      written[key] = data;
    }
  });
  Pack();
  const Bytes bytes = Contents();
  const TPackedFile packed = ReadPacked(bytes);
  ASSERT_EQ(packed.Fault, "");
  EXPECT_EQ(packed.Data, written);
  for (const auto& [length, sizes] : cases) {
    std::vector<int> expected = sizes;
    if (length == 5000) expected.push_back(5000 - 19 * 255 + 6);
    EXPECT_EQ(packed.RecordSizes.at(Key(length)), expected) << length;
  }
  EXPECT_TRUE(packed.Compact(bytes.size()));
}

TEST_F(PackTest, ThousandRandomKeysGiveABalancedCompactTree) {
  std::vector<size_t> order(1000);
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::shuffle(order.begin(), order.end(), std::mt19937(7));
  std::map<std::string, std::string> live;
  Build([&](TIDB& db) {
    for (size_t i : order) {
      live[Key(i)] = std::string(i % 40, static_cast<char>('a' + i % 26));
      testing::Put(db, Key(i), live[Key(i)]);
    }
    // Erased and rewritten keys leave free records behind.
    for (size_t i = 0; i < order.size(); i += 7) {
      db.EraseKey(Key(i));
      live.erase(Key(i));
    }
    for (size_t i = 3; i < order.size(); i += 11) {
      live[Key(i)] = "rewritten";
      testing::Put(db, Key(i), "rewritten");
    }
  });
  ASSERT_NE(Int32At(Contents(), 0), 0) << "the old file should have free records";

  const TPackResult result = Pack();
  EXPECT_FALSE(result.ErrorFound);
  EXPECT_EQ(result.Counters.OldKeys, 1000);
  EXPECT_EQ(result.Counters.CopiedKeys, static_cast<int32_t>(live.size()));
  const Bytes bytes = Contents();
  const TPackedFile packed = ReadPacked(bytes);
  ASSERT_EQ(packed.Fault, "");
  EXPECT_EQ(packed.Data, live);
  EXPECT_TRUE(std::is_sorted(packed.Keys.begin(), packed.Keys.end()));
  EXPECT_EQ(packed.LeafDepths.size(), 1u);
  EXPECT_TRUE(packed.Compact(bytes.size()));
  EXPECT_EQ(result.Counters.NewSize, static_cast<int64_t>(bytes.size()));

  // The packed file reads back through TIDB, and packing it again changes nothing.
  TIDB& db = Open();
  EXPECT_EQ(testing::WalkForward(db).size(), live.size());
  for (const auto& [key, data] : live) {
    ASSERT_TRUE(db.FindKey(key)) << key;
    EXPECT_EQ(testing::ReadAll(db), data) << key;
  }
  Close();
  report_.Lines.clear();
  Pack();
  EXPECT_EQ(Contents(), bytes);
  EXPECT_TRUE(prompter_.Messages().empty());
}

// Long editing leaves the allocator's small unusable pieces all over the file; they are no fault.
TEST_F(PackTest, FilesEditedAtLengthAreSoundToVerifyAndDump) {
  for (const unsigned seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    std::filesystem::remove(file_);
    std::mt19937 random(seed);
    Build([&](TIDB& db) {
      for (int step = 0; step < 6000; ++step) {
        const std::string key = Key(random() % 700);
        if (random() % 5 == 0)
          db.EraseKey(key);
        else
          testing::Put(db, key, testing::PatternData(random() % (step % 3 == 0 ? 3000 : 40)));
      }
    });
    report_.Lines.clear();
    EXPECT_FALSE(VerifyFile(file_, report_).ErrorFound);
    EXPECT_EQ(report_.Lines.size(), 5u) << report_.Lines[0];
    const Bytes bytes = Contents();
    std::ostringstream dump;
    EXPECT_EQ(DumpIDB(bytes, dump), 0) << dump.str().substr(dump.str().rfind("summary"));
  }
}

TEST_F(PackTest, LongestKeysLeaveTheTerminatorAt254WithoutComplaint) {
  Build([](TIDB& db) {
    for (char c : std::string("MAZ")) testing::Put(db, std::string(241, c), std::string(1, c));
  });
  ASSERT_EQ(DecodeBlock(Contents(), 4).Terminator, 254);
  const TPackResult result = Pack();
  EXPECT_FALSE(result.ErrorFound);
  EXPECT_EQ(report_.Lines.size(), 6u);
  const TPackedFile packed = ReadPacked(Contents());
  EXPECT_EQ(packed.Keys, (std::vector<std::string>{std::string(241, 'A'), std::string(241, 'M'),
                                                   std::string(241, 'Z')}));
  EXPECT_EQ(packed.LeafDepths.size(), 1u);
}

// Damage poked into the worked example, the one line it gives, and the data key "A" keeps when
// the pack goes ahead anyway.
class PackDamageTest : public PackTest {
 public:
  using PackTest::SetByte;
  using PackTest::SetInt16;
  using PackTest::SetInt32;
  using PackTest::Truncate;
};

struct TDamage {
  const char* Name;
  std::function<void(PackDamageTest&)> Poke;
  std::vector<std::string> Lines;
  std::string DataKept;
};

std::string KeyBeyondEndDump() {
  std::string dump = "#0#0#0#0#250A#4#1#0#0#0#0#0#0#0";
  for (int i = 0; i < 241; ++i) dump += "#0";
  return dump;
}

const std::vector<TDamage>& Damages() {
  static const std::vector<TDamage> damages = {
      {"DataPointerPastEnd",
       [](auto& t) { t.SetInt32(10, 99999); },
       {"%Pointer past end of file: 99999.\r\n"},
       ""},
      {"ChainLoops",
       [](auto& t) { t.SetInt32(260, 260); },
       {"%Data record at position 260 overlaps a block or record met before.\r\n",
        "%Chain exceeded 32766 records at position 269.\r\n"},
       [] {
         std::string data;
         for (int i = 0; i < 32767; ++i) data += "xyz";
         return data;
       }()},
      {"RecordSizeBelowSix",
       [](auto& t) { t.SetInt16(264, 5); },
       {"%Could not read record size at position 266.\r\n"},
       ""},
      {"RecordRunsPastEnd",
       [](auto& t) { t.SetInt16(264, 3000); },
       {"%Could not read record data at position 2260.\r\n",
        "%Free record at position 269 overlaps a block or record met before.\r\n"},
       "xyz" + std::string("\0\0\0\0\xC7\x07", 6) + std::string(1985, '\0')},
      {"SubtreePastEnd",
       [](auto& t) { t.SetInt32(4, 99999); },
       {"%Pointer position 99999 past end of file.\r\n"},
       "xyz"},
      {"SubtreeCycle",
       [](auto& t) { t.SetInt32(14, 4); },
       {"%Index record at position 4 already visited.\r\n"},
       "xyz"},
      {"KeyBeyondEnd",
       [](auto& t) { t.SetByte(8, 250); },
       {"%Key beyond end of index record at position 4(" + KeyBeyondEndDump() + ")(Level: 0).\r\n"},
       ""},
      {"KeyTooLong",
       [](auto& t) {
         t.SetByte(8, 242);
         t.SetInt32(4 + 247, 260);
       },
       {"%Key leaves no room for the terminator in index record at position 4.\r\n",
        "%Key longer than 241 bytes in index record at position 4.\r\n"},
       ""},
      {"RootCut",
       [](auto& t) { t.Truncate(200); },
       {"%Could not read index record at position 4.\r\n",
        "%Free list pointer 269 past end of file.\r\n"},
       ""},
      {"FreeListHeadPastEnd",
       [](auto& t) { t.SetInt32(0, 99999); },
       {"%Free list pointer 99999 past end of file.\r\n"},
       "xyz"},
      {"HeaderCut",
       [](auto& t) { t.Truncate(2); },
       {"%Could not read free list pointer.\r\n", "%Pointer position 4 past end of file.\r\n"},
       ""},
  };
  return damages;
}

const char* const kProceedQuestion =
    "message Confirmation||One or more errors were found in the old file. Proceed anyway?|YesNo";

TEST_F(PackDamageTest, AnsweringNoKeepsTheOldFileAndVerifyReportsTheSame) {
  for (const TDamage& damage : Damages()) {
    SCOPED_TRACE(damage.Name);
    std::filesystem::remove(file_);
    MakeOneKeyFile();
    damage.Poke(*this);
    const Bytes before = Contents();

    TCollectedReport verified;
    const TPackResult verify = VerifyFile(file_, verified);
    EXPECT_TRUE(verify.ErrorFound);
    EXPECT_EQ(verify.Outcome, TPackOutcome::Verified);
    EXPECT_EQ(std::vector<std::string>(verified.Lines.begin(), verified.Lines.end() - 5),
              damage.Lines);

    report_.Lines.clear();
    prompter_.Calls.clear();
    prompter_.AnswerNext(TMsgAnswer::No);
    const TPackResult result = Pack();
    EXPECT_EQ(result.Outcome, TPackOutcome::Declined);
    EXPECT_EQ(report_.Lines, Concat({"Packing file\r\n"}, verified.Lines));
    EXPECT_EQ(prompter_.Messages(), std::vector<std::string>{kProceedQuestion});
    EXPECT_EQ(Contents(), before);
    EXPECT_FALSE(std::filesystem::exists(Bak()));
  }
}

TEST_F(PackDamageTest, ProceedingKeepsWhatCouldBeReadInASoundFile) {
  for (const TDamage& damage : Damages()) {
    SCOPED_TRACE(damage.Name);
    std::filesystem::remove(file_);
    MakeOneKeyFile();
    damage.Poke(*this);
    prompter_.AnswerNext(TMsgAnswer::Yes);
    EXPECT_EQ(Pack().Outcome, TPackOutcome::Replaced);
    const TPackedFile packed = ReadPacked(Contents());
    ASSERT_EQ(packed.Fault, "");
    if (packed.Keys.empty()) {
      EXPECT_EQ(damage.DataKept, "");
      continue;
    }
    EXPECT_EQ(packed.Keys, std::vector<std::string>{"A"});
    EXPECT_EQ(packed.Data.at("A"), damage.DataKept);
  }
}

// Something that is not a database at all is walked like a damaged one: reported, and packed
// into a sound file when the user goes ahead.
TEST_F(PackTest, TextFileIsReportedAndPackedIntoASoundFile) {
  std::string text;
  for (int line = 0; line < 40; ++line)
    text += "Notes for the meeting, item " + std::to_string(line) + "\r\n";
  testing::WriteFileBytes(file_, testing::FromString(text));
  EXPECT_TRUE(VerifyFile(file_, report_).ErrorFound);
  ASSERT_FALSE(report_.Lines.empty());
  EXPECT_EQ(report_.Lines[0][0], '%');
  prompter_.AnswerNext(TMsgAnswer::Yes);
  EXPECT_EQ(Pack().Outcome, TPackOutcome::Replaced);
  EXPECT_EQ(ReadPacked(Contents()).Fault, "");
}

// Random damage anywhere in an edited file: verification and the dump finish, and packing with
// "Yes" gives a file that verifies clean, holding keys in order.
TEST_F(PackTest, RandomDamageAlwaysPacksIntoASoundFile) {
  std::mt19937 random(9);
  Build([&](TIDB& db) {
    for (int step = 0; step < 1500; ++step) {
      const std::string key = Key(random() % 300) + std::string(random() % 60, 'x');
      if (random() % 6 == 0)
        db.EraseKey(key);
      else
        testing::Put(db, key, testing::PatternData(random() % 300));
    }
  });
  const Bytes sound = Contents();
  for (int round = 0; round < 150; ++round) {
    SCOPED_TRACE(round);
    Bytes bytes = sound;
    for (int poke = 1 + static_cast<int>(random() % 8); poke > 0; --poke) {
      // Half the pokes go into the root block, where they do the most harm.
      const size_t at = random() % 2 ? 4 + random() % 256 : random() % bytes.size();
      bytes[at] = random() % 4 == 0 ? 0 : static_cast<uint8_t>(random());
    }
    if (random() % 20 == 0) bytes.resize(random() % bytes.size());
    testing::WriteFileBytes(file_, bytes);
    std::ostringstream dump;
    DumpIDB(bytes, dump);
    TCollectedReport verified;
    VerifyFile(file_, verified);
    prompter_.AnswerNext(TMsgAnswer::Yes);
    ASSERT_EQ(Pack().Outcome, TPackOutcome::Replaced);
    TCollectedReport again;
    EXPECT_FALSE(VerifyFile(file_, again).ErrorFound) << again.Lines[0];
    const TPackedFile packed = ReadPacked(Contents());
    ASSERT_EQ(packed.Fault, "");
    EXPECT_TRUE(std::is_sorted(packed.Keys.begin(), packed.Keys.end()));
    EXPECT_EQ(packed.LeafDepths.size(), 1u);
  }
}

TEST_F(PackTest, VerifyWritesNothing) {
  MakeOneKeyFile();
  const TPackResult result = VerifyFile(file_, report_);
  EXPECT_FALSE(result.ErrorFound);
  EXPECT_EQ(report_.Lines, Statistics(2260, 269, 256, 256, 1, 1, 3, 3));
  EXPECT_EQ(Contents().size(), 2260u);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 1);
}

TEST_F(PackTest, ProblemsBeforeTheWalkStopWithOneLine) {
  MakeOneKeyFile();
  const Bytes before = Contents();
  EXPECT_EQ(PackFile("", prompter_, report_).Outcome, TPackOutcome::NotStarted);
  const std::string missing = Path("missing.the");
  EXPECT_EQ(PackFile(missing, prompter_, report_).Outcome, TPackOutcome::NotStarted);
  // A folder named "~.bak" cannot be created as a file; a file named "~.bak" would be destroyed.
  std::filesystem::create_directory(Bak());
  EXPECT_EQ(Pack().Outcome, TPackOutcome::NotStarted);
  std::filesystem::remove(Bak());
  std::filesystem::copy_file(file_, Bak());
  EXPECT_EQ(PackFile(Bak(), prompter_, report_).Outcome, TPackOutcome::NotStarted);

  EXPECT_EQ(report_.Lines, (std::vector<std::string>{
                               "%No input file specified.\r\n",
                               "%Cannot open file " + missing + ".\r\n",
                               "%Cannot write temporary file ~.bak.\r\n",
                               "%Cannot write temporary file ~.bak.\r\n",
                           }));
  EXPECT_EQ(Contents(), before);
  EXPECT_EQ(ReadFileBytes(Bak()), before);
  EXPECT_TRUE(prompter_.Calls.empty());
}

TEST_F(PackTest, OldFileThatCannotBeErasedLeavesTheNewOneAsBak) {
  if (::geteuid() == 0) GTEST_SKIP() << "root ignores the folder's permission bits";
  MakeOneKeyFile();
  const Bytes before = Contents();
  // The folder turns read-only once "~.bak" is written, before the old file is erased.
  report_.OnLine = [this](const std::string& line) {
    if (line.rfind("Total bytes:", 0) == 0)
      std::filesystem::permissions(dir_, std::filesystem::perms::owner_write,
                                   std::filesystem::perm_options::remove);
  };
  EXPECT_EQ(Pack().Outcome, TPackOutcome::LeftAsBak);
  EXPECT_EQ(prompter_.Messages(),
            std::vector<std::string>{
                "message Warning||Could not delete old file. New file is stored as ~.bak.|OK"});
  EXPECT_EQ(Contents(), before);
  EXPECT_EQ(ReadFileBytes(Bak()), WorkedExamplePacked());
}

// Key sets for the block-fit property. Each key starts with its own ascending byte, so the rest
// of it can be any length and the order still holds.
using TKeyModel = std::map<std::string, std::string>;

TKeyModel ModelOfLengths(const std::vector<size_t>& lengths, std::mt19937& random) {
  TKeyModel model;
  for (size_t i = 0; i < lengths.size(); ++i) {
    std::string key(lengths[i], static_cast<char>('a' + i % 26));
    key[0] = static_cast<char>(i + 1);
    model[key] = std::to_string(i) + testing::PatternData(random() % 600);
  }
  return model;
}

// Runs of keys whose lengths make the last entry of a block end, with its terminator, at
// `terminator` (250 to 255). The key after each run finds the block full and goes up a level, so
// the next run starts in an empty block again and the upper levels fill as well.
std::vector<size_t> LengthsEndingBlocksAt(int32_t terminator, std::mt19937& random) {
  std::vector<size_t> lengths;
  while (lengths.size() < 200) {
    int32_t fill = idb::kFirstEntry;
    // One to three keys of any length that leaves room, then the one that ends at `terminator`.
    for (int n = static_cast<int>(random() % 3); n >= 0; --n) {
      const int32_t room = terminator - fill - 2 * idb::kEntryOverhead - 1;
      if (room < 1) break;
      const auto length = static_cast<int32_t>(1 + random() % static_cast<uint32_t>(room));
      lengths.push_back(static_cast<size_t>(length));
      fill += length + idb::kEntryOverhead;
    }
    lengths.push_back(static_cast<size_t>(terminator - fill - idb::kEntryOverhead));
    lengths.push_back(1 + random() % idb::kMaxKeyLength);
  }
  return lengths;
}

// Every length 1 to 241 once, in a random order.
std::vector<size_t> EveryLength(std::mt19937& random) {
  std::vector<size_t> lengths(idb::kMaxKeyLength);
  for (size_t i = 0; i < lengths.size(); ++i) lengths[i] = i + 1;
  std::shuffle(lengths.begin(), lengths.end(), random);
  return lengths;
}

std::vector<TKeyModel> BlockFitModels() {
  std::mt19937 random(1234);
  std::vector<TKeyModel> models;
  for (int32_t terminator = 250; terminator <= 255; ++terminator)
    models.push_back(ModelOfLengths(LengthsEndingBlocksAt(terminator, random), random));
  for (int set = 0; set < 6; ++set) models.push_back(ModelOfLengths(EveryLength(random), random));
  // The short case: a 1-byte key and a 232-byte key, whose terminator would be at 255.
  models.push_back(ModelOfLengths({1, 232}, random));
  return models;
}

// Every key of `model` is found by FindKey and by a walk, with its data, and nothing else is there.
void ExpectReadable(const std::string& path, const TKeyModel& model) {
  TRecordingPrompter prompter;
  TIDB db(path, prompter);
  std::vector<std::string> keys;
  for (const auto& [key, data] : model) {
    keys.push_back(key);
    ASSERT_TRUE(db.FindKey(key)) << "key of length " << key.size();
    EXPECT_EQ(testing::ReadAll(db), data) << "key of length " << key.size();
  }
  EXPECT_EQ(testing::WalkForward(db), keys);
  EXPECT_TRUE(prompter.Calls.empty());
}

TEST_F(PackTest, EveryPackedKeyCanBeFoundWhereverItsEntryEnds) {
  for (const TKeyModel& model : BlockFitModels()) {
    SCOPED_TRACE(model.size());
    std::filesystem::remove(file_);
    Build([&](TIDB& db) {
      for (const auto& [key, data] : model) testing::Put(db, key, data);
    });
    const TPackResult result = Pack();
    EXPECT_FALSE(result.ErrorFound);
    EXPECT_EQ(result.Counters.CopiedKeys, static_cast<int32_t>(model.size()));
    ExpectReadable(file_, model);
    const TPackedFile packed = ReadPacked(Contents());
    EXPECT_EQ(packed.Fault, "");
    EXPECT_EQ(packed.LeafDepths.size(), 1u);
    report_.Lines.clear();
    EXPECT_FALSE(VerifyFile(file_, report_).ErrorFound);
  }
}

// The bulk writer driven directly, as the conversions do.
class BulkWriterTest : public testing::ScratchDir {
 protected:
  // Builds a file of `count` keys of `length` bytes, each with its number as data.
  Bytes Build(int count, size_t length) {
    TBulkWriter writer;
    std::filesystem::remove(Path("bulk.the"));
    EXPECT_TRUE(writer.CreateFile(Path("bulk.the")));
    writer.BeginBulkFile();
    for (int i = 0; i < count; ++i) {
      std::string number = std::to_string(1000 + i);
      writer.BulkKey = number + std::string(length - number.size(), '-');
      EXPECT_TRUE(writer.AddBulkKey());
      writer.BulkData = number;
      writer.WriteBulkRecord();
      writer.ReturnToLeafLevel();
    }
    writer.EndBulkFile();
    writer.CloseFile();
    return ReadFileBytes(Path("bulk.the"));
  }
};

TEST_F(BulkWriterTest, EveryKeyCountGivesBottomBlocksAtOneDepth) {
  // Short keys reach a third level at 325 keys; keys of 100 and 200 bytes fill a block with two
  // entries or one, so small counts reach many levels.
  for (const auto& [length, counts] : {std::pair{5u, 360}, {100u, 80}, {200u, 80}}) {
    for (int count = 1; count <= counts; ++count) {
      const Bytes bytes = Build(count, length);
      const TPackedFile packed = ReadPacked(bytes);
      ASSERT_EQ(packed.Fault, "") << count << " keys of " << length;
      ASSERT_EQ(packed.Keys.size(), static_cast<size_t>(count));
      ASSERT_TRUE(std::is_sorted(packed.Keys.begin(), packed.Keys.end()));
      ASSERT_EQ(packed.LeafDepths.size(), 1u) << count << " keys of " << length;
      ASSERT_TRUE(packed.Compact(bytes.size()));
    }
  }
}

TEST_F(BulkWriterTest, RefusedKeysAddNothing) {
  TBulkWriter writer;
  writer.CreateCountingFile();
  writer.BeginBulkFile();
  for (const std::string& key : {std::string(), std::string(242, 'K')}) {
    writer.BulkKey = key;
    EXPECT_FALSE(writer.AddBulkKey());
  }
  writer.BulkKey = std::string(241, 'K');
  EXPECT_TRUE(writer.AddBulkKey());
  writer.EndBulkFile();
  EXPECT_EQ(writer.FileSize(), 260);
  EXPECT_EQ(writer.NewIndexBytes(), 256);
}

// Keys that sort first, added at the end as the conversions add their settings: with the others
// written as a chain (no return to the bottom level) or a balanced tree, with none, one, or more
// than a block holds, every key is found with its data and the file verifies clean.
TEST_F(BulkWriterTest, LeadingKeysGoInFrontOfEveryOtherKey) {
  std::mt19937 random(77);
  for (const bool balanced : {false, true})
    for (const int others : {0, 1, 40, 700})
      for (const int leadingCount : {0, 1, 2, 9, 30}) {
        SCOPED_TRACE(std::to_string(others) + " keys, " + std::to_string(leadingCount) +
                     " leading, balanced " + std::to_string(balanced));
        TKeyModel model;
        std::vector<std::string> leadingKeys;
        for (int i = 0; i < leadingCount; ++i) {
          // Settings-like keys: a 0 byte, then any length up to the key limit.
          std::string key(1 + random() % idb::kMaxKeyLength, static_cast<char>('a' + i % 26));
          key[0] = '\0';
          if (key.size() > 1) key[1] = static_cast<char>(i);
          leadingKeys.push_back(key);
          model[key] = i % 3 == 0 ? "" : testing::PatternData(random() % 600);
        }
        std::sort(leadingKeys.begin(), leadingKeys.end());
        leadingKeys.erase(std::unique(leadingKeys.begin(), leadingKeys.end()), leadingKeys.end());
        const std::string path = Path("bulk.the");
        std::filesystem::remove(path);
        TBulkWriter writer;
        ASSERT_TRUE(writer.CreateFile(path));
        writer.BeginBulkFile();
        for (int i = 0; i < others; ++i) {
          writer.BulkKey = Key(1000 + i) + std::string(random() % 60, 'k');
          ASSERT_TRUE(writer.AddBulkKey());
          const std::string data = testing::PatternData(1 + random() % 400);
          model[writer.BulkKey] = data;
          writer.WriteBulkData(data);
          if (balanced) writer.ReturnToLeafLevel();
        }
        std::vector<TLeadingKey> leading;
        for (const std::string& key : leadingKeys) {
          leading.push_back({key, model[key].empty() ? 0 : writer.FileSize()});
          writer.WriteBulkData(model[key]);
        }
        writer.EndBulkFile(leading);
        writer.CloseFile();
        ExpectReadable(path, model);
        TCollectedReport report;
        EXPECT_FALSE(VerifyFile(path, report).ErrorFound);
      }
}

// A write past the file-size limit fails as on a full disk: EInOutError naming the file and the
// system's reason.
bool FailsNamingFileAndReason(const std::function<void()>& write, const std::string& path) {
  try {
    write();
  } catch (const EInOutError& error) {
    const std::string message = error.what();
    return message.find(path) != std::string::npos &&
           message.find(std::strerror(EFBIG)) != std::string::npos;
  }
  return false;
}

TEST_F(BulkWriterTest, WriteFailureRaisesInOutError) {
  const std::string path = Path("bulk.the");
  const int status = testing::InChildWithFileSizeLimit(1000, [&] {
    TBulkWriter writer;
    if (!writer.CreateFile(path)) return 2;
    return FailsNamingFileAndReason(
               [&] {
                 writer.BeginBulkFile();
                 for (int i = 0; i < 100; ++i) {
                   writer.BulkKey = Key(1000 + i);
                   writer.AddBulkKey();
                   writer.BulkData = std::string(200, 'x');
                   writer.WriteBulkRecord();
                   writer.ReturnToLeafLevel();
                 }
                 writer.EndBulkFile();
                 writer.CloseFile();
               },
               path)
               ? 0
               : 1;
  });
  EXPECT_EQ(status, 0);
}

TEST_F(PackTest, FullDiskLeavesTheOldFileAndNoBak) {
  Build([](TIDB& db) {
    for (int i = 0; i < 40; ++i) testing::Put(db, Key(i), testing::PatternData(1000));
  });
  const Bytes before = Contents();
  const int status = testing::InChildWithFileSizeLimit(
      10000, [&] { return FailsNamingFileAndReason([&] { Pack(); }, Bak()) ? 0 : 1; });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(Contents(), before);
  EXPECT_FALSE(std::filesystem::exists(Bak()));
}

}  // namespace
}  // namespace ravo
