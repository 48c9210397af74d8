// Tests of `ravo convert` and `ravo import` run as a program on scratch files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/RunProgram.h"
#include "support/TestFiles.h"

namespace ravo::testing {
namespace {

using Lines = std::vector<std::string>;

// Starts with an empty scratch folder, so each test makes its own inputs and any thesaurus in it
// comes from the commands run. The tests use relative names, and a converted file appears beside
// its input with the extension .the.
class ConvertCommandsTest : public ScratchDir {
 protected:
  TRun Ravo(const Lines& args, const std::string& input = "") {
    return RunProgram(RAVO_BIN, args, dir_, input);
  }
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(Path(name), std::ios::binary) << text;
  }
};

TEST_F(ConvertCommandsTest, ConvertTgmPrintsThePathAndCounts) {
  // AARDVARKS follows BIRDS and so breaks the ascending order of headings, which makes it the one
  // discarded entry. The two kept headings are the two keys; the target CATS is not counted as
  // one.
  Write("in.tgm", "ANIMALS\r\nNT        cats\r\n\r\n\r\n\r\nBIRDS\r\n\r\n\r\n\r\nAARDVARKS\r\n");
  const TRun run = Ravo({"convert", "tgm", "in.tgm"});
  // Discarded entries are reported on the error stream, but the conversion still counts as a
  // success.
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(run.Out, "in.the\nkeys 2, links 1, discarded 1\n");
  EXPECT_EQ(run.Err,
            "One or more errors were detected in the input file. Headings not in the correct "
            "order and references without headings will have been discarded.\n");
  const TRun show = Ravo({"show", "in.the", "ANIMALS"});
  EXPECT_EQ(show.Out, "NT\tCATS\n");
  EXPECT_EQ(Ravo({"verify", "in.the"}).Status, 0);

  // Replacing it: no terminal means No, --yes replaces, --no keeps it.
  const Bytes old = ReadFileBytes(Path("in.the"));
  // The new input differs from the old, so an unwanted replacement would show in the bytes of
  // in.the.
  Write("in.tgm", "ZEBRAS\r\n");
  EXPECT_EQ(Ravo({"convert", "tgm", "in.tgm"}).Status, 1);
  EXPECT_EQ(Ravo({"convert", "tgm", "in.tgm", "--no"}).Status, 1);
  EXPECT_EQ(ReadFileBytes(Path("in.the")), old);
  EXPECT_EQ(Ravo({"convert", "tgm", "in.tgm", "--yes"}).Out,
            "in.the\nkeys 1, links 0, discarded 0\n");
}

TEST_F(ConvertCommandsTest, ConvertDelimitedWithDelimiterAndSettings) {
  // Naming 4 as the reciprocal of 5 sets both directions: the listing at the end shows 5 for BT
  // although its own command gave none.
  ASSERT_EQ(Ravo({"linktype", "set.the", "5", "--mnemonic", "NT", "--reciprocal", "4"}).Status, 0);
  ASSERT_EQ(Ravo({"linktype", "set.the", "4", "--mnemonic", "BT"}).Status, 0);
  // The fields are separated by tabs, so this conversion shows that an empty --delimiter stands
  // for a tab here. In the ascii export it means no delimiter at all.
  Write("in.txt", "ANIMALS\tNT\tcats\r\nANIMALS\tSN\tLiving things\r\nCATS\tBT\tanimals\r\n");
  const TRun run =
      Ravo({"convert", "delimited", "in.txt", "--delimiter", "", "--settings", "set.the"});
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(run.Out, "in.the\nkeys 2, links 3, discarded 0\n");
  EXPECT_EQ(Ravo({"show", "in.the", "ANIMALS"}).Out, "NT\tCATS\nSN\tLiving things\n");
  // BT and NT keep the numbers from the settings file. SN is not in it and gets 6, the number
  // after the highest one in use.
  EXPECT_EQ(Ravo({"linktypes", "in.the"}).Out,
            "4\tBT\t5\t0\t0\t0\n5\tNT\t4\t0\t0\t0\n6\tSN\t0\t0\t0\t0\n");
}

TEST_F(ConvertCommandsTest, RefusalsMakeNothing) {
  struct Case {
    Lines args;
    int status;
    std::string err;
  };
  // This input exists, so the cases that name it fail only for their settings file or their
  // options.
  Write("x.txt", "A!B!c\r\n");
  for (const Case& c : {
           Case{{"convert", "tgm", "missing.tgm"}, 1, "error: Could not open file missing.tgm\n"},
           Case{
               {"convert", "delimited", "missing.txt"}, 1, "error: Cannot open file missing.txt\n"},
           Case{{"convert", "delimited", "x.txt", "--settings", "none.the"},
                1,
                "error: Cannot open file none.the\n"},
           Case{{"convert", "tgm", "a.THE"},
                1,
                "ravo: a.THE is a thesaurus file; it would be converted into itself\n"},
           Case{{"convert", "tgm", "x.txt", "--yes", "--no"},
                2,
                "ravo: ravo convert tgm: --yes and --no exclude each other\n"},
       }) {
    // a.THE does not exist, yet the message is about its extension: the name is judged before the
    // file is opened, and without regard to case.
    const TRun run = Ravo(c.args);
    EXPECT_EQ(run.Status, c.status) << c.args[2];
    EXPECT_EQ(run.Err, c.err) << c.args[2];
    EXPECT_EQ(run.Out, "");
  }
  // Checks the outputs that the refused conversions would have made, and that naming a missing
  // settings file did not create it.
  EXPECT_FALSE(std::filesystem::exists(Path("x.the")));
  EXPECT_FALSE(std::filesystem::exists(Path("none.the")));
  EXPECT_FALSE(std::filesystem::exists(Path("missing.the")));
}

TEST_F(ConvertCommandsTest, ImportsAnswerUnknownMnemonicsFromTheLine) {
  // ZZ occurs twice without an answer and is reported once. Its links are skipped while the rest
  // of the entry is kept.
  Write("in.tgm", "ANIMALS\r\nNT        cats\r\nZZ        skipped\r\nZZ        again\r\n");
  TRun run = Ravo({"import", "tagged", "th.the", "in.tgm", "--linktype-for", "NT=5"});
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(run.Err,
            "About to create new file\nravo: no linktype for \"ZZ\"; its links were skipped\n");
  EXPECT_EQ(Ravo({"show", "th.the", "ANIMALS"}).Out, "NT\tcats\n");  // NT has no reciprocal here
  EXPECT_EQ(Ravo({"linktypes", "th.the"}).Out, "5\tNT\t0\t0\t0\t0\n");

  Write("in.tab", "BIRDS\r\n\tQQ\tOwls\r\n\tQQ\tEggs\r\n");
  // The warned import still succeeds, and BIRDS gets its links only from the second run, which
  // answers for QQ. They are then shown under the number 7, not QQ, unlike the NT answer above,
  // which was stored as the mnemonic of 5.
  run = Ravo({"import", "tabbed", "th.the", "in.tab"});
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(run.Err, "ravo: no linktype for \"QQ\"; its links were skipped\n");
  run = Ravo({"import", "tabbed", "th.the", "in.tab", "--linktype-for", "QQ=7"});
  EXPECT_EQ(Ravo({"show", "th.the", "BIRDS"}).Out,
            "7\tEggs\n7\tOwls\n");  // the model keeps targets in byte order

  // "NT  " puts four characters before the text, hence --column 4, and one blank line parts the
  // entries, hence --single-spaced. NT needs no answer now, as the first import stored it.
  Write("two.tgm", "A\r\nNT  b\r\n\r\nC\r\nNT  d\r\n");
  run = Ravo({"import", "tagged", "th.the", "two.tgm", "--column", "4", "--single-spaced"});
  EXPECT_EQ(run.Status, 0) << run.Err;
  // C having its own link shows that the single blank line ended A's entry and made C a heading.
  EXPECT_EQ(Ravo({"show", "th.the", "C"}).Out, "NT\td\n");

  EXPECT_EQ(Ravo({"import", "tabbed", "th.the", "missing.tab"}).Err,
            "error: Could not open file missing.tab\n");
  // A column of 1 and an answer without a number are rejected as usage errors, before any import.
  EXPECT_EQ(Ravo({"import", "tagged", "th.the", "in.tgm", "--column", "1"}).Status, 2);
  EXPECT_EQ(Ravo({"import", "tagged", "th.the", "in.tgm", "--linktype-for", "NT"}).Status, 2);
}

}  // namespace
}  // namespace ravo::testing
