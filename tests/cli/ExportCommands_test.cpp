// Tests of `ravo export html`, `ravo export js` and `ravo export xml`, run as the real program.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/RunProgram.h"
#include "support/SizeLimit.h"
#include "support/TestFiles.h"

namespace ravo::testing {
namespace {

namespace fs = std::filesystem;

using Args = std::vector<std::string>;

// The DTD is found from this source file's own path, so the tests need the source tree when they
// run. That path should be absolute, because xmllint is started in dir_ and would look for a
// relative one there.
const fs::path kDtd = fs::path(__FILE__).parent_path() / "../../share/vocload.dtd";

// NT (5) and BT (4) reciprocal; ANIMALS NT CATS, CATS has a note (9); the stored format NT.
class ExportCommands : public ScratchDir {
 protected:
  // The ampersand in the file name makes the XML export escape its default titles. The linktypes
  // come before the links that use their mnemonics, and the bytes are recorded last, when the
  // thesaurus is complete.
  void SetUp() override {
    ScratchDir::SetUp();
    file_ = Path("R&D.the");
    for (const Args& line :
         std::vector<Args>{{"linktype", file_, "4", "--mnemonic", "BT", "--reciprocal", "5"},
                           {"linktype", file_, "5", "--mnemonic", "NT"},
                           {"linktype", file_, "9", "--mnemonic", "SN"},
                           {"add", file_, "animals", "cats"},
                           {"link", file_, "NT", "animals", "cats"},
                           {"link", file_, "SN", "cats", "Purrs"},
                           {"format", file_, "save", "NT", "--followed", "NT"}})
      Ok(line);
    before_ = ReadFileBytes(file_);
  }
  // Runs after every test, so refused and failed exports are covered as well as successful ones.
  // The comparison comes before the base class's TearDown, while the file is still there.
  void TearDown() override {
    EXPECT_EQ(ReadFileBytes(file_), before_) << "no export writes to the thesaurus";
    ScratchDir::TearDown();
  }
  TRun Ravo(const Args& args) { return RunProgram(RAVO_BIN, args, dir_); }
  // EXPECT is used because a gtest ASSERT cannot return from a function that has a value. After a
  // failure the test goes on with whatever output there was.
  std::string Ok(const Args& args) {
    const TRun run = Ravo(args);
    EXPECT_EQ(run.Status, 0) << args[0] << ": " << run.Err;
    return run.Out;
  }
  // A file that is missing reads as an empty string, so a check that some text is absent proves
  // something only beside a check that other text is present.
  std::string Text(const std::string& name) const {
    std::ifstream in(dir_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  std::string file_;
  Bytes before_;
};

TEST_F(ExportCommands, HtmlWritesThePagesInTheFolderAndPrintsTheFirst) {
  fs::create_directory(dir_ / "web");
  // Splitting by one letter puts it between the name and the extension: t.htm gives tA.htm and
  // tC.htm. Only t.htm, the page to open first, is printed. The pages go into web, but list.txt
  // lands in the working folder.
  EXPECT_EQ(Ok({"export", "html", file_, "web", "--split", "1", "--pathname", "t.htm", "--format",
                "NT", "--create-target-list", "list.txt"}),
            Path("web/t.htm") + "\n");
  // The link from ANIMALS to CATS crosses from one page to another, so it must carry the page name
  // and not just the anchor.
  EXPECT_NE(Text("web/tA.htm").find("<li><a href=\"tC.htm#CATS\">CATS</a>\r\n"), std::string::npos);
  EXPECT_EQ(Text("list.txt"), "\"tA.htm#ANIMALS\",\"ANIMALS\"\r\n\"tC.htm#CATS\",\"CATS\"\r\n");

  // The other export links to this one's entries; --html-subst shows the note instead.
  EXPECT_EQ(Ok({"export", "html", file_, ".", "--followed", "NT", "--html-subst", "SN",
                "--use-target-list", "list.txt", "--from", "c"}),
            Path("out.htm") + "\n");
  // The note replaces the visible text only: the anchor is still named CATS, so links to it keep
  // working. The second link leads to the entry in the other export, at the address taken from
  // list.txt.
  EXPECT_NE(
      Text("out.htm").find("<h2><a name=\"CATS\">Purrs</a>\r\n<a href=\"tC.htm#CATS\">==&gt;"),
      std::string::npos);
  EXPECT_EQ(Text("out.htm").find("ANIMALS"), std::string::npos) << "--from C leaves it out";
}

TEST_F(ExportCommands, RefusesWhatCannotBeDone) {
  fs::create_directory(dir_ / "web");
  const struct {
    Args Line;
    int Status;
    // Left empty where only the status is compared, as for the thesaurus that does not exist.
    std::string Err;
  } kCases[] = {
      {{"export", "html", file_, "nowhere"}, 1, "ravo: nowhere is not a folder\n"},
      {{"export", "html", file_, "web", "--split", "8"},
       2,
       "ravo: --split must be a number from 0 to 7\n"},
      {{"export", "html", file_, "web", "--pathname", "no/x.htm"},
       1,
       "error: Could not create file " + Path("web/no/x.htm") + "\n"},
      {{"export", "html", file_, "web", "--format", "GONE"}, 1, "ravo: no report format GONE\n"},
      {{"export", "js", file_, "no/x.js"}, 1, "error: Could not create output file.\n"},
      {{"export", "js", file_, file_}, 1, "ravo: " + file_ + ": OUT would be FILE itself\n"},
      {{"export", "xml", file_, "x.xml", "--rules", "missing.txt"},
       1,
       "ravo: cannot read the rules file missing.txt\n"},
      {{"export", "xml", file_, "no/x.xml"}, 1, "error: Could not create file no/x.xml\n"},
      {{"export", "xml", Path("none.the"), "x.xml"}, 1, ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.Line[1] + " " + c.Line.back());
    const TRun run = Ravo(c.Line);
    EXPECT_EQ(run.Status, c.Status);
    if (!c.Err.empty()) {
      EXPECT_EQ(run.Err, c.Err);
    }
  }
  // Several refused cases had web as their folder, so options and the format must be checked
  // before any page is written.
  EXPECT_TRUE(fs::is_empty(dir_ / "web"));
  EXPECT_FALSE(fs::exists(dir_ / "x.xml"));
}

// A disk that fills up: the error, status 1, the old output as it was and no temporary file.
TEST_F(ExportCommands, AFailedWriteLeavesTheOldOutputAsItWas) {
  fs::create_directory(dir_ / "web");
  // Lists a folder by name for a comparison before and after. It is sorted because
  // directory_iterator promises no order, and names starting with .limited- are not counted.
  const auto files = [this](const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_ / folder))
      if (entry.path().filename().string().rfind(".limited-", 0) != 0)
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  };
  const struct {
    Args Line;
    std::string Out;
    std::string Err;  // the first bytes of it, which the limit lets through
  } kCases[] = {
      {{"export", "js", file_, "out.js"}, "out.js", "ravo: out.js: File too large\n"},
      {{"export", "xml", file_, "out.xml"}, "out.xml", "ravo: out.xml: File too large\n"},
      {{"export", "html", file_, "web"}, "web/out.htm", "ravo: " + Path("web/out")},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.Line[1]);
    WriteFileBytes(Path(c.Out), FromString("old"));
    // For out.js the parent path is empty, and dir_ joined with an empty path is still dir_, so
    // the same lambda serves both folders.
    const std::string folder = fs::path(c.Out).parent_path().string();
    const std::vector<std::string> before = files(folder);
    // The limit of 100 bytes is passed in the middle of the output: in the JavaScript export the
    // mnemonics array takes 82 bytes and the opening of the terms array 22 more. The failure
    // therefore comes after writing has begun, not on opening.
    const TRun run = RunProgramWithFileSizeLimit(RAVO_BIN, c.Line, dir_, 100);
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Err.substr(0, c.Err.size()), c.Err);
    // The old contents survive only if the new output is finished elsewhere before it takes the
    // place of the old file.
    EXPECT_EQ(ReadFileBytes(Path(c.Out)), FromString("old"));
    EXPECT_EQ(files(folder), before) << "no temporary file is left";
  }
}

