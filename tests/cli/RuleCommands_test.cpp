// Tests of `ravo rules` and `ravo transform`, run as the real program on scratch thesaurus files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/RunProgram.h"
#include "support/TestFiles.h"

namespace ravo::testing {
namespace {

namespace fs = std::filesystem;

using Lines = std::vector<std::string>;

// Runs the ravo program on a scratch thesaurus to add, list, switch and delete rules, then applies
// them with transform and reads the resulting links back with show. Ok is for commands that must
// succeed and returns their output, while Ravo hands back the whole result for the cases meant to
// fail. Rules are addressed by their place in the list, so the order of the commands in a test
// decides which rule a number means.
class RuleCommands : public ScratchDir {
 protected:
  void SetUp() override {
    ScratchDir::SetUp();
    // Only the name is set here; the first command that stores something creates the file.
    file_ = Path("rules.the");
  }

  // Runs `ravo ARGS...` in the scratch folder with no terminal, as `asUser` when given.
  TRun Ravo(const Lines& args, const std::string& asUser = "") {
    return RunProgram(RAVO_BIN, args, dir_, "", asUser);
  }

  std::string Ok(const Lines& args) {
    const TRun run = Ravo(args);
    EXPECT_EQ(run.Status, 0) << args[0] << " " << (args.size() > 2 ? args[2] : "") << ": "
                             << run.Err;
    return run.Out;
  }

