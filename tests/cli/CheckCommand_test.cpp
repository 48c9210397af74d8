// `ravo check` on a thesaurus damaged by raw writes: the report, its JSON form, --fix, refusals.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/RunProgram.h"
#include "support/SizeLimit.h"
#include "support/TestFiles.h"

namespace ravo::testing {
namespace {

// Each test starts with exactly two faults, one of each mendable kind: a link to a deleted term
// and a link without its reciprocal. The thesaurus is first built properly by a script on standard
// input and then damaged through idb, which edits stored records without touching the other side
// of a link.
class CheckCommand : public ScratchDir {
 protected:
  void SetUp() override {
    ScratchDir::SetUp();
    file_ = Path("pets.the");
    const std::string script =
        "linktype 1 --mnemonic BT --reciprocal 2\n"
        "linktype 2 --mnemonic NT\n"
        "link BT DOGS ANIMALS\n";
    // ANIMALS gets its NT DOGS here as the reciprocal of BT, and that link is what dangles once
    // DOGS is erased.
    ASSERT_EQ(Ravo({"run", file_, "-"}, script).Status, 0);
    // CATS gets BT ANIMALS with no NT back, and DOGS is erased under ANIMALS' NT DOGS.
    ASSERT_EQ(
        Ravo({"idb", "add", file_, "CATS", "--data-hex", "010007414E494D414C53000000"}).Status, 0);
    ASSERT_EQ(Ravo({"idb", "erase", file_, "DOGS"}).Status, 0);
  }

  TRun Ravo(const std::vector<std::string>& args, const std::string& input = "") {
    return RunProgram(RAVO_BIN, args, dir_, input);
  }

