// Tests of the thesaurus commands of `ravo`, run as the real program on scratch thesaurus files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/RunProgram.h"
#include "support/TestFiles.h"

namespace ravo::testing {
namespace {

namespace fs = std::filesystem;

using Lines = std::vector<std::string>;

// Runs the thesaurus commands on files in a scratch folder and checks output, messages, exit
// status and, after refusals, that the file's bytes are unchanged. Ravo() runs one command; Ok()
// also requires success and returns the output. Each call is a program run of its own, so state
// passes between steps through the files on disk. DefineLinktypes() gives several tests the same
// BT, NT, RT and Note and has to come before commands that use these names.
class ThesaurusCommands : public ScratchDir {
 protected:
  // This override replaces the base's SetUp(), so it has to call it. file_ is just a name at this
  // point: the first writing command makes the file.
  void SetUp() override {
    ScratchDir::SetUp();
    file_ = Path("animals.the");
  }

  // Runs `ravo ARGS...` in the scratch folder (where it looks for the word lists first), with
  // no terminal, as the user `asUser` when given.
  TRun Ravo(const std::vector<std::string>& args, const std::string& asUser = "") {
    return RunProgram(RAVO_BIN, args, dir_, "", asUser);
  }

  // Runs a command that must succeed and returns its standard output.
  std::string Ok(const std::vector<std::string>& args) {
    const TRun run = Ravo(args);
    // Not fatal: the test goes on with the output it got. args[0] must exist, while args[2] is
    // optional.
    EXPECT_EQ(run.Status, 0) << args[0] << " " << (args.size() > 2 ? args[2] : "") << ": "
                             << run.Err;
    return run.Out;
  }

  // BT (1) and NT (2) are each other's reciprocal, RT (3) is its own, Note (9) has none.
  void DefineLinktypes() {
    // Setting a reciprocal changes both linktypes: making 2 the reciprocal of 1 also gives 2 the
    // reciprocal 1, so the line for NT just adds its mnemonic.
    Ok({"linktype", file_, "1", "--mnemonic", "BT", "--reciprocal", "2"});
    Ok({"linktype", file_, "2", "--mnemonic", "NT"});
    Ok({"linktype", file_, "3", "--mnemonic", "RT", "--reciprocal", "3"});
    Ok({"linktype", file_, "9", "--mnemonic", "Note"});
  }

  std::string WriteList(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / name, std::ios::binary) << text;
    return Path(name);
  }

