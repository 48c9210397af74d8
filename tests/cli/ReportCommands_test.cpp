// Tests of `ravo display` and `ravo summary`, run as the real program on a small thesaurus.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/RecordingPrompter.h"
#include "storage/IndexedFile.h"
#include "support/RunProgram.h"
#include "support/SizeLimit.h"
#include "support/TestFiles.h"

namespace ravo::testing {
namespace {

namespace fs = std::filesystem;

using Args = std::vector<std::string>;

// Builds one small thesaurus through the program's own commands, then compares what display and
// summary print, or write to a file, with exact text. Runs start in the scratch folder, so a
// relative output name lands there and Files can show whether a run left anything behind. SetUp
// keeps the thesaurus bytes once it is built, and TearDown compares them after each test, so a
// report that altered its source would fail whichever test ran it. The last tests cover refused
// input, a write that breaks off and a damaged index.
constexpr const char* kRtfHeader =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}\r\n"
    "\\viewkind4\\uc1\\f0\\fs16 \\pard\\tx0\\tx300\\tx600\\tx900\\tx1200\\tx1500\\tx1800\\tx2100"
    "\\tx2400\\tx2700\\tx3000 ";

// BT (4) and NT (5) reciprocal, RT (6) its own, Note (9) none; ANIMALS NT CATS and DOGS, RT PETS;
// CATS has a note; ZYGOTE and 3D have no links. The stored format ALL follows all four.
class ReportCommands : public ScratchDir {
 protected:
  void SetUp() override {
    ScratchDir::SetUp();
    file_ = Path("animals.the");
    // Reciprocal types need the option on one side only: type 5 gets its partner from the line for
    // 4. Terms are typed in lower case and stored in upper case. "Purrs" keeps its case and does
    // not become a term, as its link type has no reciprocal; that is why the summary counts 6
    // terms and not 7.
    for (const Args& line :
         std::vector<Args>{{"linktype", file_, "4", "--mnemonic", "BT", "--reciprocal", "5"},
                           {"linktype", file_, "5", "--mnemonic", "NT"},
                           {"linktype", file_, "6", "--mnemonic", "RT", "--reciprocal", "6"},
                           {"linktype", file_, "9", "--mnemonic", "Note"},
                           {"add", file_, "animals", "cats", "dogs", "pets", "zygote", "3d"},
                           {"link", file_, "NT", "animals", "cats"},
                           {"link", file_, "NT", "animals", "dogs"},
                           {"link", file_, "RT", "animals", "pets"},
                           {"link", file_, "Note", "cats", "Purrs"},
                           {"format", file_, "save", "ALL", "--followed", "BT,NT,RT,Note"}})
      Ok(line);
    // Has to come after the last setup command, since those do write to the file.
    before_ = ReadFileBytes(file_);
  }
  void TearDown() override {
    // Nothing here writes to the thesaurus.
    EXPECT_EQ(ReadFileBytes(file_), before_);
    ScratchDir::TearDown();
  }

  TRun Ravo(const Args& args) { return RunProgram(RAVO_BIN, args, dir_); }
  std::string Ok(const Args& args) {
    const TRun run = Ravo(args);
    EXPECT_EQ(run.Status, 0) << args[0] << ": " << run.Err;
    return run.Out;
  }
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_))
      names.push_back(entry.path().filename().string());
    // Directory iteration has no fixed order, so two listings can be compared only once sorted.
    std::sort(names.begin(), names.end());
    return names;
  }

  std::string file_;
  Bytes before_;
};

