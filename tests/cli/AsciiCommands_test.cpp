// Tests of `ravo export ascii` and `ravo import ascii` run as a program on scratch files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/RunProgram.h"
#include "support/TestFiles.h"

namespace ravo::testing {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// Starts from a thesaurus with BT (1) and NT (2) as reciprocals. Arguments name files relative to
// dir_, while Write and Read reach the same files through Path, so the program has to run in dir_.
class AsciiCommandsTest : public ScratchDir {
 protected:
  void SetUp() override {
    ScratchDir::SetUp();
    ASSERT_EQ(Ravo({"linktype", "t.the", "1", "--mnemonic", "BT", "--reciprocal", "2"}).Status, 0);
    ASSERT_EQ(Ravo({"linktype", "t.the", "2", "--mnemonic", "NT"}).Status, 0);
  }
  TRun Ravo(const Lines& args) { return RunProgram(RAVO_BIN, args, dir_, ""); }
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // program starts. Binary mode keeps CR and LF as given.
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(Path(name), std::ios::binary) << text;
  }
  std::string Read(const std::string& name) {
    std::ifstream in(Path(name), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
};

TEST_F(AsciiCommandsTest, ImportAnswersWarnsAndExportWritesTheLinesBack) {
  Write("in.txt", "cats!BT!animals\nbirds!XX!Some note\nbats!YY!x\r\n" + std::string(250, 'L') +
                      "!BT!animals\rlonely");
  TRun run = Ravo({"import", "ascii", "t.the", "in.txt", "--answer", "XX=9"});
  EXPECT_EQ(run.Status, 0) << run.Err;
  // YY has no answer, so only that link is dropped and BATS stays a term. The 250-byte term is
  // over the 241-byte limit, so its whole line is lost. Neither makes the import fail.
  EXPECT_EQ(run.Err,
            "warning: line 3: no linktype for \"YY\"\n"
            "warning: line 4: a term is at most 241 bytes long\n"
            "Import complete from in.txt\n");
  EXPECT_EQ(Ravo({"show", "t.the", "BIRDS"}).Out, "XX\tSome note\n");

  run = Ravo({"export", "ascii", "t.the", "out.txt"});
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(run.Err, "5 terms and their links exported to out.txt\n");
  // ANIMALS!NT!CATS was not in the input: it is the reciprocal of the BT link. Terms without links
  // are written with two bare delimiters so that they survive a later import.
  EXPECT_EQ(Read("out.txt"),
            "ANIMALS!NT!CATS\r\nBATS!!\r\nBIRDS!XX!Some note\r\nCATS!BT!ANIMALS\r\nLONELY!!\r\n");
  // The upper bound works as a prefix: BIRDS sorts after BI and is still exported, while CATS is
  // not.
  EXPECT_EQ(Ravo({"export", "ascii", "t.the", "out.txt", "--delimiter", ";", "--first", "B",
                  "--last", "BI"})
                .Status,
            0);
  EXPECT_EQ(Read("out.txt"), "BATS;;\r\nBIRDS;XX;Some note\r\n");
  // Export accepts an empty delimiter and runs the fields together: 7 + 2 + 4 bytes and the CR
  // make the 14 compared. Import refuses it, as the next test shows.
  EXPECT_EQ(Ravo({"export", "ascii", "t.the", "out.txt", "--delimiter", ""}).Status, 0);
  EXPECT_EQ(Read("out.txt").substr(0, 14), "ANIMALSNTCATS\r");
}

TEST_F(AsciiCommandsTest, RefusalsChangeNothing) {
  struct Case {
    Lines args;
    int status;
    std::string err;
  };
  Write("in.txt", "cats!BT!animals\r\n");
  fs::create_directory(Path("folder"));
  // Taken after SetUp, so the comparison at the end covers all the refused commands together.
  const Bytes before = ReadFileBytes(Path("t.the"));
  for (const Case& c : {
           Case{{"import", "ascii", "t.the", "missing.txt"},
                1,
                "error: Error in reading from missing.txt\n"},
           Case{{"import", "ascii", "t.the", "folder"}, 1, "error: Error in reading from folder\n"},
           Case{{"import", "ascii", "t.the", "in.txt", "--delimiter", ""},
                2,
                "ravo: --delimiter must be one character other than CR and LF\n"},
           Case{{"import", "ascii", "t.the", "in.txt", "--delimiter", "\n"},
                2,
                "ravo: --delimiter must be one character other than CR and LF\n"},
           Case{{"import", "ascii", "t.the", "in.txt", "--delimiter", "\r"},
                2,
                "ravo: --delimiter must be one character other than CR and LF\n"},
           Case{{"import", "ascii", "t.the", "in.txt", "--answer", "XX"},
                2,
                "ravo: --answer must be MNEMONIC=N with N from 0 to 255: XX\n"},
           Case{{"export", "ascii", "t.the", "folder"}, 1, "error: Could not open folder\n"},
           Case{{"export", "ascii", "t.the", "out.txt", "--delimiter", "ab"},
                2,
                "ravo: --delimiter must be one character, or empty\n"},
       }) {
    // Status 2 marks a malformed command line, status 1 a file that could not be used.
    const TRun run = Ravo(c.args);
    EXPECT_EQ(run.Status, c.status) << c.args[3];
    EXPECT_EQ(run.Err, c.err) << c.args[3];
  }
  EXPECT_EQ(ReadFileBytes(Path("t.the")), before);
  EXPECT_FALSE(fs::exists(Path("out.txt")));
}

}  // namespace
}  // namespace ravo::testing