  std::string file_;
};

TEST_F(ThesaurusCommands, LinksAreMirroredByReciprocalsAndNotesKeepTheirCase) {
  DefineLinktypes();
  Ok({"add", file_, "Café", "\xC9t\xC9", "dogs"});  // UTF-8 and cp1252 bytes alike
  Ok({"link", file_, "BT", "cats", "animals"});
  Ok({"link", file_, "3", "cats", "dogs"});
  Ok({"link", file_, "Note", "cats", "Lives indoors, naïvely"});
  Ok({"link", file_, "NT", "animals", "Café"});
  EXPECT_EQ(Ok({"show", file_, "cats"}), "BT\tANIMALS\nRT\tDOGS\nNote\tLives indoors, naïvely\n");
  EXPECT_EQ(Ok({"show", file_, "animals"}), "NT\tCAFE\nNT\tCATS\n");
  EXPECT_EQ(Ok({"show", file_, "dogs"}), "RT\tCATS\n");
  // CATS and ANIMALS were linked but not added and became terms; the note's text did not.
  EXPECT_EQ(Ok({"terms", file_, "--all"}), "ANIMALS\nCAFE\nCATS\nDOGS\nETE\n");

  // A second link between the same terms replaces the first, on both sides.
  Ok({"link", file_, "RT", "cats", "animals"});
  EXPECT_EQ(Ok({"show", file_, "animals"}), "NT\tCAFE\nRT\tCATS\n");

  // Unlinking finds a note as typed and a term folded; the reciprocal goes with the link.
  Ok({"unlink", file_, "cats", "Lives indoors, naïvely"});
  Ok({"unlink", file_, "Cats", "animals"});
  // Linktype 0 means no link, so linking with it removes the RT from cats and dogs alike.
  Ok({"link", file_, "0", "cats", "dogs"});
  EXPECT_EQ(Ok({"show", file_, "cats"}), "");
  EXPECT_EQ(Ok({"show", file_, "animals"}), "NT\tCAFE\n");
  EXPECT_EQ(Ok({"show", file_, "dogs"}), "");

  // Deleting a term also removes the links that point to it, here the NT at ANIMALS.
  Ok({"delete", file_, "café"});
  EXPECT_EQ(Ok({"show", file_, "animals"}), "");
  EXPECT_EQ(Ok({"terms", file_, "--all"}), "ANIMALS\nCATS\nDOGS\nETE\n");
}

TEST_F(ThesaurusCommands, RefusalsAreReportedAndLeaveTheFileAsItWas) {
  DefineLinktypes();
  // Linktype 5 becomes the compound reciprocal of 4, which is what the case `link 5` needs for its
  // refusal.
  Ok({"linktype", file_, "4", "--reciprocal", "4", "--compound-reciprocal", "5"});
  Ok({"incompatible", file_, "add", "1", "3"});
  // This pair serves the case with dogs+wings: the components get 5 as the reciprocal of 4, and
  // WINGS already holds BT (1). The message names 4, the linktype of the command, and not 5.
  Ok({"incompatible", file_, "add", "1", "5"});
  Ok({"link", file_, "BT", "cats", "animals"});
  Ok({"link", file_, "2", "birds", "wings"});  // WINGS gets BT (1)

  // The messages lack the prefix and the newline, which the check adds, and the command lines lack
  // the file name. 242 and 256 are the first values past their limits of 241 bytes and 255.
  const struct {
    Lines Args;
    std::string Message;
  } kCases[] = {
      {{"link", "BT", "", "cats"}, "A empty term or note cannot be used"},
      {{"link", "Note", "cats", ""}, "A empty term or note cannot be used"},
      {{"link", "BT", "cats", "Cats"}, "A term cannot be linked to itself"},
      {{"unlink", "cats", "CATS"}, "A term cannot be linked to itself"},
      {{"link", "5", "cats", "dogs"}, "Linktype 5 is used only for automatic reciprocation"},
      {{"link", "BT", "a+b", "cats"}, "A compound term cannot be linked from"},
      {{"link", "RT", "cats", "dogs"}, "Linktype 3 is incompatible with linktype 1"},
      // The target refuses the reciprocal: the new from-term must not stay behind.
      {{"link", "RT", "newcomer", "wings"}, "Linktype 3 is incompatible with linktype 1"},
      // The second component refuses: the first must not keep its reciprocal.
      {{"link", "4", "newcomer", "dogs+wings"}, "Linktype 4 is incompatible with linktype 1"},
      {{"link", "XX", "cats", "dogs"}, "no linktype has the mnemonic \"XX\""},
      {{"link", "256", "cats", "dogs"}, "a linktype is a number from 0 to 255: 256"},
      {{"link", "BT", "cats", std::string(242, 'A')},
       std::string(242, 'A') + ": a term is at most 241 bytes long"},
      {{"unlink", "cats", "dogs"}, "CATS has no link to DOGS"},
      {{"delete", "nothing"}, "no term NOTHING"},
      {{"add", "dogs", "x+y"}, "X+Y: a compound term (with \"+\") is never a term of its own"},
      {{"add", " "}, "a term must not be empty"},
      {{"incompatible", "delete", "1", "2"}, "linktypes 1 and 2 are not incompatible"},
      {{"linktype", "0", "--weight", "2"}, "Zero always means \"no link\"."},
  };
  const Bytes before = ReadFileBytes(file_);
  for (const auto& [args, message] : kCases) {
    Lines line = args;
    // Puts the file name behind the command word: link BT cats Cats becomes link FILE BT cats
    // Cats.
    line.insert(line.begin() + 1, file_);
    const TRun run = Ravo(line);
    EXPECT_EQ(run.Status, 1) << line[2];
    EXPECT_EQ(run.Err, "ravo: " + message + "\n") << line[2];
    EXPECT_TRUE(ReadFileBytes(file_) == before) << "changed by: " << message;
  }
  // Neither NEWCOMER nor DOGS is there. `add dogs x+y` had one good term, but the bad one undoes
  // the whole command.
  EXPECT_EQ(Ok({"terms", file_, "--all"}), "ANIMALS\nBIRDS\nCATS\nWINGS\n");
}

TEST_F(ThesaurusCommands, ReadingNeverCreatesAFileAndFailedWritingRemovesTheOneItMade) {
  // With no file yet, these commands report it missing with status 1. `linktype` with just a
  // number and `keyword` without options count as reading, and `settings --to` needs file_ as its
  // source.
  for (const Lines& args :
       {Lines{"show", file_, "X"}, Lines{"terms", file_}, Lines{"linktypes", file_},
        Lines{"linktype", file_, "1"}, Lines{"keyword", file_}, Lines{"incompatible", file_},
        Lines{"format", file_, "list"}, Lines{"settings", file_, "--to", Path("copy")}}) {
    const TRun run = Ravo(args);
    EXPECT_EQ(run.Status, 1) << args[0];
    EXPECT_EQ(run.Err, "ravo: " + file_ + ": no such file\n") << args[0];
  }
  const TRun refused = Ravo({"link", file_, "RT", "a", "b"});  // no such mnemonic yet
  EXPECT_EQ(refused.Status, 1);
  EXPECT_EQ(refused.Err, "About to create new file\nravo: no linktype has the mnemonic \"RT\"\n");
  EXPECT_FALSE(fs::exists(file_));

  // Wrong usage gives status 2 and leaves no file. Examples are a count of 0, --all together with
  // --from, and a weight of 32768, one more than a signed 16-bit number holds.
  for (const Lines& args :
       {Lines{"add", file_}, Lines{"add", Path("animals.txt"), "A"},
        Lines{"terms", file_, "--count", "0"}, Lines{"terms", file_, "--all", "--from", "A"},
        Lines{"linktype", file_, "1", "--arrow-style", "8"},
        Lines{"linktype", file_, "1", "--weight", "32768"},
        Lines{"keyword", file_, "--plurals", "no"}, Lines{"incompatible", file_, "add", "1"},
        Lines{"format", file_, "show"}, Lines{"format", file_, "list", "--levels", "2"},
        Lines{"settings", file_}, Lines{"show", file_, "A", "--colour", "red"}}) {
    EXPECT_EQ(Ravo(args).Status, 2) << args[0] << " " << args.back();
  }
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(dir_)) left.push_back(entry.path().filename());
  std::sort(left.begin(), left.end());
  // Just the captured output is left, with no thesaurus and no copy. The names are sorted because
  // a directory is read in no set order.
  EXPECT_EQ(left, (Lines{".run-stderr", ".run-stdout"}));
}

