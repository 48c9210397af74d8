// Tests of the `ravo idb` commands, run as the real program on scratch files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/RunProgram.h"
#include "support/TestFiles.h"

namespace ravo::testing {
namespace {

// Runs the idb commands as separate processes on one scratch file, so whatever a test reads back
// has passed through the file on disk. The fixture only names that file, and a test's first add or
// load creates it. Tests then compare what get, keys and dump print, or the file's raw bytes, with
// fixed expectations. Commands meant to succeed go through the checking helper; those meant to
// fail are run directly, so that their status and error text can be examined.
class IdbCommands : public ScratchDir {
 protected:
  // Runs `ravo ARGS...` with `input` on standard input and captures what it writes.
  TRun Ravo(const std::vector<std::string>& args, const std::string& input = "") {
    return RunProgram(RAVO_BIN, args, dir_, input);
  }

  // Runs a command that must succeed and returns its standard output.
  std::string Ok(const std::vector<std::string>& args, const std::string& input = "") {
    const TRun run = Ravo(args, input);
    // The label reads args[1], so a call needs at least two arguments. A wrong status is recorded
    // but does not stop the test, and the output is still returned.
    EXPECT_EQ(run.Status, 0) << args[1] << ": " << run.Err;
    return run.Out;
  }

  void SetUp() override {
    ScratchDir::SetUp();
    db_ = Path("test.the");
  }

  std::string db_;
};

TEST_F(IdbCommands, AddGetEraseKeysRoundTripWithOddBytes) {
  // A space, a control byte, a backslash and a byte above 0x7f in one key: get must find it
  // unchanged, and keys must print the last three escaped.
  const std::string odd = "sp ce\x01\\\xe9";
  Ok({"idb", "add", db_, "B", "--data", "tab\there"});
  Ok({"idb", "add", db_, odd, "--data-hex", "00FF7f"});
  Ok({"idb", "add", db_, "00c0", "--key-hex", "--data", ""});
  Ok({"idb", "add", db_, "A"});  // a new key without --data gets an empty data chain
  Ok({"idb", "add", db_, "C", "--data", "short"});
  Ok({"idb", "add", db_, "C", "--data", std::string(600, 'c')});  // replaces the old data

  // Data comes back as lower-case hex whatever the case it was given in, so 00FF7f reads 00ff7f.
  // Empty data gives a bare line end.
  const std::vector<std::pair<std::vector<std::string>, std::string>> gets = {
      {{"B"}, "7461620968657265\n"},
      {{odd}, "00ff7f\n"},
      {{"00C0", "--key-hex"}, "\n"},
      {{"A"}, "\n"},
      {{"C"},
       [] {
         std::string hex;
         for (int i = 0; i < 600; ++i) hex += "63";
         return hex + "\n";
       }()},
  };
  for (const auto& [key, hex] : gets) {
    std::vector<std::string> args = {"idb", "get", db_};
    args.insert(args.end(), key.begin(), key.end());
    EXPECT_EQ(Ok(args), hex) << key[0];
  }

  // 42 is the hex of "B". Erasing takes the data but leaves the key, so get says "no data" rather
  // than printing the empty line of an empty chain, and keys still lists it, marked.
  Ok({"idb", "erase", db_, "42", "--key-hex"});
  EXPECT_EQ(Ok({"idb", "get", db_, "B"}), "no data\n");
  EXPECT_EQ(Ok({"idb", "keys", db_}), "\\x00\\xc0\nA\nB (no data)\nC\nsp ce\\x01\\\\\\xe9\n");
}

TEST_F(IdbCommands, AddCreatesTheWorkedExampleFileWithANotice) {
  const TRun run = Ravo({"idb", "add", db_, "A", "--data", "xyz"});
  EXPECT_EQ(run.Status, 0);
  EXPECT_EQ(run.Out, "");
  EXPECT_EQ(run.Err, "About to create new file\n");
  const std::string dump = Ok({"idb", "dump", db_});
  // The numbers fit together: the chain at 260 takes 9 bytes, so free space starts at 269, and its
  // 1991 bytes reach the file's end at 2260.
  EXPECT_EQ(dump.rfind("file size 2260, free list head 269\n", 0), 0U) << dump;
  for (const char* line :
       {"\n  entry 4: data 260, right 0, key A\n", "\n    chain 260 (9 bytes): 3 data bytes\n",
        "\n  269 (1991 bytes)\n", "\nno problems found\n"})
    EXPECT_NE(dump.find(line), std::string::npos) << line << dump;
}

TEST_F(IdbCommands, LoadTakesEveryLineEndAndKeepsTheLastDataOfAKey) {
  // The lines end in CR LF, LF, a lone CR, CR LF and nothing at all. Only the first tab splits key
  // from data, so K2 keeps "two", a tab and "parts".
  Ok({"idb", "load", db_}, "K1\tone\r\nK2\ttwo\tparts\nK1\tagain\rK3\t\r\nK4\tlast");
  EXPECT_EQ(Ok({"idb", "keys", db_}), "K1\nK2\nK3\nK4\n");
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"K1", "616761696e\n"}, {"K2", "74776f097061727473\n"}, {"K3", "\n"}, {"K4", "6c617374\n"}};
  for (const auto& [key, hex] : expected) EXPECT_EQ(Ok({"idb", "get", db_, key}), hex) << key;
}

