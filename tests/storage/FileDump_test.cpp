// Tests of the structure dump: exact text for sound files, a named problem for each kind of damage.
#include "storage/FileDump.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "storage/Bytes.h"
#include "storage/PackFile.h"
#include "support/TestFiles.h"

namespace ravo {
namespace {

using Bytes = std::vector<uint8_t>;

// Keeps the report's lines in order, so that the damage test can check how the first one starts.
class TLines : public TPackReport {
 public:
  void ReportLine(const std::string& line) override { Lines.push_back(line); }
  std::vector<std::string> Lines;
};

// A file image built piece by piece, with verbs that poke bytes for the damaged cases.
class TImage {
 public:
  // Zero filling matters: a zero pointer means no subtree, no data or the end of a list, and a
  // zero length byte ends a block. An untouched image of 260 bytes is therefore an empty root with
  // an empty free list.
  explicit TImage(size_t size) : bytes_(size, 0) {}

  void SetInt32(size_t pos, int32_t value) { PutInt32(At(pos, 4), value); }
  void SetInt16(size_t pos, int16_t value) { PutInt16(At(pos, 2), value); }
  void SetByte(size_t pos, uint8_t value) { *At(pos, 1) = value; }
  void Shrink(size_t size) { bytes_.resize(size); }

  // An index block at `pos`: leftmost subtree, then entries {key, data pointer, right subtree}.
  struct TEntrySpec {
    std::string Key;
    int32_t Data;
    int32_t Right;
  };
  // An entry takes its key length plus 9 bytes: one for the length, then the key, then two
  // pointers of 4 bytes each. With the key "A" at offset 4 that is 10 bytes, so the next entry or
  // the terminator lies at offset 14, the number the expected dumps show.
  void Block(size_t pos, int32_t left, const std::vector<TEntrySpec>& entries) {
    SetInt32(pos, left);
    size_t at = pos + 4;
    for (const TEntrySpec& entry : entries) {
      SetByte(at, static_cast<uint8_t>(entry.Key.size()));
      for (size_t i = 0; i < entry.Key.size(); ++i)
        SetByte(at + 1 + i, static_cast<uint8_t>(entry.Key[i]));
      SetInt32(at + 1 + entry.Key.size(), entry.Data);
      SetInt32(at + 5 + entry.Key.size(), entry.Right);
      at += entry.Key.size() + 9;
    }
    // Bytes after the terminator keep their old contents. Writing a block with no entries over a
    // filled one thus hides the old entries without erasing them, as the "root lost" case does.
    SetByte(at, 0);
  }
  // A data or free record header at `pos`.
  void Record(size_t pos, int32_t next, int16_t size) {
    // The size counts the 6 header bytes as well, so a record of size 9 holds 3 data bytes,
    // starting at pos + 6.
    SetInt32(pos, next);
    SetInt16(pos + 4, size);
  }

  const Bytes& Contents() const { return bytes_; }

  std::string Dump(int* problems = nullptr) const {
    std::ostringstream out;
    const int found = DumpIDB(bytes_, out);
    if (problems) *problems = found;
    return out.str();
  }

 private:
  // Checking the last byte of the field is enough, since the bytes before it have lower indexes.
  // The count must be at least 1.
  uint8_t* At(size_t pos, size_t count) {
    bytes_.at(pos + count - 1);  // throws when the fixture writes outside the image
    return &bytes_[pos];
  }