TEST_F(ThesaurusCommands, TermsArePagedAroundAKeyWithDeletedTermsLeftOut) {
  std::vector<std::string> add = {"add", file_};
  for (char c = 'A'; c <= 'Z'; ++c) add.emplace_back(1, c);
  Ok(add);
  Ok({"delete", file_, "K"});
  Ok({"delete", file_, "l"});
  auto lines = [](const std::string& letters) {
    std::string text;
    for (const char c : letters) text += std::string(1, c) + "\n";
    return text;
  };
  // Half of the count, 5, lies before M (F to J), and the other half starts at M.
  EXPECT_EQ(Ok({"terms", file_, "--from", "M", "--count", "10"}), lines("FGHIJMNOPQ"));
  // Half of 3 rounds down to 1, so J comes first. K is deleted, as is L, so the rest starts at the
  // next term left, M.
  EXPECT_EQ(Ok({"terms", file_, "--from", "k", "--count", "3"}), lines("JMN"));
  // Five terms before Y, then Y and Z: the places past the end are not filled from the front.
  EXPECT_EQ(Ok({"terms", file_, "--from", "Y", "--count", "10"}), lines("TUVWXYZ"));
  // By default the list starts at the first term and holds 20: A to J and M to V.
  EXPECT_EQ(Ok({"terms", file_}), lines("ABCDEFGHIJMNOPQRSTUV"));
  EXPECT_EQ(Ok({"terms", file_, "--all"}), lines("ABCDEFGHIJMNOPQRSTUVWXYZ"));
}

