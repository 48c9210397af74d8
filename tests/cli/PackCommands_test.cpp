// Tests of `ravo pack` and `ravo verify` run as a program on scratch files.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/RecordingPrompter.h"
#include "storage/IDB32.h"
#include "storage/IDBTestUtil.h"
#include "support/RunProgram.h"
#include "support/TestFiles.h"

namespace ravo {
namespace {

using testing::Bytes;
using testing::ReadFileBytes;

struct TRun {
  int Status;
  std::string Out;
  std::string Err;
};

const std::string kStatistics =
    "\tOld file\tNew file\r\nTotal bytes:\t2260\t269\r\nIndex bytes:\t256\t256\r\n"
    "Keys: \t1\t1\r\nActual data bytes: \t3\t3\r\n";

class PackCommandsTest : public testing::ScratchDir {
 protected:
  void SetUp() override {
    ScratchDir::SetUp();
    file_ = Path("one.the");
    TRecordingPrompter prompter;
    TIDB db(file_, prompter);
    db.AddKey("A");
    db.WriteData("xyz", 3);
  }

  // Runs ravo with `args` (shell words) and no terminal on standard input.
  TRun Ravo(const std::string& args) {
    const std::string out = Path("stdout"), err = Path("stderr");
    const std::string command =
        std::string(RAVO_BIN) + " " + args + " </dev/null >'" + out + "' 2>'" + err + "'";
    const int status = std::system(command.c_str());
    auto text = [](const std::string& path) {
      const Bytes bytes = ReadFileBytes(path);
      return std::string(bytes.begin(), bytes.end());
    };
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text(out), text(err)};
  }
  std::string Quoted() const { return "'" + file_ + "'"; }

  // Points the data of key "A" past the end of the file.
  void Damage() {
    Bytes bytes = ReadFileBytes(file_);
    bytes[10] = 0xFF;
    bytes[11] = 0xFF;
    testing::WriteFileBytes(file_, bytes);
  }

  std::string file_;
};

TEST_F(PackCommandsTest, GoodFileIsVerifiedThenPacked) {
  const TRun verify = Ravo("verify " + Quoted());
  EXPECT_EQ(verify.Status, 0);
  EXPECT_EQ(verify.Out, kStatistics);
  EXPECT_EQ(ReadFileBytes(file_).size(), 2260u);

  const TRun pack = Ravo("pack " + Quoted());
  EXPECT_EQ(pack.Status, 0);
  EXPECT_EQ(pack.Out, "Packing file\r\n" + kStatistics);
  EXPECT_EQ(pack.Err, "");
  EXPECT_EQ(ReadFileBytes(file_).size(), 269u);
  EXPECT_EQ(Ravo("verify " + Quoted()).Status, 0);
}

TEST_F(PackCommandsTest, DamagedFileIsReportedAndReplacedOnlyWhenAnsweredYes) {
  Damage();
  const Bytes damaged = ReadFileBytes(file_);
  const std::string problem = "%Pointer past end of file: 65535.\r\n";

  const TRun verify = Ravo("verify " + Quoted());
  EXPECT_EQ(verify.Status, 1);
  EXPECT_EQ(verify.Out.rfind(problem, 0), 0u) << verify.Out;

  const std::string question = "One or more errors were found in the old file. Proceed anyway?";
  for (const char* option : {" --no", ""}) {
    const TRun declined = Ravo("pack " + Quoted() + option);
    EXPECT_EQ(declined.Status, 1) << option;
    EXPECT_EQ(declined.Out.rfind("Packing file\r\n" + problem, 0), 0u) << declined.Out;
    EXPECT_NE(declined.Err.find(question), std::string::npos) << declined.Err;
    EXPECT_EQ(ReadFileBytes(file_), damaged);
    EXPECT_FALSE(std::filesystem::exists(Path("~.bak")));
  }

  EXPECT_EQ(Ravo("pack " + Quoted() + " --yes").Status, 0);
  EXPECT_EQ(Ravo("verify " + Quoted()).Status, 0);
}

TEST_F(PackCommandsTest, BadCommandLinesAndMissingFiles) {
  EXPECT_EQ(Ravo("pack " + Quoted() + " --yes --no").Status, 2);
  EXPECT_EQ(Ravo("pack").Status, 2);
  EXPECT_EQ(Ravo("verify " + Quoted() + " --yes").Status, 2);
  const TRun missing = Ravo("verify '" + Path("none.the") + "'");
  EXPECT_EQ(missing.Status, 1);
  EXPECT_EQ(missing.Out, "%Cannot open file " + Path("none.the") + ".\r\n");
}

// Every key with data and its data, as TIDB reads them, by a walk in key order.
std::map<std::string, std::string> LiveKeys(const std::string& path) {
  TRecordingPrompter prompter;
  TIDB db(path, prompter);
  std::map<std::string, std::string> live;
  for (const std::string& key : testing::WalkForward(db)) {
    db.FindKey(key);
    if (!db.NoData()) live[key] = testing::ReadAll(db);
  }
  return live;
}

TEST_F(PackCommandsTest, EveryTermOfARealThesaurusIsReachableAfterPacking) {
  const std::filesystem::path data = testing::SharedData();
  if (data.empty()) GTEST_SKIP() << "no shared data";
  std::ifstream lines(data / "thesauri" / "unesco-full.txt", std::ios::binary);
  std::set<std::string> headings;
  for (std::string line; std::getline(lines, line);)
    if (const size_t bang = line.find('!'); bang != std::string::npos)
      headings.insert(line.substr(0, bang));
  ASSERT_GT(headings.size(), 7000u);

  // The terms go in through `ravo add`, a few hundred to a command line.
  const std::string file = Path("unesco.the");
  std::string words;
  size_t inBatch = 0;
  for (auto heading = headings.begin(); heading != headings.end();) {
    words += " " + testing::ShellQuoted(*heading);
    if (++inBatch == 500 || ++heading == headings.end()) {
      ASSERT_EQ(Ravo("add '" + file + "'" + words).Status, 0);
      words.clear();
      inBatch = 0;
    }
  }
  const std::map<std::string, std::string> before = LiveKeys(file);
  ASSERT_GE(before.size(), headings.size());

  const TRun pack = Ravo("pack '" + file + "'");
  EXPECT_EQ(pack.Status, 0) << pack.Out;
  EXPECT_EQ(pack.Out.find('%'), std::string::npos) << pack.Out;
  EXPECT_EQ(LiveKeys(file), before);
  TRecordingPrompter prompter;
  TIDB db(file, prompter);
  for (const auto& [key, value] : before) {
    ASSERT_TRUE(db.FindKey(key)) << key;
    EXPECT_EQ(testing::ReadAll(db), value) << key;
  }
  EXPECT_EQ(Ravo("verify '" + file + "'").Status, 0);
}

}  // namespace
}  // namespace ravo