TEST_F(ExportCommands, JsWritesTheArrays) {
  Ok({"export", "js", file_, "out.js"});
  // A mnemonic's position is its linktype number, so unused numbers hold empty strings. In links,
  // "$5#1" means linktype 5 to term 1, CATS, and "$4#0$9#Purrs" means linktype 4 to term 0,
  // ANIMALS, followed by linktype 9 with its text.
  EXPECT_EQ(Text("out.js"),
            "var mnemonics = new Array(\"\",\r\n\"\",\r\n\"\",\r\n\"\",\r\n\"BT\",\r\n\"NT\",\r\n"
            "\"\",\r\n\"\",\r\n\"\",\r\n\"SN\")\r\nvar terms = new Array(\"ANIMALS\",\r\n"
            "\"CATS\")\r\nvar links = new Array(\"$5#1\",\r\n\"$4#0$9#Purrs\")\r\n");
}

TEST_F(ExportCommands, XmlTakesItsHeaderAndRulesFromTheLine) {
  Ok({"export", "xml", file_, "default.xml"});
  EXPECT_NE(Text("default.xml")
                .find("<workNum>R&amp;D</workNum>\r\n<UIDprefix></UIDprefix>\r\n"
                      "<displayTitle>R&amp;D</displayTitle>"),
            std::string::npos);
  // Each rule pairs a linktype number with what becomes of it. Excluding 4 drops CATS, the term
  // that holds such a link.
  std::ofstream(dir_ / "rules.txt") << "9:definition\r\n4:exclude\r\n";
  Ok({"export", "xml", file_, "out.xml", "--rules", "rules.txt", "--work-num", "W",
      "--display-title", "T", "--dtd-url", kDtd.string()});
  EXPECT_NE(Text("out.xml").find("<workNum>W</workNum>"), std::string::npos);
  // The closing SrcVocab tag directly after ANIMALS proves two things at once: CATS has no entry,
  // and ANIMALS has lost its NT link to the term left out.
  EXPECT_NE(Text("out.xml").find("<SVTerm UID=\"_ANIMALS\">\r\n<label>ANIMALS</label>\r\n"
                                 "</SVTerm>\r\n</SrcVocab>"),
            std::string::npos)
      << "CATS has a link of the excluded linktype 4";
}

// A real thesaurus converted from its delimited text, exported, and valid by the shipped DTD.
TEST_F(ExportCommands, XmlOfARealThesaurusIsValid) {
  const fs::path data = SharedData();
  if (data.empty()) GTEST_SKIP() << "no shared data";
  const std::string xmllint = "/usr/bin/xmllint";
  if (!fs::exists(xmllint)) GTEST_SKIP() << "xmllint (libxml2-utils) is not installed";
  fs::copy_file(data / "thesauri" / "stw-small.txt", dir_ / "stw-small.txt");
  Ok({"convert", "delimited", "stw-small.txt", "--yes"});
  Ok({"export", "xml", "stw-small.the", "stw.xml"});
  // --dtdvalid checks against the DTD in the source tree, and --nonet keeps xmllint from fetching
  // anything, so the result does not depend on a network.
  const TRun run =
      RunProgram(xmllint, {"--noout", "--nonet", "--dtdvalid", kDtd.string(), "stw.xml"}, dir_);
  EXPECT_EQ(run.Status, 0) << run.Err;
  // A nearly empty vocabulary could be valid too, so the size shows that the terms were really
  // exported.
  EXPECT_GT(Text("stw.xml").size(), 10000u);
}

}  // namespace
}  // namespace ravo::testing