TEST_F(ThesaurusCommands, LinktypeOptionsApplyInTheDialogsOrder) {
  Ok({"linktype", file_, "1", "--mnemonic", "BT", "--reciprocal", "2", "--weight", "-5",
      "--arrow-style", "3"});
  // The columns are number, mnemonic, reciprocal, compound reciprocal, weight and arrow style.
  EXPECT_EQ(Ok({"linktype", file_, "BT"}), "1\tBT\t2\t0\t-5\t3\n");
  // The compound reciprocal is set before the reciprocal.
  Ok({"linktype", file_, "4", "--reciprocal", "5", "--compound-reciprocal", "6"});
  Ok({"linktype", file_, "2", "--weight", "7", "--mnemonic", "NT"});
  Ok({"linktype", file_, "BT", "--arrow-style", "0", "--weight", "0"});
  // Linktype 5 has a row because it took 4 as its reciprocal; 6, used as a compound reciprocal,
  // has none. The options with 0 cleared BT's weight and arrow style and left its reciprocal
  // alone.
  EXPECT_EQ(Ok({"linktypes", file_}),
            "1\tBT\t2\t0\t0\t0\n2\tNT\t1\t0\t7\t0\n4\t\t5\t6\t0\t0\n5\t\t4\t0\t0\t0\n");

  // A compound reciprocal that has a reciprocal of its own does not take, and a compound
  // reciprocal cannot get one: both are refused with nothing written.
  const Bytes before = ReadFileBytes(file_);
  const TRun hasReciprocal = Ravo({"linktype", file_, "NT", "--compound-reciprocal", "BT"});
  EXPECT_EQ(hasReciprocal.Err,
            "ravo: Linktype 1 has a reciprocal and cannot be a compound reciprocal\n");
  // --reciprocal is refused here even with 0, and the weight given with it is not kept either.
  const TRun isCompound = Ravo({"linktype", file_, "6", "--weight", "1", "--reciprocal", "0"});
  EXPECT_EQ(isCompound.Err, "ravo: Linktype 6 is used only for automatic reciprocation\n");
  EXPECT_TRUE(ReadFileBytes(file_) == before) << "the file changed";
}

TEST_F(ThesaurusCommands, KeywordEntriesComeAndGoWithTheirTerms) {
  Ok({"linktype", file_, "7", "--mnemonic", "KW"});
  Ok({"keyword", file_, "KW", "--suffix", "*"});
  EXPECT_EQ(Ok({"keyword", file_}), "linktype\t7\nsuffix\t*\nplurals\toff\n");
  const std::string stoplist = WriteList("stop-words", "OF\r\nTHE\n");
  Ok({"add", file_, "solar energy storage", "history of energy", "--stoplist", stoplist});
  // First words and the stop word OF get no entry, so SOLAR*, HISTORY* and OF* are missing.
  // ENERGY* stands once for both terms. The list mixes the line ends \r\n and \n, and OF is
  // matched without its \r.
  EXPECT_EQ(Ok({"terms", file_, "--all"}),
            "ENERGY*\nHISTORY OF ENERGY\nSOLAR ENERGY STORAGE\nSTORAGE*\n");
  EXPECT_EQ(Ok({"show", file_, "energy*"}), "KW\tHISTORY OF ENERGY\nKW\tSOLAR ENERGY STORAGE\n");

  Ok({"delete", file_, "solar energy storage", "--stoplist", stoplist});
  // STORAGE* led to the deleted term alone and goes with it; ENERGY* stays for HISTORY OF ENERGY.
  EXPECT_EQ(Ok({"terms", file_, "--all"}), "ENERGY*\nHISTORY OF ENERGY\n");
  EXPECT_EQ(Ok({"show", file_, "energy*"}), "KW\tHISTORY OF ENERGY\n");

  // Without --stoplist the list comes from the working folder; without a suffix the entries end
  // in byte 0, printed escaped.
  WriteList("stoplist.txt", "AGE\n");
  Ok({"keyword", file_, "--suffix", "", "--plurals", "on"});
  Ok({"add", file_, "stone age tools"});
  EXPECT_EQ(Ok({"keyword", file_}), "linktype\t7\nsuffix\t\nplurals\ton\n");
  // AGE is stopped, so TOOLS alone gets an entry. A count of 2 from T shows one term before that
  // key and one after it.
  EXPECT_EQ(Ok({"terms", file_, "--from", "T", "--count", "2"}), "STONE AGE TOOLS\nTOOLS\\x00\n");

  const TRun unreadable = Ravo({"add", file_, "X Y", "--stoplist", Path("missing.txt")});
  EXPECT_EQ(unreadable.Status, 1);
  EXPECT_EQ(unreadable.Err, "ravo: " + Path("missing.txt") + ": cannot read the word list\n");
}

