// ConvertDelimitedFile: the worked example byte for byte, fields, mnemonics, settings and order.
#include "output/DelimitedConversion.h"

#include <filesystem>
#include <random>
#include <set>

#include "ConversionFixture.h"
#include "storage/Bytes.h"
#include "storage/FileFormat.h"

namespace ravo::testing {
namespace {

// Runs ConvertDelimitedFile on small input files and checks the thesaurus it makes, both as raw
// bytes and as read back through TThesaur. Convert writes the text to the scratch folder, and the
// output takes the input's base name there, so in.txt becomes in.the. Settings builds a thesaurus
// whose linktypes and weight the conversion takes over; without one, mnemonics are numbered from
// 1. The prompter and report are shared with the fixture and keep recording, so tests that build
// settings first clear the prompter's calls before they check messages. One test compares random
// input with a plain model of the rules.
class DelimitedTest : public ConversionTest {
 protected:
  // A settings thesaurus defining NT (5, reciprocal 4), BT (4, reciprocal 5) and SN (1).
  std::string Settings(const std::string& name = "settings") {
    auto th = Open(name);
    // One call sets both directions: the table later reads NT=5/4 and BT=4/5. SN gets no
    // reciprocal, which is what makes its targets keep their case.
    th->SetReciprocal(5, 4);
    th->SetMnemonic(5, "NT");
    th->SetMnemonic(4, "BT");
    th->SetMnemonic(1, "SN");
    // The weight is a marker: tests read the 3 back from the converted file to show that more than
    // the mnemonics is carried over.
    th->SetWeight(5, 3);
    return th->FileName();
  }

