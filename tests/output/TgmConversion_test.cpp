// ConvertTgmFile: entries, blank lines, continuations, discarded headings, tags and bad input.
#include "output/TgmConversion.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <set>

#include "output/ConversionText.h"

#include "ConversionFixture.h"
#include "support/SizeLimit.h"

namespace ravo::testing {
namespace {

// A reference line: the tag in columns 1 to 8, spaces in 9 and 10, the text from 11.
std::string Ref(const std::string& tag, const std::string& text) {
  // The count of spaces is unsigned, so a tag must not be longer than 10 bytes, and one of more
  // than 8 would run into columns 9 and 10. "NT" gets 8 spaces, an empty tag 10.
  return tag + std::string(10 - tag.size(), ' ') + text;
}

// The fewest blank lines that end an entry; the line after them is read as a heading.
const Strings kSeparator = {"", "", ""};

Strings Join(std::initializer_list<Strings> parts) {
  Strings all;
  for (const Strings& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Convert() writes the text into the test's folder and converts it there, so "in.tgm" becomes
// "in.the" beside it. A second conversion under the same name finds that file and asks whether to
// replace it; a test that converts repeatedly either removes the file first or queues an answer.
class TgmTest : public ConversionTest {
 protected:
  TConversionResult Convert(const std::string& text, const std::string& name = "in.tgm") {
    return ConvertTgmFile(Write(name, text), prompter_, report_, lists_);
  }
};

TEST_F(TgmTest, EntriesBecomeRecordsWithTheInitialTagTable) {
  const TConversionResult result = Convert(
      Lines(Join({{"ANIMALS", Ref("SN", "Living things"), Ref("NT", "cats"), Ref("NT", "dogs")},
                  kSeparator,
                  {"CATS", Ref("BT", "animals"), Ref("UF", "felines")}})));
  ASSERT_TRUE(result.Made);
  EXPECT_EQ(result.NewPath, Path("in.the"));
  EXPECT_EQ(result.Keys, 2);
  // Three references of ANIMALS and two of CATS. No reverse links are added: DOGS, which is only a
  // target, ends up without an entry of its own.
  EXPECT_EQ(result.Links, 5);
  EXPECT_EQ(result.Discarded, 0);
  EXPECT_EQ(prompter_.Messages(), Strings{});
  EXPECT_EQ(report_.Calls, (Strings{"begin " + Path("in.the"), "+Creating thesaurus from file\r\n",
                                    "end", "made " + Path("in.the")}));
  auto th = OpenFile(result.NewPath);
  EXPECT_EQ(Links(*th, "ANIMALS"), (Strings{"1:Living things", "5:CATS", "5:DOGS"}));
  EXPECT_EQ(Links(*th, "CATS"), (Strings{"4:ANIMALS", "3:FELINES"}));
  EXPECT_EQ(Links(*th, "DOGS"), Strings{"<none>"});
  // Each item is tag=linktype/reverse linktype, so BT=4/5 and NT=5/4 point at each other, and 0
  // means that there is no reverse. Several tags may share a number, as the four note tags share
  // 1.
  EXPECT_EQ(LinktypeTable(*th), (Strings{"SN=1/0", "=1/0", "PN=1/0", "CN=1/0", "USE=2/3", "UF=3/2",
                                         "BT=4/5", "NT=5/4", "RT=6/6"}));
  EXPECT_TRUE(VerifiesClean(result.NewPath));
  // Nothing is left beside it but the input and the new file.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_),
                          std::filesystem::directory_iterator()),
            2);
}

TEST_F(TgmTest, OnlyTheThirdConsecutiveBlankLineEndsAnEntry) {
  struct Case {
    int blanks;
    Strings animals;   // the links of ANIMALS
    std::string cats;  // CATS's first link, or "<none>" when it is no heading
  };
  for (const Case& c : {Case{1, {"5:CATS", "6:CATS"}, "<none>"},
                        Case{2, {"5:CATS", "6:CATS"}, "<none>"}, Case{3, {"5:CATS"}, "6:CATS"}}) {
    SCOPED_TRACE(c.blanks);
    // Without this the second round would meet the file of the first and ask about replacing it.
    std::filesystem::remove(Path("in.the"));
    Strings lines = {"ANIMALS", Ref("NT", "cats")};
    lines.insert(lines.end(), static_cast<size_t>(c.blanks), "");
    // After a separator, a line standing alone with spaces in columns 9 and 10 is a heading;
    // within an entry it is a reference of the current tag.
    lines.push_back(c.blanks == 3 ? "CATS" : Ref("RT", "cats"));
    // CATS is now the open entry, so this reference becomes its link to itself, 6:CATS. With one
    // or two blank lines the RT line above has already gone to ANIMALS.
    if (c.blanks == 3) lines.push_back(Ref("RT", "cats"));
    const TConversionResult result = Convert(Lines(lines));
    ASSERT_TRUE(result.Made);
    auto th = OpenFile(result.NewPath);
    EXPECT_EQ(Links(*th, "ANIMALS"), c.animals);
    EXPECT_EQ(Links(*th, "CATS").front(), c.cats);
  }
}

TEST_F(TgmTest, ContinuationsJoinAndNewReferencesKeepTheirTag) {
  const TConversionResult result = Convert(Lines({
      "ANIMALS", Ref("SN", "Living things   "),
      "          that move",    // text from column 11: a new reference of the current tag
      "        b and breathe",  // text in column 9: continues the reference
      "short",                  // ends before column 9: continues too
      Ref("NT", "cats"), Ref("", "dogs"),  // no tag: NT still
      Ref("BT", "living beings"),          // the last reference, without a blank line after it
  }));
  ASSERT_TRUE(result.Made);
  auto th = OpenFile(result.NewPath);
  // A continuation is joined with one space and keeps its own leading spaces: one plus the eight
  // before "b" make nine. Spaces at the end of a reference are dropped, as after "Living things".
  EXPECT_EQ(Links(*th, "ANIMALS"),
            (Strings{"1:Living things", "1:that move         b and breathe short", "5:CATS",
                     "5:DOGS", "4:LIVING BEINGS"}));
}

TEST_F(TgmTest, HeadingsOutOfOrderAndReferenceLinesAreDiscardedWithTheirReferences) {
  // A heading is compared with the last one accepted, not with the last one read. ANIMALS is below
  // BIRDS and falls out; the second BIRDS would pass if ANIMALS had become the mark, but it equals
  // the first BIRDS and falls out too. "NT lost" sorts after BIRDS, so it is its form as a
  // reference line that discards it.
  const TConversionResult result = Convert(Lines(Join({{"BIRDS", Ref("NT", "owls")},
                                                       kSeparator,
                                                       {"ANIMALS", Ref("NT", "cats")},
                                                       kSeparator,
                                                       {"BIRDS", Ref("RT", "eggs")},
                                                       kSeparator,
                                                       {Ref("NT", "lost"), Ref("NT", "too")},
                                                       kSeparator,
                                                       {"CATS", Ref("BT", "birds")}})));
  ASSERT_TRUE(result.Made);
  EXPECT_EQ(result.Keys, 2);
  EXPECT_EQ(result.Links, 2);
  // ANIMALS, the second BIRDS and the group without a heading, which counts once for its two
  // lines. One message covers all three.
  EXPECT_EQ(result.Discarded, 3);
  EXPECT_EQ(prompter_.Messages(),
            Strings{"message Information||One or more errors were detected in the input file. "
                    "Headings not in the correct order and references without headings will have "
                    "been discarded.|OK"});
  auto th = OpenFile(result.NewPath);
  EXPECT_EQ(AllTerms(*th),
            (std::map<std::string, Strings>{{"BIRDS", {"5:OWLS"}}, {"CATS", {"4:BIRDS"}}}));
}

TEST_F(TgmTest, TextIsFoldedAndTermTargetsUpperCased) {
  // The literal is cut after each \x escape that a hex digit follows, since the escape would
  // otherwise swallow the "c", "a" or "e".
  const TConversionResult result = Convert(Lines(
      {"\xC9"
       "cole \xC7"
       "a stra\xDF"
       "e",
       Ref("SN", "Caf\xE9 note"), Ref("PN", "Public"), Ref("CN", "Catalog"), Ref("", "plain"),
       Ref("USE", "use"), Ref("UF", "uf"), Ref("BT", "b\xE9t"), Ref("NT", "nt"), Ref("RT", "rt")}));
  ASSERT_TRUE(result.Made);
  auto th = OpenFile(result.NewPath);
  // Accented letters become plain capitals even inside a note, hence "CafE", and the sharp s,
  // which has no single base letter, becomes "?". Upper case is applied to the targets of
  // linktypes 2 to 6 only; notes keep their case.
  EXPECT_EQ(Links(*th, "ECOLE CA STRA?E"),
            (Strings{"1:CafE note", "1:Public", "1:Catalog", "1:plain", "2:USE", "3:UF", "4:BET",
                     "5:NT", "6:RT"}));
}

TEST_F(TgmTest, NewTagsAreNumberedFromSevenAndUntaggedLinesStayNotes) {
  const TConversionResult result =
      Convert(Lines(Join({{"ANIMALS", Ref("HN", "History"), Ref("FUN", "fun"), Ref("hn", "More")},
                          kSeparator,
                          {"CATS", Ref("", "untagged note")}})));
  ASSERT_TRUE(result.Made);
  auto th = OpenFile(result.NewPath);
  EXPECT_EQ(Links(*th, "ANIMALS"), (Strings{"7:History", "8:fun", "7:More"}));
  EXPECT_EQ(Links(*th, "CATS"), Strings{"1:untagged note"});
  const Strings table = LinktypeTable(*th);
  // The first nine rows are the initial table. New tags follow in the order met, with no reverse
  // linktype.
  EXPECT_EQ(Strings(table.begin() + 9, table.end()), (Strings{"HN=7/0", "FUN=8/0"}));
}

TEST_F(TgmTest, OverLongHeadingsAndTextsAreCut) {
  const std::string heading(300, 'H');
  const TConversionResult result = Convert(
      Lines({heading, Ref("SN", std::string(240, 'n')), "        " + std::string(100, 'm')}));
  ASSERT_TRUE(result.Made);
  auto th = OpenFile(result.NewPath);
  // The heading is found under its first 241 bytes, the longest that is kept.
  const Strings links = Links(*th, std::string(241, 'H'));
  ASSERT_EQ(links.size(), 1u);
  // The joined text is cut at 255 bytes: 240 + 1 for the joining space + 8 leading spaces + 6 of
  // the 100 letters.
  EXPECT_EQ(links[0],
            "1:" + std::string(240, 'n') + " " + std::string(8, ' ') + std::string(6, 'm'));
  EXPECT_TRUE(VerifiesClean(result.NewPath));
}

TEST_F(TgmTest, EveryLineEndGivesTheSameFile) {
  const Strings lines = Join({{"ANIMALS", Ref("NT", "cats")}, kSeparator, {"CATS"}});
  Bytes first;
  for (const std::string end : {"\r\n", "\n", "\r"}) {
    std::filesystem::remove(Path("in.the"));
    ASSERT_TRUE(Convert(Lines(lines, end)).Made);
    const Bytes bytes = ReadFileBytes(Path("in.the"));
    // The file made from "\r\n" lines is the standard for the other two.
    if (first.empty()) first = bytes;
    EXPECT_EQ(bytes, first);
  }
}

TEST_F(TgmTest, InputThatCannotBeOpenedCreatesNothing) {
  const TConversionResult result = ConvertTgmFile(Path("missing.tgm"), prompter_, report_, lists_);
  EXPECT_FALSE(result.Made);
  EXPECT_EQ(prompter_.Messages(),
            Strings{"message Error||Could not open file " + Path("missing.tgm") + "|OK"});
  // The input is opened before the target is touched, so a failure leaves no empty thesaurus
  // behind.
  EXPECT_FALSE(std::filesystem::exists(Path("missing.the")));
}

TEST_F(TgmTest, AnExistingThesaurusIsReplacedOnlyWhenTheUserAgrees) {
  const Bytes old = FromString("old contents");
  WriteFileBytes(Path("in.the"), old);
  // The answer has to be queued before the conversion, which asks while it runs. After No the old
  // bytes must still be there.
  prompter_.AnswerNext(TMsgAnswer::No);
  EXPECT_FALSE(Convert(Lines({"ANIMALS"})).Made);
  EXPECT_EQ(ReadFileBytes(Path("in.the")), old);
  EXPECT_EQ(prompter_.Messages(), Strings{"message Confirmation||Thesaurus file " + Path("in.the") +
                                          " already exists. Replace it?|YesNo"});

  prompter_.AnswerNext(TMsgAnswer::Yes);
  EXPECT_TRUE(Convert(Lines({"ANIMALS"})).Made);
  EXPECT_TRUE(VerifiesClean(Path("in.the")));
}

TEST_F(TgmTest, ATargetAnotherWriterHoldsIsRefused) {
  const Bytes old = FromString("old contents");
  WriteFileBytes(Path("in.the"), old);
  const int fd = ::open(Path("in.the").c_str(), O_RDONLY);
  // flock locks belong to the open file description, so this one conflicts with a second open of
  // the file even within the same process. It is advisory and does not stop the plain read below,
  // and closing the descriptor releases it.
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  EXPECT_FALSE(Convert(Lines({"ANIMALS"})).Made);
  ::close(fd);
  EXPECT_EQ(ReadFileBytes(Path("in.the")), old);
  // Only the last message is compared, so others may come before it.
  EXPECT_EQ(prompter_.Messages().back(),
            "message Error||" + Path("in.the") + " is in use by another program|OK");
}

TEST_F(TgmTest, AFolderThatCannotBeWrittenGetsTheCreateMessage) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  // The input must be written while the folder still allows it; reading it afterwards needs no
  // write permission.
  const std::string input = Write("in.tgm", Lines({"ANIMALS"}));
  std::filesystem::permissions(dir_, std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::remove);
  const TConversionResult result = ConvertTgmFile(input, prompter_, report_, lists_);
  // Given back before the checks, since deleting anything in the folder needs it as well.
  std::filesystem::permissions(dir_, std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::add);
  EXPECT_FALSE(result.Made);
  EXPECT_EQ(prompter_.Messages(),
            Strings{"message Error||Cannot create thesaurus file " + Path("in.the") + "|OK"});
}

TEST_F(TgmTest, AFailureAtTheEndLeavesNoHalfWrittenFile) {
  // A folder where the new file belongs: everything is written, but the rename fails.
  std::filesystem::create_directory(Path("in.the"));
  const TConversionResult result = Convert(Lines({"ANIMALS"}));
  EXPECT_FALSE(result.Made);
  const Strings messages = prompter_.Messages();
  // The rename error is the second message; the first is only counted here.
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_TRUE(messages[1].starts_with("message Error||Cannot rename new file to " + Path("in.the")))
      << messages[1];
  EXPECT_TRUE(std::filesystem::is_directory(Path("in.the")));
  // The input and the folder named in.the are all that may remain, so the temporary file has to be
  // gone.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_),
                          std::filesystem::directory_iterator()),
            2);
}

