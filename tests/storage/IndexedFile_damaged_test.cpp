// Tests of TIDB on damaged files: every call returns and runaway walks are reported.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <functional>
#include <random>

#include "storage/IndexedFile.h"
#include "storage/IndexedFileFixture.h"

namespace ravo::testing {
namespace {

const std::string kB(112, 'B');
const std::string kD(112, 'D');

// Where the parts of the sample file lie.
struct SampleLayout {
  int32_t Size;
  int32_t LeftBlock;    // the root's leftmost subtree: "A"
  int32_t MiddleBlock;  // between the root's two keys: "C", "CC"
  int32_t RightBlock;   // after the root's last key: "E", "X", "Y"
  int32_t LongData;     // the first of the two records of "CC"'s data
  int32_t LongDataNext;
  int32_t FreeHead;  // the first of at least two free records
};

// Offsets of fields in the sample's blocks.
constexpr int32_t kRootLeftSlot = 4;
constexpr int32_t kRootMiddleSlot = 4 + 121;  // right subtree of the root's first key
constexpr int32_t kCRightSlot = 10;           // in the middle block: right subtree of "C"
constexpr int32_t kCCDataSlot = 17;           // in the middle block: data pointer of "CC"

// A hang inside one call cannot be caught by a loop bound: end the test program instead.
constexpr unsigned kWatchdogSeconds = 120;

using Keys = std::vector<std::string>;

// Reads the current key's data in large pieces until EndOfData, keeping its first `keep` bytes in
// `head`. A chain that loops must be cut off by the reader long before the bound here.
void DrainData(TIDB& db, std::string* head = nullptr, size_t keep = 0) {
  constexpr int kPiece = 32767;
  constexpr int kMaxPieces = 2000;
  std::string buf(kPiece, '\0');
  db.BeginRead();
  for (int i = 0; i < kMaxPieces; ++i) {
    db.ReadData(buf.data(), kPiece);
    if (head && head->size() < keep) {
      const size_t end = db.EndOfData() ? buf.find_last_not_of('\0') + 1 : buf.size();
      head->append(buf, 0, std::min(end, keep - head->size()));
    }
    if (db.EndOfData()) return;
  }
  ADD_FAILURE() << "data runs past " << int64_t{kPiece} * kMaxPieces << " bytes";
}

class IDBDamagedTest : public IDBTest {
 public:
  using IDBTest::SetByte;
  using IDBTest::SetInt16;
  using IDBTest::SetInt32;
  using IDBTest::Truncate;

  const SampleLayout& Layout() const { return layout_; }
  const std::string& File() const { return file_; }

 protected:
  void SetUp() override {
    IDBTest::SetUp();
    ::alarm(kWatchdogSeconds);
  }
  void TearDown() override {
    ::alarm(0);
    IDBTest::TearDown();
  }

  // A sound file of three levels: a full root, blocks in three of its slots, a chain of two
  // records and a free list of several records.
  void MakeSample() {
    TIDB& db = Open();
    for (const std::string& key : {kB, kD, std::string("C"), std::string("A"), std::string("E"),
                                   std::string("X"), std::string("Y")})
      Put(db, key, key.substr(0, 3));
    Put(db, "CC", PatternData(2500));
    db.EraseKey("X");
    db.EraseKey("Y");
    Close();

    const Bytes bytes = Contents();
    const BlockImage root = DecodeBlock(bytes, 4);
    const BlockImage middle = DecodeBlock(bytes, root.Entries.at(0).Right);
    layout_ = {static_cast<int32_t>(bytes.size()),
               root.Left,
               root.Entries.at(0).Right,
               root.Entries.at(1).Right,
               middle.Entries.at(1).Data,
               Int32At(bytes, static_cast<size_t>(middle.Entries.at(1).Data)),
               Int32At(bytes, 0)};
    ASSERT_EQ(root.Terminator, 246);
    ASSERT_EQ(middle.Entries.at(1).Key, "CC");
    ASSERT_NE(layout_.LongDataNext, 0);
    ASSERT_EQ(Int32At(bytes, static_cast<size_t>(layout_.LongDataNext)), 0);
    ASSERT_GE(FreeList(bytes).size(), 2u);
  }

