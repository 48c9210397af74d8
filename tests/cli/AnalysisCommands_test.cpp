// Tests of the text analysis commands of `ravo`, run as the real program on scratch thesauri.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/RunProgram.h"
#include "support/TestFiles.h"

namespace ravo::testing {
namespace {

using Lines = std::vector<std::string>;

// Each test gets its own scratch directory and a newly built pets.the, so a test may change the
// file freely.
class AnalysisCommands : public ScratchDir {
 protected:
  // Linking also creates the terms, eight in all: DOGS, ANIMALS, CAT, FELINE, CAR, AUTOMOBILE,
  // VEHICLE and PET FOOD. UF and SN have no weight given.
  void SetUp() override {
    ScratchDir::SetUp();
    file_ = Path("pets.the");
    // BT/NT, RT and USE/UF with weights, a note linktype, and a few linked terms.
    const std::string script =
        "linktype 1 --mnemonic BT --reciprocal 2 --weight 50\n"
        "linktype 2 --mnemonic NT --weight 50\n"
        "linktype 3 --mnemonic RT --reciprocal 3 --weight 60\n"
        "linktype 4 --mnemonic USE --reciprocal 5 --weight 100\n"
        "linktype 5 --mnemonic UF\n"
        "linktype 9 --mnemonic SN\n"
        "link BT DOGS ANIMALS\n"
        "link USE CAT FELINE\n"
        "link USE CAR AUTOMOBILE\n"
        "link USE CAR VEHICLE\n"
        "link RT CAT \"PET FOOD\"\n"
        "link SN DOGS \"Barking pets\"\n";
    const TRun run = RunProgram(RAVO_BIN, {"run", file_, "-"}, dir_, script);
    // A fatal failure here keeps the test body from running on a half-built thesaurus.
    ASSERT_EQ(run.Status, 0) << run.Err;
  }

  TRun Ravo(const Lines& args, const std::string& input = "") {
    return RunProgram(RAVO_BIN, args, dir_, input);
  }