// A disk that fills up while the new file is written (by the thread that writes it, and synced
// as it grows): the error is reported, the old thesaurus stays as it was and no temporary file is
// left, whatever part of the file the limit cuts.
TEST_F(TgmTest, AFullDiskLeavesTheOldThesaurusAsItWas) {
  // About 1 MB of thesaurus; each limit falls short of it.
  Strings lines;
  for (int i = 0; i < 20000; ++i) {
    // Six digits in every number keep the headings in ascending order as text, so none is
    // discarded. The targets below need no order and go unpadded.
    lines.push_back("TERM " + std::to_string(100000 + i));
    lines.push_back(Ref("NT", "NARROWER TERM " + std::to_string(i)));
    lines.insert(lines.end(), kSeparator.begin(), kSeparator.end());
  }
  // Written by the parent before any limit applies; only the child's files are cut short.
  const std::string input = Write("in.tgm", Lines(lines));
  for (const int64_t limit : {int64_t{1000}, int64_t{300000}, int64_t{600000}}) {
    SCOPED_TRACE(limit);
    const Bytes old = FromString("old contents");
    // Put back in each round, so that each limit is tested against the same old file.
    WriteFileBytes(Path("in.the"), old);
    // A failed EXPECT in the child would not reach this process, so the child returns its verdict
    // as a status: 0 when nothing was made and the last message names the write error EFBIG, which
    // a write past the limit gives.
    const int status = InChildWithFileSizeLimit(limit, [&] {
      prompter_.AnswerNext(TMsgAnswer::Yes);
      const TConversionResult result = ConvertTgmFile(input, prompter_, report_, lists_);
      const std::string expected = "message Error||Cannot write ";
      const std::string last = prompter_.Messages().back();
      return !result.Made && last.starts_with(expected) &&
                     last.find(std::strerror(EFBIG)) != std::string::npos
                 ? 0
                 : 1;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ReadFileBytes(Path("in.the")), old);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_),
                            std::filesystem::directory_iterator()),
              2);  // in.tgm and in.the
  }
}