  // Runs every kind of call on the damaged file. A call may raise an input/output error (damage
  // can send a write outside the file), nothing else; every walk is bounded by the helpers.
  void Exercise() {
    TIDB& db = Open();
    const auto guarded = [](const std::function<void()>& call) {
      try {
        call();
      } catch (const EInOutError&) {
      }
    };
    Keys keys;
    guarded([&] {
      for (const char* key : {"", "A", "BZ", "C", "CC", "CA", "E", "ZZ"})
        if (db.FindKey(key)) DrainData(db);
    });
    guarded([&] { keys = WalkForward(db); });
    guarded([&] { WalkBackward(db); });
    if (keys.size() > 40) keys.resize(40);
    guarded([&] {
      for (const std::string& key : keys)
        if (db.FindKey(key)) DrainData(db);
    });
    guarded([&] {
      Put(db, "NEW", PatternData(600));
      db.FindKey("NEW");
      DrainData(db);
    });
    guarded([&] {
      Put(db, "CC", "rewritten");
      db.FindKey("CC");
      DrainData(db);
    });
    guarded([&] {
      for (const std::string& key : keys) db.EraseKey(key);
      db.EraseKey("CC");
    });
    guarded([&] { WalkForward(db); });
    Close();
  }

  bool ReadErrorShown() const {
    const Keys messages = prompter_.Messages();
    return std::find(messages.begin(), messages.end(), kReadErrorMessage) != messages.end();
  }

  // The read error, or the message of a file that opened read-only as damaged, which is shown
  // instead of any read error after it.
  bool DamageShown() const {
    const Keys messages = prompter_.Messages();
    return ReadErrorShown() ||
           std::any_of(messages.begin(), messages.end(), [](const std::string& message) {
             return message.starts_with("message Warning|Damaged file|");
           });
  }