  std::string file_;
};

// Input and output are UTF-8, and line ends pass through without one being added. "Car" gives both
// its terms in standardize, but suggest tallies only AUTOMOBILE. In enrich, PET FOOD is reached at
// 60 and shares it as 30 and 30; with --propagation 101 even the seed's 100 is too low to spread.
TEST_F(AnalysisCommands, TextCommandsWriteExactlyTheResult) {
  const struct {
    Lines args;
    const char* input;
    const char* output;
  } cases[] = {
      {{"standardize", file_},
       "The cats sat.\r\nCar\t\xC3\xA9t\xC3\xA9",
       "The felines sat.\r\nAutomobileVehicle\t\xC3\xA9t\xC3\xA9"},
      {{"standardize", file_, "--threshold", "101"}, "cat", "cat"},
      {{"standardize", file_, "--threshold", "0"}, "cat", "feline"},
      {{"suggest", file_}, "cat, car and feline", "AUTOMOBILE\t1\r\nFELINE\t2\r\n"},
      {{"references", file_}, "dogs\n", "ANIMALS\tNT\tDOGS\r\n"},
      {{"enrich", file_}, "100\tcat\n", "100\tCAT\r\n30\tFOOD\r\n30\tPET\r\n100\tFELINE\r\n"},
      {{"enrich", file_, "--propagation", "101"}, "100\tcat\n", "100\tCAT\r\n"},
  };
  for (const auto& c : cases) {
    const TRun run = Ravo(c.args, c.input);
    EXPECT_EQ(run.Status, 0) << c.args[0] << ": " << run.Err;
    EXPECT_EQ(run.Out, c.output) << c.args[0] << " " << c.input;
  }
}

// The ranked rows go by weight, then term. The added rows start with the node number: PET FOOD,
// over linktype 3, comes before FELINE, over linktype 4. The links rows are source node, target
// node and linktype, so "0 2 4" is CAT to FELINE.
TEST_F(AnalysisCommands, ExplodeShowsRowsActivationsAndLinks) {
  EXPECT_EQ(Ravo({"explode", file_, "cat"}).Out, "100\tCAT\n100\tFELINE\n60\tPET FOOD\n");
  EXPECT_EQ(Ravo({"explode", file_, "cat", "--show", "added"}).Out,
            "0\t100\tCAT\n1\t60\tPET FOOD\n2\t100\tFELINE\n");
  EXPECT_EQ(Ravo({"explode", file_, "cat", "--show", "links"}).Out, "0\t1\t3\n0\t2\t4\n");
  // NT has weight 50, so DOGS enters at 50: a limit of one activation or a threshold of 51 leaves
  // ANIMALS alone.
  EXPECT_EQ(Ravo({"explode", file_, "animals", "--heading"}).Out, "100\tANIMALS\n50\tDOGS\n");
  EXPECT_EQ(Ravo({"explode", file_, "animals", "--heading", "--selective", "1"}).Out,
            "100\tANIMALS\n");
  EXPECT_EQ(Ravo({"explode", file_, "animals", "--heading", "--threshold", "51"}).Out,
            "100\tANIMALS\n");
}

// Status 2 stands for a wrongly formed command line, status 1 for a well-formed one that fails on
// its values, input or files. A null error means that only the status is checked, not the text.
TEST_F(AnalysisCommands, Refusals) {
  const struct {
    Lines args;
    const char* input;
    int status;
    const char* error;
  } cases[] = {
      {{"standardize", file_}, "a\0b", 1, "ravo: standard input holds a zero byte\n"},
      {{"suggest", file_, "--threshold", "x"}, "", 1, "ravo: 'x' is not a valid integer value\n"},
      {{"explode", file_, "cat", "--threshold", "1.5"},
       "",
       1,
       "ravo: '1.5' is not a valid integer value\n"},
      {{"explode", file_}, "", 2, nullptr},
      {{"explode", file_, "x", "--show", "all"}, "", 2, "ravo: --show is ranked, added or links\n"},
      {{"spellcheck", file_, "--headings", "--change", "CATT"},
       "",
       2,
       "ravo: --change takes WORD=NEW: CATT\n"},
      {{"spellcheck", file_}, "", 2, nullptr},
      {{"spellcheck", file_, "--notes", "--dictionary", "missing"},
       "",
       1,
       "warning: The spelling dictionary could not be initialized. It may not have been installed "
       "correctly on this machine.\n"},
      {{"references", Path("missing.the")}, "", 1, nullptr},
  };
  for (const auto& c : cases) {
    // The zero byte would end a plain C string after "a", so the length is given by hand: 3 for
    // the one standardize case, 0 for the rest. A new case with input needs this expression
    // changed.
    const TRun run = Ravo(c.args, std::string(c.input, c.args[0] == "standardize" ? 3 : 0));
    EXPECT_EQ(run.Status, c.status) << c.args[0] << ": " << run.Err;
    if (c.error) {
      EXPECT_EQ(run.Err, c.error) << c.args[0];
    }
    EXPECT_EQ(run.Out, "") << c.args[0];
  }
  // Opening a missing thesaurus for reading must not leave an empty one behind.
  EXPECT_FALSE(std::filesystem::exists(Path("missing.the")));
}

// Commands that only read accept a read-only file, while spellcheck, which may write corrections,
// refuses before it prints anything.
TEST_F(AnalysisCommands, ReadOnlyFileIsAnalysedButNotSpellChecked) {
  if (!std::filesystem::exists("/usr/share/hunspell/en_US.dic")) GTEST_SKIP() << "no en_US";
  std::filesystem::permissions(file_, std::filesystem::perms::owner_read);
  const Bytes before = ReadFileBytes(file_);
  EXPECT_EQ(Ravo({"standardize", file_}, "cat").Out, "feline");
  const TRun spell = Ravo({"spellcheck", file_, "--notes"});
  EXPECT_EQ(spell.Status, 1);
  EXPECT_EQ(spell.Err, "ravo: " + file_ + ": the file is read-only\n");
  EXPECT_EQ(spell.Out, "");
  // Compared inside EXPECT_TRUE so that a failure prints this short message and not both files'
  // bytes.
  EXPECT_TRUE(ReadFileBytes(file_) == before) << "the file changed";
  std::filesystem::permissions(file_, std::filesystem::perms::owner_all);
}

// ZEBRRA is the ninth heading and the only one reported. Each question prints the text, the word
// and the answer taken from the options.
TEST_F(AnalysisCommands, SpellCheckAnswersFromOptions) {
  if (!std::filesystem::exists("/usr/share/hunspell/en_US.dic")) GTEST_SKIP() << "no en_US";
  ASSERT_EQ(Ravo({"add", file_, "ZEBRRA"}).Status, 0);
  ASSERT_EQ(Ravo({"link", file_, "SN", "ZEBRRA", "A strpied hors"}).Status, 0);
  const TRun headings = Ravo({"spellcheck", file_, "--headings", "--change", "ZEBRRA=zebra"});
  EXPECT_EQ(headings.Status, 0) << headings.Err;
  EXPECT_EQ(headings.Out,
            "ZEBRRA\tZEBRRA\tchange zebra\n"
            "Spell check complete.\n Headings checked: 9.\n Headings replaced: 1.\n");
  // The note has moved to the corrected heading with its own misspellings untouched.
  EXPECT_EQ(Ravo({"show", file_, "ZEBRA"}).Out, "SN\tA strpied hors\n");
  // The change to "striped" shows in the second question's text, but cancelling at "hors" drops
  // the whole note's corrections. Only the note of DOGS counts as checked, and none as replaced.
  const TRun notes =
      Ravo({"spellcheck", file_, "--notes", "--change", "strpied=striped", "--cancel-at", "hors"});
  EXPECT_EQ(notes.Out,
            "A strpied hors\tstrpied\tchange striped\n"
            "A striped hors\thors\tcancel\n"
            "Spell check complete.\n Notes checked: 1.\n Notes replaced: 0.\n");
  EXPECT_EQ(Ravo({"show", file_, "ZEBRA"}).Out, "SN\tA strpied hors\n");
}

}  // namespace
}  // namespace ravo::testing