TEST_F(TgmTest, RandomEntriesAgainstAModel) {
  // Entries made as structures, written out as TGM text, and what each accepted heading must hold.
  const Strings tags = {"SN", "BT", "NT", "RT", "USE", "UF", "CN", "HN", "XQ"};
  // The model's own copy of the initial numbers, kept apart from the converter's table so that a
  // mistake there shows up as a difference.
  const std::map<std::string, int> known = {{"SN", 1}, {"PN", 1}, {"CN", 1}, {"USE", 2},
                                            {"UF", 3}, {"BT", 4}, {"NT", 5}, {"RT", 6}};
  for (const unsigned seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    std::filesystem::remove(Path("in.the"));
    std::mt19937 random(seed);
    // Gives 0 to n - 1, so n must not be 0.
    auto pick = [&](size_t n) { return static_cast<size_t>(random() % n); };
    auto word = [&](size_t length) {
      std::string w;
      for (size_t i = 0; i < length; ++i) w.push_back(static_cast<char>('a' + pick(26)));
      return w;
    };
    // Each seed converts into a new thesaurus, so the numbering starts afresh at 7.
    std::map<std::string, int> numbers = known;
    int next = 7;
    std::map<std::string, Strings> model;
    Strings lines;
    std::string last;
    int discarded = 0;
    std::set<std::string> ascending;
    while (ascending.size() < 400) ascending.insert(word(3 + pick(10)));
    // 400 distinct headings are enough: each of the 400 entries takes at most one of them.
    auto nextHeading = ascending.begin();
    for (int entry = 0; entry < 400; ++entry) {
      // Ascending headings, now and then one that is not.
      const std::string heading =
          pick(20) == 0 && !last.empty() ? last.substr(0, 1) : *nextHeading++;
      const bool taken = heading > last;
      if (taken) last = heading;
      discarded += !taken;
      lines.push_back(heading);
      Strings links;
      std::string tag;  // each entry starts untagged
      for (size_t ref = pick(6); ref > 0; --ref) {
        // A blank tag column keeps the tag of the reference before (none at the entry's start).
        const bool tagged = pick(3) != 0;
        if (tagged) tag = tags[pick(tags.size())];
        // A reference of one to three lines, the later ones continuing in column 9.
        std::string text = word(1 + pick(40));
        lines.push_back(Ref(tagged ? tag : "", text));
        for (size_t more = pick(3); more > 0; --more) {
          const std::string part = word(1 + pick(30));
          // The "x" puts text into column 9, which makes the line a continuation and not a new
          // reference.
          lines.push_back(std::string(8, ' ') + "x" + part);
          // The same joining as the converter's. The longest text is 40 + 2 * (1 + 8 + 31 - 0) =
          // 120 bytes, far below the 255 at which texts are cut.
          text += " " + std::string(8, ' ') + "x" + part;
        }
        // At most two, since a third would end the entry. Blank lines after the last reference
        // merely lengthen the separator that follows.
        if (pick(4) == 0) lines.insert(lines.end(), 1 + pick(2), "");  // inside the entry
        // Done for discarded entries too: a tag first met under a discarded heading still uses up
        // a number, and later tags count on from there.
        if (!tag.empty() && !numbers.count(tag)) numbers[tag] = next++;
        const int lt = tag.empty() ? 1 : numbers[tag];
        links.push_back(std::to_string(lt) + ":" + (lt >= 2 && lt <= 6 ? UpperCase(text) : text));
      }
      if (taken) {
        // A discarded entry leaves no trace in the model apart from the tag numbers. An accepted
        // one without references stays as a term with an empty list.
        std::string key = heading;
        for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        model[key] = links;
      }
      lines.insert(lines.end(), 3 + pick(2), "");
    }
    const TConversionResult result = Convert(Lines(lines));
    ASSERT_TRUE(result.Made);
    EXPECT_EQ(result.Discarded, discarded);
    EXPECT_TRUE(VerifiesClean(result.NewPath));
    auto th = OpenFile(result.NewPath);
    // Compared as a plain truth value, so a failure does not print both maps in full.
    EXPECT_TRUE(AllTerms(*th) == model);
  }
}