  std::string file_;
};

TEST_F(CheckCommand, ReportsMendsAndIsCleanAfterwards) {
  const TRun report = Ravo({"check", file_});
  // Status 1 means that something was found, so a script can tell a damaged thesaurus from a sound
  // one without reading the output.
  EXPECT_EQ(report.Status, 1);
  EXPECT_EQ(report.Out,
            "dangling-reference\tANIMALS has NT DOGS, a term that is deleted\n"
            "missing-reciprocal\tCATS has BT ANIMALS, but ANIMALS holds no NT back\n");

  const TRun json = Ravo({"check", file_, "--json"});
  EXPECT_EQ(json.Status, 1);
  // Looks for a fragment rather than the whole output, which leaves the fields after "fixable"
  // free to change.
  EXPECT_NE(json.Out.find("{\"kind\": \"missing-reciprocal\", \"term\": \"CATS\", \"target\": "
                          "\"ANIMALS\", \"linktype\": 1, \"terms\": [], \"fixable\": true"),
            std::string::npos)
      << json.Out;
  // The syntax check of the JSON runs only where python3 can be started; elsewhere the fragment
  // above is the only check. The path goes through a shell, hence ShellQuoted.
  if (std::system("python3 -c '' 2>/dev/null") == 0) {
    std::ofstream(Path("report.json"), std::ios::binary) << json.Out;
    EXPECT_EQ(
        std::system(
            ("python3 -m json.tool " + ShellQuoted(Path("report.json")) + " >/dev/null").c_str()),
        0);
  }

  const TRun fix = Ravo({"check", file_, "--fix"});
  // A run that mends everything still returns 1, because the status tells what was found. Only the
  // next check returns 0.
  EXPECT_EQ(fix.Status, 1);
  EXPECT_NE(fix.Out.find("fixed\tANIMALS has NT DOGS, a term that is deleted: removed the link\n"),
            std::string::npos)
      << fix.Out;
  EXPECT_NE(fix.Out.find("fixed\tCATS has BT ANIMALS, but ANIMALS holds no NT back: added the "
                         "reciprocal\n"),
            std::string::npos)
      << fix.Out;
  const TRun after = Ravo({"check", file_});
  EXPECT_EQ(after.Status, 0) << after.Out;
  EXPECT_EQ(after.Out, "");
  EXPECT_EQ(Ravo({"verify", file_}).Status, 0);
}

TEST_F(CheckCommand, Refusals) {
  const TRun missing = Ravo({"check", Path("none.the")});
  // A missing file is a failure of the command (1), and checking must not create it; a missing or
  // unknown argument is a usage error (2).
  EXPECT_EQ(missing.Status, 1);
  EXPECT_FALSE(std::filesystem::exists(Path("none.the")));
  EXPECT_EQ(Ravo({"check"}).Status, 2);
  EXPECT_EQ(Ravo({"check", file_, "--mend"}).Status, 2);

  // Without write permission --fix must refuse before it prints any finding, so no line can claim
  // a repair that was not saved.
  std::filesystem::permissions(file_, std::filesystem::perms::owner_read);
  const TRun readOnly = Ravo({"check", file_, "--fix"});
  EXPECT_EQ(readOnly.Status, 1);
  EXPECT_EQ(readOnly.Out, "");
  EXPECT_EQ(Ravo({"check", file_}).Status, 1);  // reading it still reports
  std::filesystem::permissions(file_, std::filesystem::perms::owner_all);
}

// Mending that needs more room than the disk gives fails as a whole: the file keeps its bytes.
TEST_F(CheckCommand, AFixThatRunsOutOfRoomLeavesTheFileAsItWas) {
  std::vector<std::string> add = {"add", file_};
  // The record is built as hex: the linktype, then a length byte and the text for each target,
  // then the closing zeros. "TARGET NUMBER 0" with its 150 X is 165 bytes long, so its length is
  // written A5, followed by 54 for T.
  std::string hub = "0100";  // HUB has BT to every target, and none of them NT back
  for (int i = 0; i < 60; ++i) {
    // At 165 or 166 bytes the names stay under the 241-byte limit for a term and fit the single
    // length byte. They are all upper case, so the keys that add stores match the bytes in HUB's
    // record.
    const std::string target = "TARGET NUMBER " + std::to_string(i) + std::string(150, 'X');
    add.push_back(target);
    static const char kHex[] = "0123456789ABCDEF";
    hub += kHex[target.size() >> 4];
    hub += kHex[target.size() & 15];
    for (const unsigned char c : target) {
      hub += kHex[c >> 4];
      hub += kHex[c & 15];
    }
  }
  hub += "000000";
  ASSERT_EQ(Ravo(add).Status, 0);
  ASSERT_EQ(Ravo({"idb", "add", file_, "HUB", "--data-hex", hub}).Status, 0);
  const Bytes before = ReadFileBytes(file_);
  // The limit equals the present size, so the file cannot grow at all, while mending would have to
  // add an NT HUB link to 60 terms.
  const TRun run = RunProgramWithFileSizeLimit(RAVO_BIN, {"check", file_, "--fix"}, dir_,
                                               static_cast<int64_t>(before.size()));
  EXPECT_EQ(run.Status, 1) << run.Err;
  EXPECT_NE(run.Err.find(file_), std::string::npos) << run.Err;
  EXPECT_NE(run.Err.find(std::strerror(EFBIG)), std::string::npos) << run.Err;
  EXPECT_TRUE(ReadFileBytes(file_) == before) << "the file changed";
  EXPECT_EQ(Ravo({"verify", file_}).Status, 0);
}

// A real thesaurus converted with the usual linktypes holds nothing to mend; with one of its terms
// erased under its referrers, --fix removes exactly their links to it and every other term stays.
TEST_F(CheckCommand, ARealThesaurusIsMendedOfAnErasedTerm) {
  const std::filesystem::path data = SharedData();
  if (data.empty()) GTEST_SKIP() << "no ../shared/data";
  std::filesystem::copy_file(data / "thesauri" / "unesco-full.txt", Path("unesco.txt"));
  // The reciprocal pairs matter here: without them the conversion would make no links back, and
  // there would be nothing to compare against. RT is its own reciprocal.
  const std::string settings =
      "linktype 1 --mnemonic SN\nlinktype 2 --mnemonic USE --reciprocal 3\n"
      "linktype 3 --mnemonic UF\nlinktype 4 --mnemonic BT --reciprocal 5\n"
      "linktype 5 --mnemonic NT\nlinktype 6 --mnemonic RT --reciprocal 6\n"
      "linktype 7 --mnemonic CN\n";
  ASSERT_EQ(Ravo({"run", Path("usual.the"), "-"}, settings).Status, 0);
  ASSERT_EQ(
      Ravo({"convert", "delimited", Path("unesco.txt"), "--settings", Path("usual.the")}).Status,
      0);
  const std::string file = Path("unesco.the");
  const auto fixable = [&] {
    // Counts the lines that begin with one of three kinds; rfind with position 0 is a starts-with
    // test. Other kinds of finding may occur in real data and are left out of the count.
    int count = 0;
    std::istringstream lines(Ravo({"check", file}).Out);
    for (std::string line; std::getline(lines, line);)
      count += line.rfind("missing-reciprocal", 0) == 0 || line.rfind("dangling", 0) == 0 ||
               line.rfind("keyword-entry", 0) == 0;
    return count;
  };
  // The leading newline puts a newline on both sides of every term, the first one too, so a search
  // for "\nABILITY\n" matches a whole line and not part of a longer term.
  const auto terms = [&] { return "\n" + Ravo({"terms", file, "--all"}).Out; };
  EXPECT_EQ(fixable(), 0);
  const std::string before = terms();
  const std::string ability = Ravo({"show", file, "ABILITY"}).Out;
  // An ABILITY without links would have no referrers, and erasing it would leave nothing to mend.
  ASSERT_FALSE(ability.empty());
  ASSERT_EQ(Ravo({"idb", "erase", file, "ABILITY"}).Status, 0);
  EXPECT_GT(fixable(), 0);
  EXPECT_EQ(Ravo({"check", file, "--fix"}).Status, 1);
  EXPECT_EQ(fixable(), 0);
  std::string expected = before;
  // Eight characters are one newline and the seven of ABILITY; the newline after it stays to
  // separate its neighbours. If the term were absent, erase would throw and fail the test.
  expected.erase(expected.find("\nABILITY\n"), 8);
  EXPECT_EQ(terms(), expected);
  EXPECT_EQ(Ravo({"verify", file}).Status, 0);
}

}  // namespace
}  // namespace ravo::testing
