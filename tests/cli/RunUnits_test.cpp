// Units of `ravo run`: with --atomic the whole script is one unit, undone when a line fails; a
// run killed in its middle leaves the file as after some line, which opening rolls back to.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/RunProgram.h"
#include "support/TestFiles.h"

namespace ravo::testing {
namespace {

class RunUnits : public ScratchDir {
 protected:
  TRun Ravo(const std::vector<std::string>& args) { return RunProgram(RAVO_BIN, args, dir_, ""); }
  std::string Script(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / name, std::ios::binary) << text;
    return Path(name);
  }
  // A thesaurus with BT/NT and the terms the scripts link.
  std::string MakeFile() {
    const std::string file = Path("units.the");
    const TRun made = Ravo({"run", file,
                            Script("setup.txt",
                                   "linktype 1 --mnemonic BT --reciprocal 2\n"
                                   "linktype 2 --mnemonic NT\n"
                                   "add A B C D\n")});
    EXPECT_EQ(made.Status, 0) << made.Err;
    return file;
  }
};

TEST_F(RunUnits, AnAtomicScriptIsUndoneWholeWhenALineFailsAndKeptWhenNone) {
  const std::string file = MakeFile();
  const Bytes before = ReadFileBytes(file);
  const std::string good = "link BT A B\nadd E\nlink BT C D\n";
  const TRun failed = Ravo({"run", file, Script("bad.txt", good + "link BT A A\n"), "--atomic"});
  EXPECT_EQ(failed.Status, 1);
  EXPECT_EQ(ReadFileBytes(file), before);
  EXPECT_EQ(Ravo({"terms", file, "--all"}).Out, "A\nB\nC\nD\n");

  // Without --atomic the lines before the failing one stay, as they do with it when none fails.
  const std::string other = Path("other.the");
  std::filesystem::copy_file(file, other);
  ASSERT_EQ(Ravo({"run", other, Script("good.txt", good)}).Status, 0);
  ASSERT_EQ(Ravo({"run", file, Script("good.txt", good), "--atomic"}).Status, 0);
  EXPECT_EQ(ReadFileBytes(file), ReadFileBytes(other));
  EXPECT_EQ(Ravo({"run", file, Script("x.txt", ""), "--atomic", "--keep-going"}).Status, 2);
}

// Killed at various instants, an atomic run leaves the file as before or after the script, and a
// run of one unit per line as after one of its lines.
TEST_F(RunUnits, AKilledRunLeavesTheFileAsBeforeTheScriptOrAfterALine) {
  const std::string file = MakeFile();
  std::string script;
  for (int i = 0; i < 300; ++i) script += "add TERM" + std::to_string(i) + "\n";
  const std::string path = Script("long.txt", script);
  const Bytes before = ReadFileBytes(file);
  for (int round = 0; round < 6; ++round) {
    const bool atomic = round % 2 == 0;
    std::filesystem::remove(file);
    WriteFileBytes(file, before);
    const pid_t child = ::fork();
    if (child == 0) {
      ::execl(RAVO_BIN, RAVO_BIN, "run", file.c_str(), path.c_str(), atomic ? "--atomic" : "--",
              static_cast<char*>(nullptr));
      ::_exit(127);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(3 + 8 * round));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    const TRun terms = Ravo({"terms", file, "--all"});  // a reader: shows, changes nothing
    ASSERT_EQ(Ravo({"add", file, "A"}).Status, 0);      // a writer: rolls back, adds nothing
    EXPECT_EQ(Ravo({"terms", file, "--all"}).Out, terms.Out);
    const TRun verify = Ravo({"verify", file});
    EXPECT_EQ(verify.Status, 0) << verify.Out << verify.Err;
    const std::string shown = terms.Out;

    // Each line added one term: what is there is the start of the script, in key order.
    std::vector<std::string> listed;
    for (size_t at = 0, next; (next = shown.find('\n', at)) != std::string::npos; at = next + 1)
      listed.push_back(shown.substr(at, next - at));
    const size_t added = listed.size() - 4;
    std::vector<std::string> expected = {"A", "B", "C", "D"};
    for (size_t i = 0; i < added; ++i) expected.push_back("TERM" + std::to_string(i));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(listed, expected) << "round " << round;
    EXPECT_TRUE(!atomic || added == 0 || added == 300) << added << " lines of an atomic script";
  }
}

}  // namespace
}  // namespace ravo::testing