TEST_F(TgmTest, RealTgmFilesWithAndWithoutWrappingGiveTheSameTerms) {
  const std::filesystem::path data = SharedData();
  if (data.empty()) GTEST_SKIP() << "no shared data";
  std::map<std::string, Strings> terms[2];
  int i = 0;
  for (const char* name : {"loc-tgm-full.tgm", "loc-tgm-full-wrap72.tgm"}) {
    // The new file is made beside its input, so the shared files are copied, and under different
    // names so that the second conversion does not meet the first one's result.
    const std::string copy = Path(std::string("copy") + std::to_string(i) + ".tgm");
    std::filesystem::copy_file(data / "thesauri" / name, copy);
    const TConversionResult result = ConvertTgmFile(copy, prompter_, report_, lists_);
    ASSERT_TRUE(result.Made) << name;
    EXPECT_EQ(result.Discarded, 0) << name;
    EXPECT_EQ(result.Keys, 12068) << name;
    EXPECT_TRUE(VerifiesClean(result.NewPath)) << name;
    auto th = OpenFile(result.NewPath);
    terms[i++] = AllTerms(*th);
  }
  EXPECT_EQ(terms[0].size(), 12068u);
  // The wrapped file's continuation lines must join up to exactly the text of the unwrapped one.
  EXPECT_TRUE(terms[0] == terms[1]);
}

}  // namespace
}  // namespace ravo::testing
