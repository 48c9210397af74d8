// Tests of `ravo run`: a script's lines on one open thesaurus, each line undone when it fails.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/RunProgram.h"
#include "support/TestFiles.h"

namespace ravo::testing {
namespace {

namespace fs = std::filesystem;

// Drives the built program's `run` command on scripts and checks its exit status, its output
// streams and the thesaurus it leaves. Script() puts a script in the scratch folder, or Ravo()
// passes the text as standard input; further runs such as `terms --all`, or the raw bytes, then
// show what was stored. The first two tests start from kSetUp, whose eight lines count towards the
// line numbers in the expected messages, so a line added there shifts them.
class RunScript : public ScratchDir {
 protected:
  TRun Ravo(const std::vector<std::string>& args, const std::string& input = "") {
    return RunProgram(RAVO_BIN, args, dir_, input);
  }

  // Writes `text` as the script `name` and returns its path.
  std::string Script(const std::string& name, const std::string& text) {
    // Binary mode keeps the \r\n endings as written, and the unnamed stream is closed at the end
    // of this statement, so the text is complete before a run reads it.
    std::ofstream(dir_ / name, std::ios::binary) << text;
    return Path(name);
  }
};

// BT and NT are reciprocal, RT its own, SN a note; RT and BT are incompatible.
constexpr const char* kSetUp =
    "# linktypes first\r\n"
    "linktype 1 --mnemonic BT --reciprocal 2\r\n"
    "linktype 2 --mnemonic NT\n"
    "  linktype 3 --mnemonic RT --reciprocal 3\n"
    "linktype\t9 --mnemonic \"SN\"\n"
    "\n"
    "incompatible add 1 3\n"
    "add TEA \"GREEN TEA\" \"\"\"MILK\"\" TEA\"\n";

TEST_F(RunScript, AFailingLineStopsTheRunWithItsPlaceAndLeavesTheFileAsBeforeIt) {
  const std::string good = std::string(kSetUp) +
                           "link BT \"green tea\" tea\n"
                           "link SN TEA \"Said \"\"tee\"\"; # no comment here\"\n"
                           "show TEA\n";
  const std::string file = Path("tea.the");
  // The RT line fails after its first half is written: the target refuses the reciprocal.
  const std::string failing = "link RT NEWCOMER \"GREEN TEA\"\n";
  // kSetUp has eight lines, its comment and blank line included, and `good` has three, so the
  // failing line is number 12. It fails because GREEN TEA already holds BT to TEA. `add NEVER`
  // follows to show that the run stops there.
  const TRun run = Ravo({"run", file, Script("s.txt", good + failing + "add NEVER\n")});
  EXPECT_EQ(run.Status, 1);
  // TEA gets its NT from the reciprocal of the BT line. Inside quotes a doubled quote stands for
  // one, and # starts no comment.
  EXPECT_EQ(run.Out, "NT\tGREEN TEA\nSN\tSaid \"tee\"; # no comment here\n");
  EXPECT_EQ(run.Err, "About to create new file\nravo: " + Path("s.txt") +
                         ":12: Linktype 3 is incompatible with linktype 1\n");

  // The same lines without the failing one make the same bytes.
  const std::string expected = Path("expected.the");
  ASSERT_EQ(Ravo({"run", expected, Script("good.txt", good)}).Status, 0);
  EXPECT_TRUE(ReadFileBytes(file) == ReadFileBytes(expected));
  EXPECT_EQ(Ravo({"terms", file, "--all"}).Out, "\"MILK\" TEA\nGREEN TEA\nTEA\n");
}

TEST_F(RunScript, KeepGoingReportsEveryFailingLineAndRunsTheRest) {
  const std::string file = Path("tea.the");
  const std::string script =
      Script("s.txt", std::string(kSetUp) +
                          // 6 becomes a compound reciprocal; then a line sets its arrow style and
                          // fails on the reciprocal: the arrow style must not come back later.
                          "linktype 4 --compound-reciprocal 6\n"
                          "linktype 6 --arrow-style 3 --reciprocal 5\n"
                          "linktype 7 --mnemonic KW --arrow-style 1\n"
                          "delete NOTHING\n"
                          "pack\n"
                          "idb keys\n"
                          "run other.txt\n"
                          "frobnicate\n"
                          "add \"OPEN\n"
                          "add -- --DASH\n");
  const TRun run = Ravo({"run", file, script, "--keep-going"});
  EXPECT_EQ(run.Status, 1);
  const std::string at = "ravo: " + script + ":";
  EXPECT_EQ(run.Err,
            "About to create new file\n" + at +
                "10: Linktype 6 is used only for automatic reciprocation\n" +  //
                at + "12: no term NOTHING\n" +                                 //
                at +
                "13: pack does not run in a script: only the commands on the script's "
                "thesaurus do\n" +
                at +
                "14: idb keys does not run in a script: only the commands on the script's "
                "thesaurus do\n" +
                at +
                "15: run does not run in a script: only the commands on the script's "
                "thesaurus do\n" +
                at + "16: unknown command 'frobnicate'\n" +  //
                at + "17: a double quote is not closed\n");
  // The columns are number, mnemonic, reciprocal, compound reciprocal, weight and arrow style.
  // There is no row for 6, so the arrow style 3 of the failed line was not saved along with the
  // later change to 7.
  EXPECT_EQ(Ravo({"linktypes", file}).Out,
            "1\tBT\t2\t0\t0\t0\n2\tNT\t1\t0\t0\t0\n3\tRT\t3\t0\t0\t0\n4\t\t0\t6\t0\t0\n"
            "7\tKW\t0\t0\t0\t1\n9\tSN\t0\t0\t0\t0\n");
  EXPECT_EQ(Ravo({"terms", file, "--all"}).Out, "\"MILK\" TEA\n--DASH\nGREEN TEA\nTEA\n");
}

TEST_F(RunScript, AScriptFromStandardInputThatChangesNothingLeavesNoNewFile) {
  const std::string file = Path("new.the");
  const TRun failed = Ravo({"run", file, "-"}, "add \"\"\n# only a comment\n");
  EXPECT_EQ(failed.Status, 1);
  EXPECT_EQ(failed.Err,
            "About to create new file\nravo: standard input:1: a term must not be empty\n");
  EXPECT_FALSE(fs::exists(file));

  // Without a script argument the run reads standard input, as it does with -.
  EXPECT_EQ(Ravo({"run", file}, "add CHAI\nshow CHAI\n").Status, 0);
  EXPECT_EQ(Ravo({"terms", file, "--all"}).Out, "CHAI\n");
  const TRun missing = Ravo({"run", file, Path("missing.txt")});
  EXPECT_EQ(missing.Status, 1);
  EXPECT_EQ(missing.Err, "ravo: " + Path("missing.txt") + ": cannot read the script\n");
  // A wrong command line gives 2, unlike the 1 of a run that fails.
  EXPECT_EQ(Ravo({"run"}).Status, 2);
}

TEST_F(RunScript, LaterLinesSeeCopiedSettingsAndALineMayGiveItsOwnWordLists) {
  const std::string other = Path("other.the");
  ASSERT_EQ(Ravo({"run", other}, "linktype 7 --mnemonic KW\nkeyword KW --suffix *\n").Status, 0);
  Script("stoplist.txt", "OF\n");  // the run's own list, found in the working folder
  Script("stop.txt", "TEA\n");
  const std::string file = Path("tea.the");
  const TRun run = Ravo({"run", file}, "settings --from " + other +
                                           "\n"
                                           "linktype KW\n"
                                           "add \"CUP OF TEA\" --stoplist stop.txt\n"
                                           "add \"POT OF TEA\"\n");
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(run.Out, "7\tKW\t0\t0\t0\t0\n");
  // The first word gets no entry. CUP OF TEA uses stop.txt, which drops TEA and leaves OF*; POT OF
  // TEA is back on stoplist.txt, which drops OF and leaves TEA*. Had the line's own list stayed in
  // force, TEA* would be missing.
  EXPECT_EQ(Ravo({"terms", file, "--all"}).Out, "CUP OF TEA\nOF*\nPOT OF TEA\nTEA*\n");
}

}  // namespace
}  // namespace ravo::testing
