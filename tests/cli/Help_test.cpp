// Tests of `ravo help`: one command's usage and help, and the generated command reference.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "support/RunProgram.h"
#include "support/TestFiles.h"

namespace ravo::testing {
namespace {

// Checks the help that the real program prints, by running it in a scratch folder. One test asks
// for the help of single commands and of words that name none. The other compares the committed
// command reference with freshly generated text, so a change to a command's help needs the
// reference made again.
class Help : public ScratchDir {
 protected:
  TRun Ravo(const std::vector<std::string>& args) { return RunProgram(RAVO_BIN, args, dir_); }
};

TEST_F(Help, OneCommandShowsItsUsageAndHelp) {
  const TRun link = Ravo({"help", "link"});
  EXPECT_EQ(link.Status, 0);
  EXPECT_TRUE(link.Out.starts_with("Usage: ravo link FILE LINKTYPE FROM TO\n\nlinks FROM to TO"))
      << link.Out;
  EXPECT_NE(link.Out.find("ravo run"), std::string::npos) << "link runs in scripts";
  const TRun get = Ravo({"help", "idb", "get"});
  EXPECT_TRUE(get.Out.starts_with("Usage: ravo idb get FILE KEY [--key-hex]\n")) << get.Out;
  EXPECT_EQ(get.Out.find("ravo run"), std::string::npos) << "idb get runs in no script";
  // The refusal quotes the word right after help: "idb" alone is refused as 'idb', and "link x" as
  // 'link', although link by itself is a command.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"help", "frobnicate"}, {"help", "idb"}, {"help", "link", "x"}}) {
    const TRun unknown = Ravo(args);
    EXPECT_EQ(unknown.Status, 2) << args.back();
    EXPECT_EQ(unknown.Err, "ravo: no command '" + args[1] + "'; see ravo --help\n");
  }
  EXPECT_NE(Ravo({"--help"}).Out.find("A word -- ends the options"), std::string::npos);
}

TEST_F(Help, TheCommittedCommandReferenceIsTheGeneratedOne) {
  // Opened in binary so that the comparison below is byte for byte, line ends included.
  std::ifstream in(RAVO_COMMAND_REFERENCE, std::ios::binary);
  const std::string committed((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
  const TRun generated = Ravo({"help", "--markdown"});
  ASSERT_EQ(generated.Status, 0);
  EXPECT_EQ(committed, generated.Out)
      << "docs/ravo-commands.md is stale: make it with ravo help --markdown >docs/ravo-commands.md";
}

}  // namespace
}  // namespace ravo::testing
