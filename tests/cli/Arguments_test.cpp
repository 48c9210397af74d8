// Tests of how `ravo` takes its arguments and prints stored text: "--" ending the options, blank
// terms, and escapes that stand for exactly one text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/RunProgram.h"
#include "support/TestFiles.h"

namespace ravo::testing {
namespace {

using Lines = std::vector<std::string>;

class Arguments : public ScratchDir {
 protected:
  void SetUp() override {
    ScratchDir::SetUp();
    file_ = Path("wars.the");
    for (const Lines& args :
         {Lines{"linktype", file_, "1", "--mnemonic", "SN"},
          Lines{"linktype", file_, "2", "--mnemonic", "BT", "--reciprocal", "3"},
          Lines{"add", file_, "WARS"}})
      ASSERT_EQ(Ravo(args).Status, 0) << Ravo(args).Err;
  }

  TRun Ravo(const Lines& args) { return RunProgram(RAVO_BIN, args, dir_); }

  std::string file_;
};

TEST_F(Arguments, ATableOfArgumentsGivesTheirStatusMessageAndStoredText) {
  const struct {
    Lines Args;  // after the command's name, FILE is put first
    int Status;
    std::string Err;
    std::string Shown;  // a line of `show WARS` afterwards, when the command worked
  } kCases[] = {
      {{"link", "--", "SN", "WARS", "--PRISONERS used with names of wars"},
       0,
       "",
       "SN\t--PRISONERS used with names of wars\n"},
      {{"link", "SN", "WARS", "--", "--"}, 0, "", "SN\t--\n"},
      {{"link", "SN", "WARS", "--PRISONERS used with names of wars"},
       2,
       "ravo: unknown option --PRISONERS used with names of wars\n",
       ""},
      // Typed backslashes are printed doubled, so that "\x09" is not read as a tab.
      {{"link", "SN", "WARS", "C:\\x09 and\ta tab"}, 0, "", "SN\tC:\\\\x09 and\\x09a tab\n"},
      {{"link", "SN", "WARS", "Café, naïve, Œuvre, €"}, 0, "", "SN\tCafé, naïve, Œuvre, €\n"},
      {{"add", "   "}, 1, "ravo: a term must not be empty\n", ""},
      {{"add", ""}, 1, "ravo: a term must not be empty\n", ""},
      {{"link", "BT", "  ", "WARS"}, 1, "ravo: A empty term or note cannot be used\n", ""},
      {{"link", "BT", "WARS", " "}, 1, "ravo: A empty term or note cannot be used\n", ""},
      {{"link", "SN", "WARS", "  "}, 1, "ravo: A empty term or note cannot be used\n", ""},
  };
  for (const auto& [args, status, err, shown] : kCases) {
    Lines line = args;
    line.insert(line.begin() + 1, file_);
    const TRun run = Ravo(line);
    EXPECT_EQ(run.Status, status) << line.back();
    EXPECT_EQ(run.Err, err) << line.back();
    if (status == 0) {
      EXPECT_NE(Ravo({"show", file_, "WARS"}).Out.find(shown), std::string::npos) << shown;
    }
  }
  // "--" lets a term begin with "--" too; the idb commands print a backslash doubled as well.
  EXPECT_EQ(Ravo({"add", file_, "--", "--DASHES"}).Status, 0);
  EXPECT_EQ(Ravo({"terms", file_, "--all"}).Out, "--DASHES\nWARS\n");
  EXPECT_EQ(Ravo({"idb", "add", Path("keys.db"), "--", "A\\x41"}).Status, 0);
  EXPECT_EQ(Ravo({"idb", "keys", Path("keys.db")}).Out, "A\\\\x41\n");
}

}  // namespace
}  // namespace ravo::testing