  std::string file_;
};

TEST_F(RuleCommands, RulesAreAddedListedSwitchedAndDeleted) {
  Ok({"linktype", file_, "1", "--mnemonic", "BT", "--reciprocal", "2"});
  EXPECT_EQ(Ok({"rules", file_}), "");
  Ok({"rules", file_, "add", "delete-link-3", "BT", "2", "3"});
  Ok({"rules", file_, "add", "virtual-node", "5", "6", "32767"});
  Ok({"rules", file_, "toggle", "2"});
  // A new rule starts switched on, and BT is listed as the number it stands for. 32767 is the
  // largest link type allowed and appears below as ff7f, low byte first. That record looks the
  // same for a rule that is on or off.
  EXPECT_EQ(Ok({"rules", file_}),
            "1\ton\tDelete link 3\t1\t2\t3\n2\toff\tMake virtual node\t5\t6\t32767\n");
  // Each rule as Kind and its three link types, then the end mark.
  EXPECT_EQ(Ok({"idb", "get", file_, "0007", "--key-hex"}),
            "0100010002000300020005000600ff7f0000\n");

  // Deleting rule 1 moves the second rule up, so the toggle that follows reaches the virtual node
  // rule and switches it on again.
  Ok({"rules", file_, "delete", "1"});
  Ok({"rules", file_, "toggle", "1"});
  EXPECT_EQ(Ok({"rules", file_}), "1\ton\tMake virtual node\t5\t6\t32767\n");
}

TEST_F(RuleCommands, BadInputIsRefusedAndLeavesTheFileAsItWas) {
  Ok({"rules", file_, "add", "virtual-node", "5", "6", "7"});
  const Bytes before = ReadFileBytes(file_);
  // Status 2 means that the command cannot be understood, status 1 that it can but its values do
  // not fit. "toggle 0" is no rule number at all and gives 2, while "delete 2" is a proper number
  // with no such rule behind it and gives 1.
  const struct {
    Lines Args;
    int Status;
    std::string Message;
  } kCases[] = {
      {{"add", "virtual-node", "0", "6", "7"},
       1,
       "a link type of a rule is a number from 1 to 32767: 0"},
      {{"add", "virtual-node", "5", "32768", "7"},
       1,
       "a link type of a rule is a number from 1 to 32767: 32768"},
      {{"add", "virtual-node", "5", "6", "-1"},
       1,
       "a link type of a rule is a number from 1 to 32767: -1"},
      {{"add", "delete-link-3", "1", "XX", "1"}, 1, "no linktype has the mnemonic \"XX\""},
      {{"delete", "2"}, 1, "no rule 2 (there are 1)"},
      {{"toggle", "0"}, 2, "N is the number of a rule, counted from 1: 0"},
      {{"add", "merge", "1", "1", "1"},
       2,
       "the transformation is delete-link-3 or virtual-node: merge"},
      {{"add", "virtual-node", "5", "6"},
       2,
       "usage: ravo rules FILE [add delete-link-3|virtual-node L1 L2 L3 | delete N | toggle N]"},
      {{"switch", "1"},
       2,
       "usage: ravo rules FILE [add delete-link-3|virtual-node L1 L2 L3 | delete N | toggle N]"},
  };
  // Message is compared as the complete standard error, so an extra line of output would fail the
  // case too.
  for (const auto& [args, status, message] : kCases) {
    Lines line = args;
    line.insert(line.begin(), {"rules", file_});
    const TRun run = Ravo(line);
    EXPECT_EQ(run.Status, status) << message;
    EXPECT_EQ(run.Err, "ravo: " + message + "\n");
    EXPECT_TRUE(ReadFileBytes(file_) == before) << "changed by: " << message;
  }

  // Adding a rule may create a file, but transform must not: a mistyped name would otherwise leave
  // an empty thesaurus.
  const TRun missing = Ravo({"transform", Path("missing.the")});
  EXPECT_EQ(missing.Status, 1);
  EXPECT_EQ(missing.Err, "ravo: " + Path("missing.the") + ": no such file\n");
  EXPECT_FALSE(fs::exists(Path("missing.the")));
}

TEST_F(RuleCommands, TransformAppliesTheSwitchedOnRulesInOrder) {
  Ok({"linktype", file_, "1", "--mnemonic", "BT", "--reciprocal", "2"});
  for (const char* linktype : {"5", "6", "7"})
    Ok({"linktype", file_, linktype, "--reciprocal", std::to_string(std::stoi(linktype) + 10)});
  // x leads to y, y to z, and x also straight to z. The delete rule with BT three times removes
  // that shortcut, together with its reciprocal under z.
  Ok({"link", file_, "BT", "x", "y"});
  Ok({"link", file_, "BT", "x", "z"});
  Ok({"link", file_, "BT", "y", "z"});
  // p and q point to the same pair, m and n, by type 7. The virtual node rule replaces these four
  // links by one node ":M:N": type 5 runs from p and q to it, type 6 from it to m and n, with 15
  // and 16 as the way back.
  for (const char* term : {"p", "q"})
    for (const char* target : {"m", "n"}) Ok({"link", file_, "7", term, target});
  Ok({"rules", file_, "add", "virtual-node", "5", "6", "7"});
  Ok({"rules", file_, "toggle", "1"});
  Ok({"rules", file_, "add", "delete-link-3", "BT", "BT", "BT"});

  Ok({"transform", file_});
  EXPECT_EQ(Ok({"show", file_, "x"}), "BT\tY\n");
  EXPECT_EQ(Ok({"show", file_, "z"}), "2\tY\n");
  EXPECT_EQ(Ok({"show", file_, "p"}), "7\tM\n7\tN\n");  // its rule is switched off

  // The rule was only skipped, not lost, so switching it on is enough for the next transform to
  // apply it.
  Ok({"rules", file_, "toggle", "1"});
  Ok({"transform", file_});
  EXPECT_EQ(Ok({"show", file_, "p"}), "5\t:M:N\n");
  EXPECT_EQ(Ok({"show", file_, "q"}), "5\t:M:N\n");
  EXPECT_EQ(Ok({"show", file_, ":m:n"}), "6\tM\n6\tN\n15\tP\n15\tQ\n");
  EXPECT_EQ(Ok({"show", file_, "m"}), "16\t:M:N\n");
}

TEST_F(RuleCommands, AReadOnlyFileIsListedButNotChanged) {
  Ok({"rules", file_, "add", "delete-link-3", "1", "1", "1"});
  fs::permissions(file_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // An open folder rules out its own permissions as the cause of the refusal, which must come from
  // the file being read-only.
  fs::permissions(dir_, fs::perms::all);
  // Root is not held back by permission bits, so the commands run as another user where that is
  // possible. The --help run first tries whether that user can start the program at all.
  const std::string nobody = AsNobody();
  if (!nobody.empty() && Ravo({"--help"}, nobody).Status != 0)
    GTEST_SKIP() << "cannot give up root";
  const Bytes before = ReadFileBytes(file_);

  // Listing needs only read access and must still work, while toggle and transform are refused
  // with the same message.
  EXPECT_EQ(Ravo({"rules", file_}, nobody).Out, "1\ton\tDelete link 3\t1\t1\t1\n");
  for (const Lines& args : {Lines{"rules", file_, "toggle", "1"}, Lines{"transform", file_}}) {
    const TRun run = Ravo(args, nobody);
    EXPECT_EQ(run.Status, 1) << args[0];
    EXPECT_EQ(run.Err, "ravo: " + file_ + ": the file is read-only\n");
  }
  EXPECT_TRUE(ReadFileBytes(file_) == before) << "the file changed";
}

}  // namespace
}  // namespace ravo::testing