TEST_F(ReportCommands, DisplayWritesTheRangeInTheFormatAsTextOrRtf) {
  // An end of the range takes in the terms that begin with it: "d" reaches DOGS, and the default Z
  // reaches ZYGOTE, while 3D sorts before A and is left out. Excluders drop a term that has a link
  // of a listed type: RT removes ANIMALS and PETS, 4 removes CATS and DOGS, and only ZYGOTE
  // remains.
  const struct {
    Args options;
    std::string text;
  } cases[] = {
      // No format selected: the notice, then the bold headings of A..Z only.
      {{},
       "[This simple term display appears because you have not yet selected a report format in  "
       "\"Print Options\".]\r\n\r\nANIMALS\r\nCATS\r\nDOGS\r\nPETS\r\nZYGOTE\r\n"},
      {{"--format", "ALL"},
       "ANIMALS\r\n\tNT\tCATS\r\n\t\tDOGS\r\n\tRT\tPETS\r\nCATS\r\n\tBT\tANIMALS\r\n\tNote\tPurrs"
       "\r\nDOGS\r\n\tBT\tANIMALS\r\nPETS\r\n\tRT\tANIMALS\r\nZYGOTE\r\n"},
      // From and To are upper-cased; the options change the stored format for this run only.
      {{"--format", "ALL", "--from", "c", "--to", "d", "--followed", "BT", "--levels", "2"},
       "CATS\r\n\tBT\tANIMALS\r\nDOGS\r\n\tBT\tANIMALS\r\n"},
      {{"--format", "ALL", "--excluders", "RT,4", "--levels", "0"}, "ZYGOTE\r\n"},
      {{"--format", "ALL", "--from", "", "--to", "3"}, "3D\r\n"},
      // PETS shows as ANIMALS, its RT target ANIMALS as PETS.
      {{"--format", "ALL", "--from", "p", "--rtf-subst", "RT"},
       "ANIMALS\r\n\tRT\tPETS\r\nZYGOTE\r\n"},
  };
  // Runs each case twice, to standard output and then to a file, which must hold the same bytes
  // while standard output stays empty.
  for (const auto& c : cases) {
    Args args = {"display", file_};
    args.insert(args.end(), c.options.begin(), c.options.end());
    EXPECT_EQ(Ok(args), c.text) << args.size();
    args.insert(args.end(), {"--text", "out.txt"});
    EXPECT_EQ(Ok(args), "");
    EXPECT_EQ(ReadFileBytes(Path("out.txt")), FromString(c.text));
  }
  // The cases above overrode levels, excluders, followed types and substitution, so this shows
  // that none of it was saved. Followed types given as mnemonics come back as numbers.
  EXPECT_EQ(Ok({"format", file_, "show", "ALL"}),
            "levels\t1\nexcluders\t\nfollowed\t4,5,6,9\nrtf-subst\t0\nhtml-subst\t0\n");

  // The range ends at "b", which leaves ANIMALS alone. Each tab of the text form becomes \tab and
  // each line end \par, with the heading in bold.
  Ok({"display", file_, "--format", "ALL", "--to", "b", "--rtf", "out.rtf"});
  EXPECT_EQ(ReadFileBytes(Path("out.rtf")),
            FromString(std::string(kRtfHeader) +
                       "{\\b ANIMALS}\\par\r\n\\tab NT\\tab CATS\\par\r\n\\tab\\tab DOGS\\par\r\n"
                       "\\tab RT\\tab PETS\\par\r\n\r\n}\r\n"));
}

TEST_F(ReportCommands, SummaryCountsEveryTermOrTheRangeGiven) {
  // The lengths 7, 4, 4, 4, 6 and 2 add up to 27, so the mean is 27 / 6 = 4.50. The squared
  // differences sum to 15.5, and the root of 15.5 / 6 is 1.61; dividing by 5 would give 1.76.
  // Links count from both sides, hence two uses each for BT, NT and RT, but one for the note.
  EXPECT_EQ(Ok({"summary", file_}),
            "Summary - " + file_ +
                "\r\n\r\nTerms: 6\r\nPreferred terms: 6\r\nKeyword added entries: 0\r\n"
                "Term length: mean, 4.50; standard deviation, 1.61; minimum, 2; maximum, 7\r\n"
                "\r\nLinktype\tMnemonic\tTotal uses\r\n\r\n4\tBT\t2\r\n5\tNT\t2\r\n6\tRT\t2\r\n"
                "9\tNote\t1\r\n");
  // An omitted end stays open; the keys below a space are never terms.
  const struct {
    Args range;
    std::string counts;
  } cases[] = {
      {{"--to", "3"}, "Terms: 1\r\n"},
      {{"--from", "d"}, "Terms: 3\r\n"},
      {{"--from", "b", "--to", "c"}, "Terms: 1\r\n"},
      {{"--from", "z", "--to", "a"}, "Terms: 0\r\n"},
  };
  // From "b" to "c" counts CATS, because the upper end covers terms that begin with it. A range
  // whose ends are reversed is no error and counts 0.
  for (const auto& c : cases) {
    Args args = {"summary", file_};
    args.insert(args.end(), c.range.begin(), c.range.end());
    EXPECT_NE(Ok(args).find(c.counts), std::string::npos) << args[2];
  }
}

