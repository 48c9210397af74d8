// The in-memory index against the walks over the disk structure: the same operations on two files,
// one indexed and one never, must leave the same bytes and answer the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "platform/RecordingPrompter.h"
#include "storage/IndexedFile.h"
#include "support/TestFiles.h"

namespace ravo {
namespace {

using testing::ReadFileBytes;

class IDBIndexTest : public testing::ScratchDir {};

// Runs a fixed random mix of adds, writes (short, long and empty data), erases, searches and walks
// in both directions, reopening the file between rounds, and returns a transcript of every answer.
std::string RunOperations(const std::string& path, TIDBIndexing indexing, unsigned seed) {
  std::mt19937 random(seed);
  TRecordingPrompter prompter;
  std::string transcript;
  for (int round = 0; round < 4; ++round) {
    TIDB db(path, prompter, indexing);
    for (int i = 0; i < 2500; ++i) {
      // Few letters and varied lengths: keys share prefixes, blocks fill and hang new blocks.
      std::string key;
      const int length = 1 + static_cast<int>(random() % (round == 3 ? 120 : 12));
      for (int j = 0; j < length; ++j) key.push_back(static_cast<char>('A' + random() % 4));
      const unsigned op = random() % 12;
      if (op < 5) {
        const size_t size = random() % 3 == 0 ? random() % 700 : random() % 2 ? random() % 12 : 300;
        const std::string data(size, static_cast<char>('a' + random() % 26));
        db.AddKey(key);
        db.WriteData(data.data(), static_cast<int>(data.size()));
      } else if (op < 7) {
        db.EraseKey(key);
        transcript += db.GetKey() + "|";
      } else if (op < 9) {
        transcript += std::to_string(db.FindKey(key)) + db.GetKey();
        for (int s = 0; s < 3; ++s) transcript += std::to_string(db.NextKey()) + db.GetKey() + ",";
        char data[8];
        db.ReadData(data, sizeof data);
        transcript.append(data, sizeof data);
      } else if (op < 11) {
        db.FindKey(key);
        for (int s = 0; s < 3; ++s) transcript += std::to_string(db.PrevKey()) + db.GetKey() + ",";
        transcript += std::to_string(db.NextKey()) + db.GetKey();
      } else {
        db.EraseKey(key);
        transcript += std::to_string(db.NextKey()) + db.GetKey();
        transcript += std::to_string(db.PrevKey()) + db.GetKey() + ";";
      }
    }
  }
  EXPECT_TRUE(prompter.Messages().size() <= 1) << "only the notice of the new file is expected";
  return transcript;
}

// Where two sequences first differ, for a short failure message; -1 when they are equal.
template <typename Sequence>
long FirstDifference(const Sequence& a, const Sequence& b) {
  const auto [left, right] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
  return left == a.end() && right == b.end() ? -1 : static_cast<long>(left - a.begin());
}

TEST_F(IDBIndexTest, IndexedAndDiskWalksGiveTheSameBytesAndAnswers) {
  for (const unsigned seed : {1u, 2u, 3u}) {
    const std::string indexed = Path("indexed-" + std::to_string(seed) + ".the");
    const std::string onDisk = Path("disk-" + std::to_string(seed) + ".the");
    EXPECT_EQ(FirstDifference(RunOperations(indexed, TIDBIndexing::WhenSound, seed),
                              RunOperations(onDisk, TIDBIndexing::Never, seed)),
              -1)
        << "answers differ, seed " << seed;
    EXPECT_EQ(FirstDifference(ReadFileBytes(indexed), ReadFileBytes(onDisk)), -1)
        << "file bytes differ, seed " << seed;
  }
}

// Browsing back and forth, and moving on where there is nothing more, for far longer than the
// file has room for keys: a walk that bounds its steps must count each walk, not every move
// since the last search, or it reports a read error and cuts the walks short.
std::string BrowseBackAndForth(const std::string& path, TIDBIndexing indexing) {
  TRecordingPrompter prompter;
  std::string transcript;
  {
    TIDB db(path, prompter, indexing);
    db.FindKey("");
    for (int i = 0; i < 28; ++i) transcript += std::to_string(db.PrevKey());
    for (const char* key : {"B", "D", "F"}) {
      db.AddKey(key);
      db.WriteData("x", 1);
    }
    db.FindKey("D");
    for (int i = 0; i < 300; ++i) {
      transcript += std::to_string(db.NextKey()) + db.GetKey();
      transcript += std::to_string(db.PrevKey()) + db.GetKey() + ",";
    }
    db.FindKey("");
    while (db.NextKey()) transcript += db.GetKey();
  }
  for (const std::string& message : prompter.Messages())
    if (message.find("About to create") == std::string::npos) transcript += "\n" + message;
  return transcript;
}

TEST_F(IDBIndexTest, LongBrowsingGivesTheSameAnswersWithoutAnError) {
  const std::string indexed = BrowseBackAndForth(Path("indexed.the"), TIDBIndexing::WhenSound);
  EXPECT_EQ(indexed.find("File read error"), std::string::npos) << indexed;
  EXPECT_EQ(BrowseBackAndForth(Path("disk.the"), TIDBIndexing::Never), indexed);
}

}  // namespace
}  // namespace ravo