TEST_F(ThesaurusCommands, IncompatiblePairsAreStoredSmallerFirst) {
  Ok({"linktype", file_, "3", "--mnemonic", "RT"});
  Ok({"incompatible", file_, "add", "7", "RT"});
  // The same pair as 7 and RT, turned round: it is stored once, and `delete 7 3` finds it too.
  Ok({"incompatible", file_, "add", "3", "7"});
  Ok({"incompatible", file_, "add", "2", "200"});
  EXPECT_EQ(Ok({"incompatible", file_}), "2\t200\n3\t7\n");
  Ok({"incompatible", file_, "delete", "7", "3"});
  EXPECT_EQ(Ok({"incompatible", file_}), "2\t200\n");
}

TEST_F(ThesaurusCommands, SettingsAreCopiedToAndFromAnotherThesaurus) {
  DefineLinktypes();
  Ok({"incompatible", file_, "add", "1", "3"});
  Ok({"keyword", file_, "9", "--suffix", "#"});
  Ok({"format", file_, "save", "Full", "--levels", "4"});
  Ok({"add", file_, "cats"});
  const std::string linktypes = Ok({"linktypes", file_});

  Ok({"settings", file_, "--to", Path("template.the")});
  const std::string copy = Path("template.the");
  EXPECT_EQ(Ok({"linktypes", copy}), linktypes);
  EXPECT_EQ(Ok({"incompatible", copy}), "1\t3\n");
  EXPECT_EQ(Ok({"keyword", copy}), "linktype\t9\nsuffix\t#\nplurals\toff\n");
  EXPECT_EQ(Ok({"format", copy, "list"}), "Full\n");
  EXPECT_EQ(Ok({"terms", copy, "--all"}), "");

  const std::string other = Path("other.the");
  Ok({"add", other, "dogs"});
  Ok({"settings", other, "--from", Path("animals")});  // a base name is taken too
  EXPECT_EQ(Ok({"linktypes", other}), linktypes);
  // Loading settings leaves the target's own terms alone: DOGS stays, and CATS does not come
  // along.
  EXPECT_EQ(Ok({"terms", other, "--all"}), "DOGS\n");

  const TRun itself = Ravo({"settings", file_, "--to", file_});
  EXPECT_EQ(itself.Err, "ravo: " + file_ + ": the template would be FILE itself\n");
  const TRun missing = Ravo({"settings", other, "--from", Path("missing.the")});
  EXPECT_EQ(missing.Status, 1);
  EXPECT_EQ(missing.Err, "ravo: " + Path("missing.the") + ": no such file\n");
  EXPECT_FALSE(fs::exists(Path("missing.the")));
}