TEST_F(IdbCommands, GetOfAnAbsentKeyFailsWithStatusOne) {
  Ok({"idb", "add", db_, "A", "--data", "x"});
  // An empty key and one of 242 bytes count as absent here, with status 1, whereas add refuses
  // both as bad usage with status 2.
  for (const std::string& key : std::vector<std::string>{"B", "", std::string(242, 'A')}) {
    const TRun run = Ravo({"idb", "get", db_, key});
    EXPECT_EQ(run.Status, 1) << key.size();
    EXPECT_EQ(run.Out, "");
    EXPECT_NE(run.Err, "");
  }
}

TEST_F(IdbCommands, FailingCommandsLeaveFilesAsTheyWere) {
  Ok({"idb", "add", db_, "A", "--data", "x"});
  const Bytes before = ReadFileBytes(db_);
  const std::string missing = Path("missing.the");
  struct TCase {
    std::vector<std::string> Args;
    std::string Input;
    int Status;
  };
  // Status 2 marks a malformed command line, and 1 a well-formed command that fails on its file or
  // input. Each bad load starts with a good line for B, so an unchanged file shows that nothing of
  // a failed load is kept.
  const std::vector<TCase> cases = {
      {{"idb", "add", db_, "4x", "--key-hex"}, "", 2},
      {{"idb", "add", db_, "B", "--data-hex", "abc"}, "", 2},
      {{"idb", "add", db_, "B", "--data", "x", "--data-hex", "00"}, "", 2},
      {{"idb", "add", db_, std::string(242, 'K')}, "", 2},
      {{"idb", "add", db_, "", "--data", "x"}, "", 2},
      {{"idb", "add", db_}, "", 2},
      {{"idb", "add", db_, "B", "--colour", "red"}, "", 2},
      {{"idb", "add", db_, "B", "--data"}, "", 2},
      {{"idb", "erase", db_, "A", "extra"}, "", 2},
      {{"idb", "erase", db_, "B"}, "", 1},
      {{"idb", "load", db_}, "B\tfine\nno tab here\n", 1},
      {{"idb", "load", db_}, "B\tfine\n\tempty key\n", 1},
      {{"idb", "load", db_}, "B\tfine\n" + std::string(242, 'K') + "\tlong key\n", 1},
      {{"idb", "get", missing, "A"}, "", 1},
      {{"idb", "erase", missing, "A"}, "", 1},
      {{"idb", "keys", missing}, "", 1},
      {{"idb", "dump", missing}, "", 1},
      {{"idb", "add", dir_.string(), "A"}, "", 1},
  };
  for (const TCase& c : cases) {
    const TRun run = Ravo(c.Args, c.Input);
    std::string line;
    // Arguments are cut to 20 characters so that the 242-byte key does not swamp a failure
    // message.
    for (const std::string& arg : c.Args) line += " " + arg.substr(0, 20);
    EXPECT_EQ(run.Status, c.Status) << line;
    EXPECT_NE(run.Err, "") << line;
    EXPECT_EQ(ReadFileBytes(db_), before) << line;
    // A failing command must not create the file it was asked to read.
    EXPECT_FALSE(std::filesystem::exists(missing)) << line;
  }
}

TEST_F(IdbCommands, DumpOfADamagedFileNamesTheFault) {
  Ok({"idb", "add", db_, "A", "--data", "xyz"});
  Bytes bytes = ReadFileBytes(db_);
  // The position is stored low byte first: 4 + 1 * 256 = 260.
  bytes[260] = 4;  // the data record's next position: the record itself
  bytes[261] = 1;
  WriteFileBytes(db_, bytes);
  const TRun run = Ravo({"idb", "dump", db_});
  EXPECT_EQ(run.Status, 1);
  EXPECT_NE(run.Out.find("data record 260: next position 260 comes round again: cycle"),
            std::string::npos)
      << run.Out;
  EXPECT_NE(run.Err.find("1 problem found"), std::string::npos) << run.Err;
}

}  // namespace
}  // namespace ravo::testing