  TConversionResult Convert(const std::string& text, const std::string& settings = "",
                            char delimiter = '!', const std::string& name = "in.txt") {
    return ConvertDelimitedFile(Write(name, text), delimiter, settings, prompter_, report_, lists_);
  }
};

// A last data block: next pointer 0, its size, its bytes.
Bytes Record(const std::string& data) {
  // The first four bytes stay zero as the next pointer, which marks the last block. The size at
  // offset 4 counts the header too: the 31 data bytes of ANIMALS give 37.
  uint8_t header[6] = {};
  PutInt16(header + 4, static_cast<int16_t>(data.size() + 6));
  return FromString(std::string(reinterpret_cast<const char*>(header), 6) + data);
}

TEST_F(DelimitedTest, TheAnimalsExampleByteForByte) {
  const std::string settings = Settings();
  prompter_.Calls.clear();
  const TConversionResult result = Convert(
      Lines({"ANIMALS!NT!cats", "ANIMALS!NT!dogs", "ANIMALS!SN!Living things", "CATS!BT!animals"}),
      settings);
  ASSERT_TRUE(result.Made);
  EXPECT_EQ(result.Keys, 2);
  EXPECT_EQ(result.Links, 4);
  EXPECT_EQ(prompter_.Messages(), Strings{});
  EXPECT_EQ(report_.Calls, (Strings{"begin " + Path("in.the"), "+Creating thesaurus from file\r\n",
                                    "=1 ANIMALS", "=2 CATS", "end", "made " + Path("in.the")}));

  // Linktype 5 as two bytes, low byte first, then each target behind its length byte, then a zero
  // that ends the group; linktype 1 follows in the same way, with 0x0D for the 13 letters of the
  // note. The second closing zero ends the record. The literals are split because a hex escape
  // would otherwise swallow the C of CATS or the D of DOGS as further digits, and the explicit
  // lengths keep the zero bytes inside.
  Bytes expected = Record(std::string("\x05\x00\x04"
                                      "CATS\x04"
                                      "DOGS\x00\x01\x00\x0D",
                                      16) +
                          "Living things" + std::string(2, '\0'));
  const Bytes cats =
      Record(std::string("\x04\x00\x07"
                         "ANIMALS\x00\x00",
                         12));
  expected.insert(expected.end(), cats.begin(), cats.end());
  const Bytes file = ReadFileBytes(result.NewPath);
  // The records start right behind the bytes of a new file, in heading order and without gaps. The
  // length check comes first so that the range below stays inside the buffer.
  ASSERT_GE(file.size(), idb::kNewFileSize + expected.size());
  EXPECT_EQ(Bytes(file.begin() + idb::kNewFileSize,
                  file.begin() + idb::kNewFileSize + static_cast<long>(expected.size())),
            expected);

  auto th = OpenFile(result.NewPath);
  // DOGS occurs only as a target, so it gets no key of its own: the conversion adds no reciprocal
  // links. CATS has its BT link only because the input has a line for it.
  EXPECT_EQ(Links(*th, "DOGS"), Strings{"<none>"});
  EXPECT_EQ(LinktypeTable(*th), (Strings{"NT=5/4", "BT=4/5", "SN=1/0"}));
  EXPECT_EQ(th->Weight(5), 3);  // the settings keys came along
  // The settings lie under keys that begin with a zero byte. They sort before " ", where AllTerms
  // starts, so they never show up among the terms.
  EXPECT_TRUE(th->FindKey(std::string(1, '\0')));
  EXPECT_TRUE(VerifiesClean(result.NewPath));
}

TEST_F(DelimitedTest, FieldDelimiterAnswers) {
  for (const auto& [answer, delimiter] :
       std::vector<std::pair<std::string, char>>{{"", '\t'}, {";;", ';'}, {"!", '!'}, {"|x", '|'}})
    EXPECT_EQ(FieldDelimiterFromAnswer(answer), delimiter) << answer;
  // No answer is queued here, which counts as a cancel and gives the default. An empty answer is
  // something else: it means Tab.
  EXPECT_EQ(AskFieldDelimiter(prompter_), '!');  // cancelled
  prompter_.InputNext("");
  EXPECT_EQ(AskFieldDelimiter(prompter_), '\t');
  EXPECT_EQ(prompter_.Calls.back(),
            "input Field delimiter|Enter a single character, or nothing for Tab.|!");
}

TEST_F(DelimitedTest, LinesMnemonicsAndTargets) {
  const TConversionResult result =
      Convert(Lines({
                  "no delimiter at all", "ANIMALS;NT;cats",
                  "ANIMALS;HN;History of them",  // new: 1 without settings
                  "ANIMALS;hn;more history",     // the same mnemonic whatever its case
                  "ANIMALS;",                    // no second delimiter: skipped
                  "BIRDS;BT",                    // skipped without error, no key
                  "CATS;BT;",                    // the heading alone
                  "DOGS;;",                      // the heading alone, no linktype
                  "EELS;RT; spaced ",            // fields are not trimmed
              }),
              "", ';');
  ASSERT_TRUE(result.Made);
  EXPECT_EQ(result.Discarded, 0);
  auto th = OpenFile(result.NewPath);
  // Without settings no linktype has a reciprocal, so even NT targets keep their case. CATS and
  // DOGS are keys without links, since an empty target adds the heading alone.
  EXPECT_EQ(AllTerms(*th), (std::map<std::string, Strings>{
                               {"ANIMALS", {"1:cats", "2:History of them", "2:more history"}},
                               {"CATS", {}},
                               {"DOGS", {}},
                               {"EELS", {"4: spaced "}}}));
  // Numbers follow first use. "hn" reuses 2 and leaves the first spelling in the table, BT gets 3
  // although its target is empty, and the empty mnemonic of DOGS takes no number.
  EXPECT_EQ(LinktypeTable(*th), (Strings{"NT=1/0", "HN=2/0", "BT=3/0", "RT=4/0"}));
}

TEST_F(DelimitedTest, AHeadingIsOneKeyWhateverTheLinesThatGiveIt) {
  const std::string longField(300, 'C');
  const TConversionResult result = Convert(Lines({
      "BIRDS!BT",       // no second delimiter: no key yet
      "BIRDS!NT!owls",  // the same field: the key now
      "birds!NT!eggs",  // another field, the same heading
      "BIRDS!NT!hens",
      longField + "!NT!a",  // cut to the key limit
      longField + "!NT!b",
      "D!NT!d",
      "A!NT!x",  // out of order, each time
      "A!NT!y",
  }));
  ASSERT_TRUE(result.Made);
  EXPECT_EQ(result.Keys, 3);
  // Both A lines count, though they share one heading: A sorts before D, the last heading kept,
  // and a discarded line does not become the new last heading.
  EXPECT_EQ(result.Discarded, 2);
  auto th = OpenFile(result.NewPath);
  EXPECT_EQ(AllTerms(*th),
            (std::map<std::string, Strings>{{"BIRDS", {"1:owls", "1:eggs", "1:hens"}},
                                            {std::string(241, 'C'), {"1:a", "1:b"}},
                                            {"D", {"1:d"}}}));
}

TEST_F(DelimitedTest, NewMnemonicsFollowTheSettingsHighest) {
  const TConversionResult result =
      Convert(Lines({"ANIMALS!NT!cats", "ANIMALS!XX!Kept Case", "ANIMALS!YY!y"}), Settings());
  ASSERT_TRUE(result.Made);
  auto th = OpenFile(result.NewPath);
  // The highest linktype in the settings is 5, so XX and YY become 6 and 7. Only NT has a
  // reciprocal, hence CATS in capitals beside "Kept Case".
  EXPECT_EQ(Links(*th, "ANIMALS"), (Strings{"5:CATS", "6:Kept Case", "7:y"}));
  EXPECT_EQ(LinktypeTable(*th), (Strings{"NT=5/4", "BT=4/5", "SN=1/0", "XX=6/0", "YY=7/0"}));
}

TEST_F(DelimitedTest, OutOfOrderEmptyAndControlHeadingsAreDiscardedAndCounted) {
  const TConversionResult result = Convert(Lines({"!NT!before any", "BIRDS!NT!owls", "ANIMALS!NT!x",
                                                  "\x01"
                                                  "CTRL!NT!y",
                                                  "!NT!empty", "birds!NT!eggs", "CATS!NT!z"}));
  ASSERT_TRUE(result.Made);
  // The four are the two empty headings, ANIMALS after BIRDS, and the heading with the control
  // byte. BIRDS stays the last heading throughout, so "birds!NT!eggs" still joins it. One message
  // covers all four, and the thesaurus is made all the same.
  EXPECT_EQ(result.Discarded, 4);
  EXPECT_EQ(result.Keys, 2);
  EXPECT_EQ(prompter_.Messages(),
            Strings{"message Information||One or more errors were detected in the input file. "
                    "Check whether all the lines were in order.|OK"});
  auto th = OpenFile(result.NewPath);
  EXPECT_EQ(AllTerms(*th),
            (std::map<std::string, Strings>{{"BIRDS", {"1:owls", "1:eggs"}}, {"CATS", {"1:z"}}}));
}

TEST_F(DelimitedTest, ALongRecordIsWrittenAsConsecutiveRecords) {
  Strings lines;
  for (int i = 0; i < 30; ++i) lines.push_back("ANIMALS!SN!note number " + std::to_string(i));
  const TConversionResult result = Convert(Lines(lines));
  ASSERT_TRUE(result.Made);
  // 30 notes of 15 or 16 bytes, 2 bytes of linktype and 2 closing zeros: 3 blocks of 255 at most.
  const Bytes file = ReadFileBytes(result.NewPath);
  int32_t pos = idb::kNewFileSize;
  std::string data;
  int blocks = 0;
  for (;;) {
    const int32_t next = GetInt32(&file[static_cast<size_t>(pos)]);
    const int16_t size = GetInt16(&file[static_cast<size_t>(pos) + 4]);
    ASSERT_LE(size, 255 + 6);
    data.append(reinterpret_cast<const char*>(&file[static_cast<size_t>(pos) + 6]),
                static_cast<size_t>(size - 6));
    ++blocks;
    if (next == 0) break;
    // The pointer is a file position and the size includes the header, so position plus size is
    // the first byte behind this block.
    EXPECT_EQ(next, pos + size);  // the next block follows at once
    pos = next;
  }
  EXPECT_EQ(blocks, 2);
  // Two bytes of linktype, 30 length bytes, ten notes of 13 bytes, twenty of 14 and two closing
  // zeros make 444 bytes: too many for one block of 255, few enough for two.
  EXPECT_EQ(data.size(), 2 + 30 + 10 * 13 + 20 * 14 + 2u);
  auto th = OpenFile(result.NewPath);
  EXPECT_EQ(Links(*th, "ANIMALS").size(), 30u);
}

TEST_F(DelimitedTest, TheIndexIsAChainOfBlocks) {
  Strings lines;
  for (int i = 0; i < 3000; ++i) lines.push_back("TERM " + std::to_string(100000 + i) + "!!");
  const TConversionResult result = Convert(Lines(lines));
  ASSERT_TRUE(result.Made);
  EXPECT_EQ(result.Keys, 3000);
  EXPECT_TRUE(VerifiesClean(result.NewPath));
  // The root holds the settings keys, the last with the terms on its right. From there each
  // block's leftmost subtree is the block filled before it, and no entry has a right subtree.
  const Bytes file = ReadFileBytes(result.NewPath);
  const uint8_t* root = &file[idb::kRootPosition];
  EXPECT_EQ(GetInt32(root), 0);
  Strings rootKeys;
  int32_t block = 0;
  // An entry is a length byte, the key and two 4-byte numbers, so the step is the key length plus
  // 9; a zero length ends the block. The second number is the right subtree, and after the loop
  // `block` holds that of the last entry, where the walk below begins.
  for (int at = idb::kFirstEntry; root[at] != 0; at += root[at] + 9) {
    rootKeys.push_back(std::string(reinterpret_cast<const char*>(&root[at + 1]), root[at]));
    block = GetInt32(&root[at + 1 + root[at] + 4]);
  }
  EXPECT_EQ(rootKeys, (Strings{std::string(1, '\0'), std::string("\0\1", 2)}));
  int depth = 0;
  std::set<int32_t> seen;
  int rightSubtrees = 0;
  // The set of visited positions ends the walk if a pointer leads back to an earlier block, so a
  // faulty index fails the checks instead of looping forever.
  while (block != 0 && seen.insert(block).second) {
    ++depth;
    const uint8_t* b = &file[static_cast<size_t>(block)];
    for (int at = idb::kFirstEntry; b[at] != 0; at += b[at] + 9)
      rightSubtrees += GetInt32(&b[at + 1 + b[at] + 4]) != 0;
    // The first four bytes of a block point to its leftmost subtree, one level down and with
    // smaller keys.
    block = GetInt32(b);
  }
  EXPECT_EQ(rightSubtrees, 0);
  EXPECT_GT(depth, 100);  // 3000 keys of 11 bytes, about 12 to a block
  auto th = OpenFile(result.NewPath);
  EXPECT_EQ(AllTerms(*th).size(), 3000u);
}

TEST_F(DelimitedTest, RandomInputAgainstAModel) {
  for (const unsigned seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    // Each round writes the same in.the, so the file of the round before has to go first. The
    // settings get a name per seed for the same reason.
    std::filesystem::remove(Path("in.the"));
    std::mt19937 random(seed);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    // Mnemonics on either side of sixteen bytes, which are looked at together.
    const Strings mnemonics = {"NT",
                               "BT",
                               "SN",
                               "ZZ",
                               "FIFTEEN-BYTES-M",
                               "SIXTEEN-BYTES-MN",
                               "SEVENTEEN-BYTES-M",
                               "A-MNEMONIC-OF-TWENTY-FOUR"};
    std::map<std::string, Strings> model;
    Strings lines;
    std::string heading = "A";
    for (int i = 0; i < 2000; ++i) {
      // A longer heading sorts after its own prefix, so growth keeps the order, while halving goes
      // back. After AKQZ is cut to AK, lines are dropped until the heading passes AKQZ again: AKT
      // does, AKB does not.
      if (pick(3) == 0) heading += static_cast<char>('A' + pick(26));              // ascending
      if (pick(50) == 0) heading.resize(std::max<size_t>(1, heading.size() / 2));  // maybe not
      const std::string mnemonic =
          mnemonics[static_cast<size_t>(pick(static_cast<int>(mnemonics.size())))];
      std::string target;
      // Lengths on either side of 32 bytes, which are taken whole; letters of both cases.
      if (pick(10) != 0)
        for (int n = 1 + pick(pick(2) == 0 ? 40 : 300); n > 0; --n)
          target += static_cast<char>((pick(2) == 0 ? 'a' : 'A') + pick(26));
      lines.push_back(heading + "!" + mnemonic + "!" + target);
    }
    // The model: headings kept in order, fields cut, targets of NT and BT upper-cased, new
    // mnemonics numbered as they are met.
    std::string last;
    std::map<std::string, int> linktype = {{"NT", 5}, {"BT", 4}, {"SN", 1}};
    int next = 6;
    for (const std::string& line : lines) {
      const size_t p1 = line.find('!');
      const size_t p2 = line.find('!', p1 + 1);
      std::string h = line.substr(0, p1);
      // Equal headings pass, so repeated lines add to the same key. A dropped line must leave
      // before the mnemonic is looked up, because it may not use up a linktype number.
      if (h < last) continue;
      last = h;
      const std::string m = line.substr(p1 + 1, p2 - p1 - 1);
      if (!linktype.count(m)) linktype[m] = next++;
      // Targets are cut at 242 bytes, one more than the 241 of a key.
      std::string t = line.substr(p2 + 1, 242);
      if (m == "NT" || m == "BT")
        for (char& c : t) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      // The entry is created before the target is tested, so a heading with only empty targets is
      // still expected as a key.
      Strings& links = model[h.substr(0, 241)];
      if (!t.empty()) links.push_back(std::to_string(linktype[m]) + ":" + t);
    }
    const TConversionResult result =
        Convert(Lines(lines), Settings("settings" + std::to_string(seed)));
    ASSERT_TRUE(result.Made);
    EXPECT_TRUE(VerifiesClean(result.NewPath));
    auto th = OpenFile(result.NewPath);
    EXPECT_TRUE(AllTerms(*th) == model);
  }
}

TEST_F(DelimitedTest, SettingsFromTheFileThatWillBeReplaced) {
  // Named "in" so that the settings file is the very in.the that converting in.txt would write.
  const std::string settings = Settings("in");
  prompter_.Calls.clear();
  const Bytes old = ReadFileBytes(settings);
  prompter_.AnswerNext(TMsgAnswer::No);
  EXPECT_FALSE(Convert(Lines({"ANIMALS!NT!cats"}), settings).Made);
  EXPECT_EQ(prompter_.Messages(),
            Strings{"message Confirmation||You asked for settings to be loaded from the *.the "
                    "file that will be created. As a result, most existing settings will be lost. "
                    "Proceed anyway?|YesNo"});
  // Answering No must leave the old file untouched to the byte, not merely readable.
  EXPECT_EQ(ReadFileBytes(settings), old);

  prompter_.AnswerNext(TMsgAnswer::Yes);
  const TConversionResult result = Convert(Lines({"ANIMALS!NT!cats", "ANIMALS!QQ!q"}), settings);
  ASSERT_TRUE(result.Made);
  // The two messages are the confirmation from each of the two runs; agreeing to it also covers
  // the replacement.
  EXPECT_EQ(prompter_.Messages().size(), 2u);  // no question about replacing it
  auto th = OpenFile(result.NewPath);
  EXPECT_EQ(Links(*th, "ANIMALS"), (Strings{"5:CATS", "6:q"}));
  EXPECT_EQ(LinktypeTable(*th), (Strings{"NT=5/4", "BT=4/5", "SN=1/0", "QQ=6/0"}));
  EXPECT_EQ(th->Weight(5), 3);
}

TEST_F(DelimitedTest, BadInputAndSettingsCreateNothing) {
  EXPECT_FALSE(Convert(Lines({"A!B!C"}), Path("nosuch.the")).Made);
  EXPECT_EQ(prompter_.Messages(),
            Strings{"message Error||Cannot open file " + Path("nosuch.the") + "|OK"});
  EXPECT_FALSE(std::filesystem::exists(Path("nosuch.the")));
  EXPECT_FALSE(std::filesystem::exists(Path("in.the")));

  prompter_.Calls.clear();
  // Called directly, since Convert would first create the input file.
  EXPECT_FALSE(ConvertDelimitedFile(Path("missing.txt"), '!', "", prompter_, report_, lists_).Made);
  EXPECT_EQ(prompter_.Messages(),
            Strings{"message Error||Cannot open file " + Path("missing.txt") + "|OK"});
  EXPECT_FALSE(std::filesystem::exists(Path("missing.the")));
}

TEST_F(DelimitedTest, RealDelimitedFiles) {
  const std::filesystem::path data = SharedData();
  if (data.empty()) GTEST_SKIP() << "no shared data";
  // The six usual linktypes as settings.
  std::string settings;
  {
    // The inner scope ends the life of this thesaurus before the conversion reads its file. RT is
    // its own reciprocal.
    auto th = Open("six");
    th->SetReciprocal(2, 3);
    th->SetReciprocal(4, 5);
    th->SetReciprocal(6, 6);
    for (const auto& [lt, m] : std::vector<std::pair<int16_t, std::string>>{
             {1, "SN"}, {2, "USE"}, {3, "UF"}, {4, "BT"}, {5, "NT"}, {6, "RT"}})
      th->SetMnemonic(lt, m);
    settings = th->FileName();
  }
  // Copied into the scratch folder because the output is written beside the input.
  std::filesystem::copy_file(data / "thesauri" / "stw-full.txt", Path("stw.txt"));
  TConversionResult result =
      ConvertDelimitedFile(Path("stw.txt"), '!', settings, prompter_, report_, lists_);
  ASSERT_TRUE(result.Made);
  EXPECT_EQ(result.Keys, 13446);
  EXPECT_EQ(result.Links, 54275);
  EXPECT_EQ(result.Discarded, 0);
  EXPECT_TRUE(VerifiesClean(result.NewPath));

  std::filesystem::copy_file(data / "thesauri" / "loc-tgm-full.txt", Path("loc.txt"));
  result = ConvertDelimitedFile(Path("loc.txt"), '!', "", prompter_, report_, lists_);
  ASSERT_TRUE(result.Made);
  auto th = OpenFile(result.NewPath);
  // With no settings, each linktype comes from a mnemonic in the file, and none may be left
  // without a name.
  for (const TStringPair& entry : th->Linktypes) EXPECT_FALSE(entry.Text.empty());
}

}  // namespace
}  // namespace ravo::testing