  SampleLayout layout_{};
};

// --- Poked damage, one case each --------------------------------------------------------------

struct TDamage {
  const char* Name;
  std::function<void(IDBDamagedTest&)> Poke;
  bool Reported;  // the damage must be shown (DamageShown)
};

void PrintTo(const TDamage& damage, std::ostream* out) {
  *out << damage.Name;
}

class IDBDamageCaseTest : public IDBDamagedTest, public ::testing::WithParamInterface<TDamage> {};

TEST_P(IDBDamageCaseTest, EveryCallReturns) {
  MakeSample();
  GetParam().Poke(*this);
  Exercise();
  if (GetParam().Reported) {
    EXPECT_TRUE(DamageShown());
  }
}

const TDamage kDamages[] = {
    {"RootIsItsOwnSubtree", [](auto& t) { t.SetInt32(kRootLeftSlot, 4); }, true},
    {"BlockPointsToTheRoot", [](auto& t) { t.SetInt32(t.Layout().MiddleBlock, 4); }, true},
    {"BlockPointsToItself",
     [](auto& t) { t.SetInt32(t.Layout().MiddleBlock + kCRightSlot, t.Layout().MiddleBlock); },
     true},
    {"DeepBlockPointsToTheRootsLeft",
     [](auto& t) { t.SetInt32(t.Layout().RightBlock, t.Layout().LeftBlock); }, false},
    {"TwoSlotsShareABlock", [](auto& t) { t.SetInt32(kRootLeftSlot, t.Layout().MiddleBlock); },
     false},
    {"SubtreePastTheEnd", [](auto& t) { t.SetInt32(kRootMiddleSlot, t.Layout().Size + 1000); },
     true},
    {"SubtreeInTheLastBytes", [](auto& t) { t.SetInt32(kRootMiddleSlot, t.Layout().Size - 100); },
     true},
    {"SubtreeNegative", [](auto& t) { t.SetInt32(kRootLeftSlot, -300); }, false},
    {"EntryLongerThanItsBlock", [](auto& t) { t.SetByte(t.Layout().MiddleBlock + 4, 250); }, false},
    {"DataChainLoopsOnItself",
     [](auto& t) { t.SetInt32(t.Layout().LongData, t.Layout().LongData); }, true},
    {"DataChainLoopsBack",
     [](auto& t) { t.SetInt32(t.Layout().LongDataNext, t.Layout().LongData); }, true},
    {"DataPointerIntoTheIndex",
     [](auto& t) { t.SetInt32(t.Layout().MiddleBlock + kCCDataSlot, 4); }, false},
    {"RecordSizeBelowSix", [](auto& t) { t.SetInt16(t.Layout().LongData + 4, 2); }, false},
    {"RecordSizeNegative", [](auto& t) { t.SetInt16(t.Layout().LongData + 4, -20); }, false},
    {"FreeListLoopsOnASmallRecord",
     [](auto& t) {
       t.SetInt32(t.Layout().FreeHead, t.Layout().FreeHead);
       t.SetInt16(t.Layout().FreeHead + 4, 6);
     },
     true},
    {"FreeListLoopsBack",
     [](auto& t) {
       const Bytes bytes = ReadFileBytes(t.File());
       const int32_t second = Int32At(bytes, static_cast<size_t>(t.Layout().FreeHead));
       t.SetInt32(second, t.Layout().FreeHead);
     },
     false},  // the first allocations hand both records out before any walk meets the loop
    {"FreeListPastTheEnd", [](auto& t) { t.SetInt32(0, t.Layout().Size + 7); }, true},
    {"TruncatedToNothing", [](auto& t) { t.Truncate(0); }, false},  // becomes a new file
    {"TruncatedInsideTheHeader", [](auto& t) { t.Truncate(3); }, true},
    {"TruncatedInsideTheRoot", [](auto& t) { t.Truncate(100); }, true},
    {"TruncatedInsideABlock",
     [](auto& t) { t.Truncate(static_cast<size_t>(t.Layout().MiddleBlock) + 100); }, true},
};

INSTANTIATE_TEST_SUITE_P(Damage, IDBDamageCaseTest, ::testing::ValuesIn(kDamages),
                         [](const auto& param) { return std::string(param.param.Name); });

// --- Pointers that end a chain ----------------------------------------------------------------

TEST_F(IDBDamagedTest, ADataPointerAtOrPastTheEndReadsAsNoData) {
  MakeSample();
  for (const int32_t pointer : {layout_.Size, layout_.Size + 5000}) {
    SetInt32(static_cast<size_t>(layout_.MiddleBlock + kCCDataSlot), pointer);
    TIDB& db = Open();
    EXPECT_TRUE(db.FindKey("CC"));
    EXPECT_EQ(ReadAll(db), "") << pointer;
    Close();
  }
}

TEST_F(IDBDamagedTest, ANextPointerAtOrPastTheEndEndsTheChain) {
  MakeSample();
  const int32_t firstSize = Int16At(Contents(), static_cast<size_t>(layout_.LongData) + 4);
  for (const int32_t pointer : {layout_.Size, layout_.Size + 5000}) {
    SetInt32(static_cast<size_t>(layout_.LongData), pointer);
    TIDB& db = Open();
    EXPECT_TRUE(db.FindKey("CC"));
    EXPECT_EQ(ReadAll(db), PatternData(static_cast<size_t>(firstSize - 6))) << pointer;
    Close();
  }
}

TEST_F(IDBDamagedTest, ALoopingChainIsReportedOnceItRunsAway) {
  MakeSample();
  SetInt32(static_cast<size_t>(layout_.LongData), layout_.LongData);
  TIDB& db = Open();
  ASSERT_TRUE(db.FindKey("CC"));
  std::string head;
  DrainData(db, &head, 100);
  EXPECT_TRUE(db.EndOfData());
  EXPECT_TRUE(ReadErrorShown());
  EXPECT_EQ(head, PatternData(head.size()));
}

TEST_F(IDBDamagedTest, AReleaseThatWalksALoopingFreeListIsReported) {
  MakeSample();
  const int32_t second = Int32At(Contents(), static_cast<size_t>(layout_.FreeHead));
  SetInt32(static_cast<size_t>(second), layout_.FreeHead);
  TIDB& db = Open();
  db.EraseKey("CC");  // its records lie after both looping ones
  EXPECT_TRUE(ReadErrorShown());
  EXPECT_TRUE(db.FindKey("CC"));
  EXPECT_TRUE(db.NoData());
}

// --- Random bytes ------------------------------------------------------------------------------

class IDBGarbageTest : public IDBDamagedTest, public ::testing::WithParamInterface<int> {
 protected:
  std::mt19937 random_{static_cast<unsigned>(GetParam())};
  uint8_t RandomByte() { return static_cast<uint8_t>(random_()); }
};

TEST_P(IDBGarbageTest, AFileOfRandomBytes) {
  Bytes bytes(260 + random_() % 6000);
  std::generate(bytes.begin(), bytes.end(), [&] { return RandomByte(); });
  WriteFileBytes(file_, bytes);
  Exercise();
}

TEST_P(IDBGarbageTest, ABlockOfRandomBytes) {
  MakeSample();
  for (int32_t offset = 0; offset < 256; ++offset)
    SetByte(static_cast<size_t>(layout_.MiddleBlock + offset), RandomByte());
  Exercise();
}

TEST_P(IDBGarbageTest, PointersToRandomPlacesInTheFile) {
  MakeSample();
  for (int i = 0; i < 12; ++i)
    SetInt32(random_() % static_cast<uint32_t>(layout_.Size - 4),
             static_cast<int32_t>(random_() % static_cast<uint32_t>(layout_.Size)));
  Exercise();
}

INSTANTIATE_TEST_SUITE_P(Seeds, IDBGarbageTest, ::testing::Range(1, 21));

}  // namespace
}  // namespace ravo::testing
