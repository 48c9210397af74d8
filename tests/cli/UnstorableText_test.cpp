// Tests that `ravo` refuses a term, note, mnemonic or name holding a character a thesaurus cannot
// store, on standard error with exit status 1 and nothing written, and takes what it can store.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/RunProgram.h"
#include "support/TestFiles.h"

namespace ravo::testing {
namespace {

namespace fs = std::filesystem;

class UnstorableText : public ScratchDir {
 protected:
  void SetUp() override {
    ScratchDir::SetUp();
    file_ = Path("towns.the");
  }

  TRun Ravo(const std::vector<std::string>& args) { return RunProgram(RAVO_BIN, args, dir_); }

  void Ok(const std::vector<std::string>& args) {
    const TRun run = Ravo(args);
    EXPECT_EQ(run.Status, 0) << args[0] << ": " << run.Err;
  }

  // Every file of the folder but the run's own captures, with its bytes.
  std::map<std::string, Bytes> Files() const {
    std::map<std::string, Bytes> files;
    for (const auto& entry : fs::directory_iterator(dir_))
      if (!entry.path().filename().string().starts_with(".run-"))
        files[entry.path().filename().string()] = ReadFileBytes(entry.path());
    return files;
  }

  std::string file_;
};

std::string Refusal(const std::string& shown, const std::string& number) {
  return "ravo: The text holds a character that a thesaurus cannot store: " + shown + " (U+" +
         number + ")\n";
}

TEST_F(UnstorableText, IsRefusedWithNothingWritten) {
  Ok({"linktype", file_, "1", "--mnemonic", "BT", "--reciprocal", "2"});
  Ok({"linktype", file_, "9", "--mnemonic", "Note"});
  Ok({"add", file_, "SPARTA"});
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"add", file_, "ΑΘΗΝΑ"}, Refusal("Α", "0391")},
      // the first term would have been added: the whole command is undone
      {{"add", file_, "CORINTH", "ΣΠΑΡΤΗ"}, Refusal("Σ", "03A3")},
      {{"add", file_, "TEA 中文"}, Refusal("中", "4E2D")},
      {{"add", file_, "TEA😀"}, Refusal("😀", "1F600")},
      {{"link", file_, "Note", "SPARTA", "Λακεδαίμων"}, Refusal("Λ", "039B")},
      {{"link", file_, "BT", "ΑΘΗΝΑ", "SPARTA"}, Refusal("Α", "0391")},
      {{"linktype", file_, "1", "--mnemonic", "ΒΤ"}, Refusal("Β", "0392")},  // Greek, not B T
      {{"format", file_, "save", "Κατάλογος"}, Refusal("Κ", "039A")},
      {{"keyword", file_, "1", "--suffix", "★"}, Refusal("★", "2605")},
      // a C1 control the code page has no byte for, shown as the replacement character
      {{"add", file_, "A\u0080"}, Refusal("\uFFFD", "0080")},
      // looking up such a text must not find the term it would once have become
      {{"delete", file_, "ΑΘΗΝΑ"}, Refusal("Α", "0391")},
  };
  for (const auto& c : cases) {
    const std::map<std::string, Bytes> before = Files();
    const TRun run = Ravo(c.args);
    EXPECT_EQ(run.Status, 1) << c.args[0] << " " << c.args.back();
    EXPECT_EQ(run.Err, c.err);
    EXPECT_EQ(run.Out, "");
    EXPECT_TRUE(Files() == before) << c.args[0] << " " << c.args.back() << " wrote";
  }
}

TEST_F(UnstorableText, ANewFileIsNotLeftBehind) {
  const TRun run = Ravo({"add", file_, "ΑΘΗΝΑ"});
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(run.Err, Refusal("Α", "0391"));
  EXPECT_TRUE(Files().empty());
}

TEST_F(UnstorableText, TheCodePagesOwnCharactersAreTaken) {
  Ok({"linktype", file_, "9", "--mnemonic", "Note"});
  Ok({"add", file_, "CAFÉ", "Œuvre", "?"});  // headings fold to ASCII as ever
  Ok({"link", file_, "Note", "CAFE", "Œuvre – “naïve” ™ ½ €"});
  EXPECT_EQ(Ravo({"show", file_, "CAFE"}).Out, "Note\tŒuvre – “naïve” ™ ½ €\n");
  EXPECT_EQ(Ravo({"terms", file_, "--all"}).Out, "?\nCAFE\nEUVRE\n");
}

}  // namespace
}  // namespace ravo::testing