  Bytes bytes_;
};

// A new file after adding key A with the data "xyz".
TImage WorkedExample() {
  // The parts fill the file exactly: 4 header bytes and a root of 256 end at 260, the data record
  // of 9 ends at 269, and the free record of 1991 ends at 2260. Resizing one part means adjusting
  // its neighbours and the expected text.
  TImage image(2260);
  image.SetInt32(0, 269);
  image.Block(4, 0, {{"A", 260, 0}});
  image.Record(260, 0, 9);
  image.SetByte(266, 'x');
  image.SetByte(267, 'y');
  image.SetByte(268, 'z');
  image.Record(269, 0, 1991);
  return image;
}

// Three blocks, no data: root {M}, C to its left in block 260, T to its right in block 516.
TImage ThreeBlocks() {
  // The size is the 4-byte header plus three blocks of 256 bytes, which start at 4, 260 and 516.
  TImage image(772);
  image.Block(4, 260, {{"M", 0, 516}});
  image.Block(260, 0, {{"C", 0, 0}});
  image.Block(516, 0, {{"T", 0, 0}});
  return image;
}

TEST(IDBDump, WorkedExampleInFull) {
  // Starts at -1 so that the zero checked below can only come from the dump.
  int problems = -1;
  EXPECT_EQ(WorkedExample().Dump(&problems),
            "file size 2260, free list head 269\n"
            "\n"
            "index blocks:\n"
            "block 4 (root): left 0, terminator 14\n"
            "  entry 4: data 260, right 0, key A\n"
            "    chain 260 (9 bytes): 3 data bytes\n"
            "\n"
            "free list:\n"
            "  269 (1991 bytes)\n"
            "\n"
            "summary: 1 block, 1 key (0 without data), 1 data record, 1 free record (1991 bytes),"
            " 0 bytes in no block or record\n"
            "no problems found\n");
  EXPECT_EQ(problems, 0);
}

TEST(IDBDump, BlocksInPreOrderWithDepthAndPlace) {
  EXPECT_EQ(ThreeBlocks().Dump(),
            "file size 772, free list head 0\n"
            "\n"
            "index blocks:\n"
            "block 4 (root): left 260, terminator 14\n"
            "  entry 4: data 0, right 516, key M\n"
            "block 260 (depth 1, left subtree of block 4): left 0, terminator 14\n"
            "  entry 4: data 0, right 0, key C\n"
            "block 516 (depth 1, right subtree of entry 4 in block 4): left 0, terminator 14\n"
            "  entry 4: data 0, right 0, key T\n"
            "\n"
            "free list:\n"
            "  empty\n"
            "\n"
            "summary: 3 blocks, 3 keys (3 without data), 0 data records, 0 free records (0 bytes),"
            " 0 bytes in no block or record\n"
            "no problems found\n");
}

TEST(IDBDump, ChainOfSeveralRecordsAndUnusedBytes) {
  // The records cover 260 to 270 and 280 to 286, leaving gaps of 10 and 14 bytes, the 24 reported.
  // Their data is 4 + 0 bytes, because a record of size 6 is all header.
  TImage image(300);
  image.Block(4, 0, {{"K", 260, 0}});
  image.Record(260, 280, 10);
  image.Record(280, 0, 6);
  const std::string dump = image.Dump();
  EXPECT_NE(dump.find("    chain 260 (10 bytes), 280 (6 bytes): 4 data bytes\n"), std::string::npos)
      << dump;
  EXPECT_NE(dump.find("2 data records, 0 free records (0 bytes), 24 bytes in no block or record"),
            std::string::npos)
      << dump;
}

TImage EmptyFile() {
  return TImage(260);
}

// A root of three keys whose records fill 6000 bytes.
TImage LargeFile() {
  TImage image(6000);
  image.Block(4, 0, {{"A", 260, 0}, {"B", 2260, 0}, {"C", 4260, 0}});
  for (int32_t record = 260; record < 6000; record += 2000) image.Record(record, 0, 2000);
  return image;
}

// Base is a function, so each case pokes a fresh image. Expected is the whole problem line without
// its indent and line end.
struct TDamage {
  const char* Name;
  TImage (*Base)();
  std::function<void(TImage&)> Poke;
  const char* Expected;
};

// In the worked example, the pokes hit the root's left pointer at 4, the key length at 8, the data
// pointer at 10, and the data record's next position at 260 and size at 264. In the three-block
// image, 521 is the key byte of "T". A key length of 250 would end its entry at offset 4 + 250 + 9
// = 263, outside the block; 242 ends it at 255, which the dump already counts as too late for a
// terminator.
TEST(IDBDump, NamesEachKindOfDamage) {
  const std::vector<TDamage> cases = {
      {"root below itself", WorkedExample, [](TImage& f) { f.SetInt32(4, 4); },
       "left subtree of block 4: block 4 is its own ancestor: cycle"},
      {"subtree back to an ancestor", ThreeBlocks, [](TImage& f) { f.SetInt32(516, 4); },
       "left subtree of block 516: block 4 is its own ancestor: cycle"},
      {"subtree shared by two pointers", ThreeBlocks, [](TImage& f) { f.SetInt32(516, 260); },
       "left subtree of block 516: block 260 was already reached from another subtree pointer"},
      {"subtree past end", WorkedExample, [](TImage& f) { f.SetInt32(4, 3000); },
       "left subtree of block 4: block 3000 past end of file"},
      {"subtree running past end", WorkedExample, [](TImage& f) { f.SetInt32(4, 2100); },
       "left subtree of block 4: block 2100 runs past end of file"},
      {"negative subtree", WorkedExample, [](TImage& f) { f.SetInt32(4, -8); },
       "left subtree of block 4: block -8 is negative"},
      {"key out of order in a subtree", ThreeBlocks, [](TImage& f) { f.SetByte(521, 'A'); },
       "entry 4 in block 516: key A out of order"},
      {"keys out of order in a block", EmptyFile,
       [](TImage& f) {
         // "B" takes 10 bytes from offset 4, so the misplaced "A" is entry 14.
         f.Block(4, 0, {{"B", 0, 0}, {"A", 0, 0}});
       },
       "entry 14 in block 4: key A out of order"},
      {"entry past the block", WorkedExample, [](TImage& f) { f.SetByte(8, 250); },
       "block 4: entry 4 (key length 250) runs past the end of the block"},
      {"no room for the terminator", WorkedExample, [](TImage& f) { f.SetByte(8, 242); },
       "block 4: entry 4 (key length 242) leaves no room for the terminator"},
      {"data pointer past end", WorkedExample, [](TImage& f) { f.SetInt32(10, 5000); },
       "entry 4 in block 4: data pointer 5000 past end of file (reads as no data)"},
      {"data chain in a cycle", WorkedExample, [](TImage& f) { f.SetInt32(260, 260); },
       "data record 260: next position 260 comes round again: cycle"},
      {"record header past end", WorkedExample, [](TImage& f) { f.SetInt32(260, 2257); },
       "data record 260: next position 2257 runs past end of file"},
      {"record size past end", WorkedExample, [](TImage& f) { f.SetInt16(264, 3000); },
       "data record 260: size 3000 runs past end of file"},
      {"record size below its header", WorkedExample, [](TImage& f) { f.SetInt16(264, 2); },
       "data record 260: size 2 is below 6"},
      {"record inside the root block", WorkedExample, [](TImage& f) { f.SetInt32(10, 100); },
       "data record 100 overlaps block 4"},
      {"free list in a cycle", WorkedExample, [](TImage& f) { f.SetInt32(269, 269); },
       "free record 269: next position 269 comes round again: cycle"},
      {"free list head past end", WorkedExample, [](TImage& f) { f.SetInt32(0, 9999); },
       "free list head 9999 past end of file"},
      {"free list out of order", WorkedExample,
       [](TImage& f) {
         f.SetInt32(0, 1000);
         f.Record(1000, 269, 100);
         // Cut from 1991 to 500 bytes, this record ends at 769 and no longer covers the new one at
         // 1000, so the two differ in order without overlapping.
         f.SetInt16(273, 500);
       },
       "free record 1000: next position 269 is not in ascending order"},
      {"file cut short", WorkedExample, [](TImage& f) { f.Shrink(200); },
       "the file is shorter than the header and root block (260 bytes)"},
      {"key of an ancestor again in a subtree", ThreeBlocks, [](TImage& f) { f.SetByte(521, 'M'); },
       "entry 4 in block 516: key M occurs twice"},
      {"keys twice in a block", EmptyFile,
       [](TImage& f) {
         // Equal neighbours have their own message, distinct from keys that are out of order.
         f.Block(4, 0, {{"B", 0, 0}, {"B", 0, 0}});
       },
       "entry 14 in block 4: key B occurs twice"},
      {"root lost", LargeFile, [](TImage& f) { f.Block(4, 0, {}); },
       "only 260 of 6000 bytes are reached from the root and the free list"},
  };
  for (const TDamage& damage : cases) {
    int problems = 0;
    TImage image = damage.Base();
    damage.Poke(image);
    const std::string dump = image.Dump(&problems);
    // The indent and line ends in the search make it match a whole line, not part of a longer
    // message. One poke may cause further problems, so the count need only be above zero.
    EXPECT_NE(dump.find(std::string("\n  ") + damage.Expected + "\n"), std::string::npos)
        << damage.Name << ":\n"
        << dump;
    EXPECT_GT(problems, 0) << damage.Name;

    // Verification, and therefore packing, reports the same damage as a "%" line.
    const std::string path = ::testing::TempDir() + "ravo-dump-damage.the";
    // VerifyFile takes a path, so the image goes to disk; every case reuses the same name and
    // removes the file afterwards.
    testing::WriteFileBytes(path, image.Contents());
    TLines report;
    EXPECT_TRUE(VerifyFile(path, report).ErrorFound) << damage.Name;
    // The empty check comes first because a failed expectation does not stop the test, and
    // Lines[0] needs a line to exist.
    EXPECT_FALSE(report.Lines.empty() || report.Lines[0][0] != '%') << damage.Name;
    std::filesystem::remove(path);
  }
}

TEST(IDBDump, EmptyAndTinyFilesAreReported) {
  // Neither size holds even the 4-byte free list head, yet the dump must still print the size line
  // and count exactly one problem.
  for (const size_t size : {0, 3}) {
    int problems = 0;
    const std::string dump = TImage(size).Dump(&problems);
    // Searching backwards from position 0 can match only there, so this tests the start of the
    // dump.
    EXPECT_EQ(dump.rfind("file size " + std::to_string(size) + "\n", 0), 0U) << dump;
    EXPECT_EQ(problems, 1);
  }
}

// The cases sit on the bounds: space and "~" stay plain, while 0x1f and 0x7f become two-digit hex
// escapes. A backslash is doubled, so a key that really contains "\x41" cannot be mistaken for an
// escaped byte. The explicit length 3 keeps the zero byte inside its key.
TEST(IDBDump, PrintableKeyEscapesWhatIsNotPlainText) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"ABC xyz~", "ABC xyz~"},
      {std::string("A\0B", 3), "A\\x00B"},
      {"\x1f\x7f\xe9\xff", "\\x1f\\x7f\\xe9\\xff"},
      {"C:\\x41", "C:\\\\x41"},
  };
  for (const auto& [key, text] : cases) EXPECT_EQ(PrintableKey(key), text);
}

}  // namespace
}  // namespace ravo