TEST_F(ReportCommands, BadInputIsRefusedAndWritesNoOut) {
  const std::string missing = Path("missing.the");
  // Status 2 goes with a faulty command line, such as an unknown option or a level of 256. Status
  // 1 goes with a request that fails against the thesaurus or the disk, such as an unknown
  // mnemonic or a folder that does not exist.
  const struct {
    Args args;
    int status;
    std::string error;
  } cases[] = {
      {{"display", file_, "--format", "NONE", "--text", "out.txt"},
       1,
       "ravo: no report format NONE\n"},
      {{"display", file_, "--rtf", "out.rtf", "--text", "out.txt"},
       2,
       "ravo: ravo display: --rtf and --text exclude each other\n"},
      {{"display", file_, "--levels", "256", "--text", "out.txt"},
       2,
       "ravo: --levels must be a number from 0 to 255\n"},
      {{"display", file_, "--text", ""}, 2, "ravo: OUT must not be empty\n"},
      {{"display", file_, "--html-subst", "4"}, 2, "ravo: unknown option --html-subst\n"},
      {{"display", file_, "--followed", "XX", "--text", "out.txt"},
       1,
       "ravo: no linktype has the mnemonic \"XX\"\n"},
      {{"display", file_, "--excluders", "4,0", "--text", "out.txt"},
       1,
       "ravo: Zero always means \"no link\".\n"},
      {{"display", file_, "--text", file_}, 1, "ravo: " + file_ + ": OUT would be FILE itself\n"},
      {{"display", missing, "--text", "out.txt"}, 1, "ravo: " + missing + ": no such file\n"},
      {{"summary", missing}, 1, "ravo: " + missing + ": no such file\n"},
      {{"summary", file_, "--format", "ALL"}, 2, "ravo: unknown option --format\n"},
      {{"display", file_, "--text", "no/such/folder/out.txt"},
       1,
       "ravo: no/such/folder/out.txt: No such file or directory\n"},
  };
  // Taken once before the loop, so something left behind by one case would also show in those
  // after it.
  const std::vector<std::string> files = Files();
  for (const auto& c : cases) {
    const TRun run = Ravo(c.args);
    EXPECT_EQ(run.Status, c.status) << c.error;
    EXPECT_EQ(run.Err, c.error);
    EXPECT_EQ(run.Out, "") << c.error;
    EXPECT_EQ(Files(), files) << c.error;  // no OUT, no missing FILE created, no temporary file
  }
}

TEST_F(ReportCommands, AFailedWriteLeavesTheOldOutAsItWas) {
  const std::string out = Path("out.txt");
  WriteFileBytes(out, FromString("old"));
  const std::vector<std::string> files = Files();
  // At one level this report is 115 bytes and would fit under the limit of 300. Nine levels follow
  // the reciprocal links back and forth, which makes it long enough for the write to fail partway.
  const TRun run = RunProgramWithFileSizeLimit(
      RAVO_BIN, {"display", file_, "--format", "ALL", "--levels", "9", "--text", out}, dir_, 300);
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(run.Err, "ravo: " + out + ": File too large\n");
  EXPECT_EQ(ReadFileBytes(out), FromString("old"));
  // The same listing as before also means that no partly written temporary file remains.
  EXPECT_EQ(Files(), files);
}

// A subtree that lies past the end of the file gives "File read error" on the walk.
TEST_F(ReportCommands, AStorageReadErrorFailsWithoutOut) {
  const std::string damaged = Path("keys.the");
  {
    TRecordingPrompter prompter;
    TIDB db(damaged, prompter);
    // Each long key takes 1 + 112 + 4 + 4 = 121 bytes, so the two fill offsets 4 to 245 of the
    // root. "C" would need 10 more, up to 255, leaving no room for a terminator; it goes into a
    // block of its own, reached through the entry of the B key.
    for (const std::string& key :
         {std::string(112, 'B'), std::string(112, 'D'), std::string("C")}) {
      db.AddKey(key);
      db.WriteData("", 0);
    }
  }
  Bytes bytes = ReadFileBytes(damaged);
  const int32_t past = static_cast<int32_t>(bytes.size()) + 1000;
  // Offset 121 of the root is where the B entry keeps its subtree pointer: 4 + 1 + 112 + 4. It is
  // written low byte first and now points 1000 bytes beyond the end of the file.
  for (size_t i = 0; i < 4; ++i) bytes[4 + 121 + i] = static_cast<uint8_t>(past >> (8 * i));
  WriteFileBytes(damaged, bytes);
  // The walk gets as far as the B key before it fails, so empty output means that neither command
  // shows a partial result.
  for (const Args& args :
       {Args{"display", damaged, "--text", "out.txt"}, Args{"summary", damaged}}) {
    const TRun run = Ravo(args);
    EXPECT_EQ(run.Status, 1) << args[0];
    EXPECT_NE(run.Err.find("File read error"), std::string::npos) << run.Err;
    EXPECT_EQ(run.Out, "") << args[0];
    EXPECT_FALSE(fs::exists(Path("out.txt")));
  }
  // TearDown compares only file_, so this second thesaurus needs its own check.
  EXPECT_EQ(ReadFileBytes(damaged), bytes);
}

}  // namespace
}  // namespace ravo::testing
