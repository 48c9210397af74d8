// Tests of `ravo print` run as a program: real PDFs read back with poppler's tools.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/DamagedFile.h"
#include "support/RunProgram.h"
#include "support/TestFiles.h"

namespace ravo::testing {
namespace {

using Lines = std::vector<std::string>;

// ANIMALS linked NT to CATS and DOGS (NT 5 and BT 4 each other's reciprocal) and RT to PETS,
// in "pets.the"; a stored format "ALL" follows all three at two levels.
class PrintCommandTest : public ScratchDir {
 protected:
  void SetUp() override {
    ScratchDir::SetUp();
    for (const Lines& line :
         {Lines{"add", "pets.the", "ANIMALS", "CATS", "DOGS", "PETS"},
          Lines{"linktype", "pets.the", "5", "--mnemonic", "NT", "--reciprocal", "4"},
          Lines{"linktype", "pets.the", "4", "--mnemonic", "BT", "--reciprocal", "5"},
          Lines{"linktype", "pets.the", "6", "--mnemonic", "RT", "--reciprocal", "6"},
          Lines{"link", "pets.the", "NT", "ANIMALS", "CATS"},
          Lines{"link", "pets.the", "NT", "ANIMALS", "DOGS"},
          Lines{"link", "pets.the", "RT", "ANIMALS", "PETS"},
          Lines{"format", "pets.the", "save", "ALL", "--levels", "2", "--followed", "4,5,6"}})
      ASSERT_EQ(Ravo(line).Status, 0) << line[0];
  }
  TRun Ravo(const Lines& args) { return RunProgram(RAVO_BIN, args, dir_); }
  // A poppler tool's output on `pdf`; skips the test when poppler-utils is not installed.
  std::string Poppler(const std::string& tool, const Lines& args) {
    const TRun run = RunProgram(tool, args, dir_);
    if (run.Status == 127) return "";
    EXPECT_EQ(run.Status, 0) << tool << " " << run.Err;
    return run.Out;
  }
  bool HavePoppler() { return RunProgram("pdftotext", {"-v"}, dir_).Status != 127; }
};

TEST_F(PrintCommandTest, PrintsTheDisplayIntoAPdfInArial) {
  const TRun run = Ravo({"print", "pets.the", "--pdf", "out.pdf", "--format", "ALL", "--to", "b"});
  ASSERT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(run.Out, "");
  EXPECT_EQ(run.Err, "");
  if (!HavePoppler()) GTEST_SKIP() << "pdftotext and pdffonts (poppler-utils) are not installed";
  const std::string text = Poppler("pdftotext", {"-layout", "out.pdf", "-"});
  // The header names the file and the format; the range ends at B, so only ANIMALS is printed.
  EXPECT_EQ(text.find("pets ALL "), 0U) << text;
  for (const char* expected : {"ANIMALS", "NT", "CATS", "BT", "DOGS", "RT", "PETS"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
  EXPECT_EQ(text.find("\nCATS"), std::string::npos) << text;  // no heading of its own
  const std::string fonts = Poppler("pdffonts", {"out.pdf"});
  for (const char* face : {"LiberationSans ", "LiberationSans-Bold ", "LiberationSans-Italic "})
    EXPECT_NE(fonts.find(face), std::string::npos) << face << "\n" << fonts;
  EXPECT_NE(Poppler("pdfinfo", {"out.pdf"}).find("(A4)"), std::string::npos);
}

TEST_F(PrintCommandTest, NameMarginsAndPaperAreTheOptions) {
  ASSERT_EQ(Ravo({"print", "pets.the", "--pdf", "letter.pdf", "--name", "My pets", "--paper",
                  "Letter", "--left", "0", "--top", "0", "--right", "0", "--bottom", "0"})
                .Status,
            0);
  // Margins that leave no room: a blank page, a warning, success.
  const TRun blank =
      Ravo({"print", "pets.the", "--pdf", "blank.pdf", "--left", "50", "--right", "50"});
  EXPECT_EQ(blank.Status, 0);
  EXPECT_EQ(blank.Err, "ravo: warning: the margins leave no room; the PDF has one blank page\n");
  if (!HavePoppler()) GTEST_SKIP() << "pdftotext and pdfinfo (poppler-utils) are not installed";
  EXPECT_EQ(Poppler("pdftotext", {"letter.pdf", "-"}).find("My pets "), 0U);
  EXPECT_NE(Poppler("pdfinfo", {"letter.pdf"}).find("(letter)"), std::string::npos);
  const std::string info = Poppler("pdfinfo", {"blank.pdf"});
  EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
  EXPECT_EQ(Poppler("pdftotext", {"blank.pdf", "-"}).find_first_not_of("\f\n "), std::string::npos);
}

TEST_F(PrintCommandTest, RefusalsWriteNothing) {
  std::ofstream(Path("old.pdf"), std::ios::binary) << "old";
  std::filesystem::create_directories(Path("folder.pdf"));
  struct Case {
    Lines args;
    int status;
    std::string err;  // its beginning
  };
  for (const Case& c : {
           Case{{"print", "missing.the", "--pdf", "old.pdf"}, 1, "ravo: "},
           Case{{"print", "pets.the"}, 2, "ravo: ravo print needs --pdf OUT"},
           Case{{"print", "pets.the", "--pdf", "old.pdf", "--left", "100"},
                2,
                "ravo: --left must be a number from 0 to 99"},
           Case{{"print", "pets.the", "--pdf", "old.pdf", "--paper", "A5"},
                2,
                "ravo: --paper is A4 or Letter"},
           Case{{"print", "pets.the", "--pdf", "old.pdf", "--format", "NONE"},
                1,
                "ravo: no report format NONE"},
           Case{{"print", "pets.the", "--pdf", "folder.pdf"}, 1, "ravo: folder.pdf: "},
           Case{{"print", "pets.the", "--pdf", "no/such/out.pdf"}, 1, "ravo: no/such/out.pdf: "},
       }) {
    const TRun run = Ravo(c.args);
    EXPECT_EQ(run.Status, c.status) << c.args.back() << run.Err;
    EXPECT_EQ(run.Err.substr(0, c.err.size()), c.err) << run.Err;
  }
  EXPECT_FALSE(std::filesystem::exists(Path("missing.the")));
  EXPECT_EQ(ReadFileBytes(Path("old.pdf")), FromString("old"));
  // Nothing but the files made here: no temporary file was left behind.
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir_))
    files += entry.path().filename().string().front() != '.' ? 1 : 0;
  EXPECT_EQ(files, 3);
}

TEST_F(PrintCommandTest, AReadErrorWritesNoPdf) {
  const std::string file = Path("keys.the");
  const Bytes bytes = WriteFileWithUnreadableSubtree(file, "");
  const TRun run = Ravo({"print", file, "--pdf", "out.pdf"});
  EXPECT_EQ(run.Status, 1);
  EXPECT_NE(run.Err.find("File read error: Possible corrupted data"), std::string::npos) << run.Err;
  EXPECT_FALSE(std::filesystem::exists(Path("out.pdf")));
  EXPECT_EQ(ReadFileBytes(file), bytes);
}

}  // namespace
}  // namespace ravo::testing