TEST_F(ThesaurusCommands, ReportFormatsAreSavedShownListedAndDeleted) {
  DefineLinktypes();
  Ok({"format", file_, "save", "ABC", "--excluders", "4,2,4", "--levels", "3", "--rtf-subst", "7"});
  // The stored bytes: excluders ascending and ended by 0, levels, no followed, RTF and HTML.
  EXPECT_EQ(Ok({"idb", "get", file_,
                "000541"
                "4243",
                "--key-hex"}),
            "02000400000003000007000000\n");
  // Saving under a name in use changes just the options given: levels 3, excluders 2,4 and RTF 7
  // remain. Linktypes may be given by mnemonic, and NT,BT is shown as 1,2.
  Ok({"format", file_, "save", "ABC", "--followed", "NT,BT", "--html-subst", "Note"});
  EXPECT_EQ(Ok({"format", file_, "show", "ABC"}),
            "levels\t3\nexcluders\t2,4\nfollowed\t1,2\nrtf-subst\t7\nhtml-subst\t9\n");
  Ok({"format", file_, "save", "Short"});
  EXPECT_EQ(Ok({"format", file_, "show", "Short"}),
            "levels\t1\nexcluders\t\nfollowed\t\nrtf-subst\t0\nhtml-subst\t0\n");
  EXPECT_EQ(Ok({"format", file_, "list"}), "ABC\nShort\n");

  Ok({"format", file_, "delete", "ABC"});
  EXPECT_EQ(Ok({"format", file_, "list"}), "Short\n");
  const Bytes before = ReadFileBytes(file_);
  for (const Lines& args : {Lines{"show", "ABC"}, Lines{"delete", "ABC"}}) {
    const TRun run = Ravo({"format", file_, args[0], args[1]});
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Err, "ravo: no report format ABC\n");
  }
  // The 0 among the excluders refuses the whole command, so levels 2 is not saved.
  const TRun zero = Ravo({"format", file_, "save", "Short", "--levels", "2", "--excluders", "1,0"});
  EXPECT_EQ(zero.Err, "ravo: Zero always means \"no link\".\n");
  EXPECT_TRUE(ReadFileBytes(file_) == before) << "the file changed";
}

TEST_F(ThesaurusCommands, AFileWithoutWriteAccessIsReadButNotChanged) {
  DefineLinktypes();
  Ok({"add", file_, "cats"});
  Ok({"add", Path("target.the"), "dogs"});
  fs::permissions(file_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // The other user needs an open folder and target file, so that the access to file_ is what stops
  // the command.
  fs::permissions(Path("target.the"), fs::perms::all);
  fs::permissions(dir_, fs::perms::all);
  // Root is not held back by permission bits, so the commands have to run as another user. The
  // trial with --help shows whether switching works at all; if not, the test is skipped.
  const std::string nobody = AsNobody();
  if (!nobody.empty() && Ravo({"--help"}, nobody).Status != 0)
    GTEST_SKIP() << "cannot give up root";
  const Bytes before = ReadFileBytes(file_);

  EXPECT_EQ(Ravo({"terms", file_}, nobody).Out, "CATS\n");
  const TRun add = Ravo({"add", file_, "dogs"}, nobody);
  EXPECT_EQ(add.Status, 1);
  EXPECT_EQ(add.Err, "ravo: " + file_ + ": the file is read-only\n");
  EXPECT_TRUE(ReadFileBytes(file_) == before) << "the file changed";

  fs::permissions(file_, fs::perms::none);
  const TRun load = Ravo({"settings", Path("target.the"), "--from", file_}, nobody);
  EXPECT_EQ(load.Status, 1);
  EXPECT_EQ(load.Err,
            "ravo: Thesaurus " + file_ + " could not be accessed. It may be write protected.\n");
}

}  // namespace
}  // namespace ravo::testing

namespace ravo::testing {
namespace {

TEST_F(ThesaurusCommands, AReciprocalThatLinksUseIsRefusedWithNothingWritten) {
  DefineLinktypes();
  Ok({"link", file_, "RT", "cats", "dogs"});
  const Bytes before = ReadFileBytes(file_);
  // One link command stored RT at CATS and at DOGS, hence the 2 links in the message. The weight 4
  // is given along with the refused reciprocal and must not be saved either.
  const TRun run = Ravo({"linktype", file_, "RT", "--weight", "4", "--reciprocal", "5"});
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(run.Err,
            "ravo: Linktype 3 is used by 2 links; remove them before changing its reciprocal\n");
  EXPECT_TRUE(ReadFileBytes(file_) == before) << "the file changed";
}

}  // namespace
}  // namespace ravo::testing
