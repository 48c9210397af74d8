// Tests of the thesaurus file's records: opening, settings loaded, and the byte layout of each key.
#include <filesystem>

#include "ThesaurusFixture.h"

namespace ravo::testing {
namespace {

using RecordsTest = ThesaurusTest;

TEST_F(RecordsTest, NewBaseNameCreatesEmptyFileWithDefaults) {
  auto th = Open("animals");
  // The whole list is compared, so creating a file gives this one message and no other.
  EXPECT_EQ(prompter_.Messages(), Strings{"message Information|About to create new file||OK"});
  EXPECT_EQ(th->FileName(), Path("animals.the"));
  EXPECT_EQ(std::filesystem::file_size(Path("animals.the")), 260u);
  EXPECT_TRUE(th->Linktypes.empty());
  EXPECT_TRUE(th->Weights.empty() && th->Incompatibles.empty() && th->CompoundReciprocals.empty() &&
              th->ArrowStyles.empty() && th->TransformRules.empty());
  EXPECT_EQ(th->KeywordLinktype, 0);
  // Levels starts at 1, unlike the keyword linktype, which starts at 0.
  EXPECT_EQ(th->Levels, 1);
  EXPECT_EQ(th->FormatName, "");
}

TEST_F(RecordsTest, ExistingFileIsFoundWhateverTheCaseOfItsExtension) {
  // 260 zero bytes are the size of a newly created empty file, enough for Open to accept it below.
  for (const char* name : {"a.THE", "b.The", "c.the"}) WriteFileBytes(Path(name), Bytes(260, 0));
  // The name comes back as it is spelled on disk. Only when no file is found, as for d, is the
  // lower-case extension added.
  EXPECT_EQ(ThesaurusFileName(Path("a")), Path("a.THE"));
  EXPECT_EQ(ThesaurusFileName(Path("b")), Path("b.The"));
  EXPECT_EQ(ThesaurusFileName(Path("c")), Path("c.the"));
  EXPECT_EQ(ThesaurusFileName(Path("d")), Path("d.the"));
  Open("b");
  EXPECT_TRUE(prompter_.Messages().empty());  // opened, not created
}

TEST_F(RecordsTest, BaseNameCutsOnlyInsideTheFileName) {
  // The dot in the folder name v2.0 must not be taken for the start of an extension.
  EXPECT_EQ(ThesaurusBaseName("/data/v2.0/animals"), "/data/v2.0/animals");
  EXPECT_EQ(ThesaurusBaseName("/data/v2.0/animals.the"), "/data/v2.0/animals");
  // Only the last extension goes, in whatever case, so ".old" stays part of the base name.
  EXPECT_EQ(ThesaurusBaseName("animals.old.THE"), "animals.old");
}

TEST_F(RecordsTest, LinktypeTableAndWeightsLayout) {
  {
    auto th = Open();
    // The entry is put in the list directly, so 4 gets no entry of its own as it would through
    // SetReciprocal.
    th->Linktypes.push_back({"BT", {3, 4}});
    th->SetWeight(3, 80);  // also written by SaveLinktypes
    th->SaveLinktypes();
    // Numbers are int16 with the low byte first: linktype 3, reciprocal 4, then a length byte and
    // the mnemonic. An int16 0 ends the table, which is why 0 cannot be a linktype.
    EXPECT_EQ(Data(*th, thekeys::kLinktypes), (Bytes{3, 0, 4, 0, 2, 'B', 'T', 0, 0}));
    EXPECT_EQ(Data(*th, thekeys::kWeights), (Bytes{3, 0, 80, 0, 0, 0}));
  }
  // The first object is closed by now, so these values come from the file.
  auto th = Open();
  ASSERT_EQ(th->Linktypes.size(), 1u);
  EXPECT_EQ(th->GetMnemonic(3), "BT");
  EXPECT_EQ(th->Reciprocal(3), 4);
  EXPECT_EQ(th->Weight(3), 80);
}

TEST_F(RecordsTest, TermLinkListIsGroupedByLinktypeAndTargetsInByteOrder) {
  auto th = Open();
  th->PutLink(2, "T", "B");
  th->PutLink(2, "T", "A");
  th->PutLink(1, "T", "C");
  // Group 1 holds C and group 2 holds A and B, each target behind its length byte. A zero length
  // ends a group, and an int16 0 in place of a linktype ends the list.
  EXPECT_EQ(Data(*th, "T"), (Bytes{1, 0, 1, 'C', 0, 2, 0, 1, 'A', 1, 'B', 0, 0, 0}));
  // The count is of targets, not of groups: three links in two groups.
  EXPECT_EQ(th->LinkCount, 3);
  th->PutLink(0, "T", "A");
  th->PutLink(0, "T", "B");
  th->PutLink(0, "T", "C");
  // Removing the last link leaves these bytes in place, so the term stays live and does not become
  // a deleted one.
  EXPECT_EQ(Data(*th, "T"), (Bytes{0, 0, 0}));  // an empty list
  EXPECT_EQ(th->LinkCount, 0);
}

TEST_F(RecordsTest, ReadLinksAcceptsGroupsInAnyOrderAndRepeatedLinktypes) {
  auto th = Open();
  ASSERT_TRUE(th->AddKey("T"));
  // The groups are 5:Z, 1:Y and 5:X, then the end mark. The 9:W after it must not be read.
  const Bytes data{5, 0, 1, 'Z', 0, 1, 0, 1, 'Y', 0, 5, 0, 1, 'X', 0, 0, 0, 9, 0, 1, 'W', 0};
  th->WriteData(data.data(), static_cast<int>(data.size()));
  EXPECT_EQ(Links(*th, "T"), (Strings{"5:Z", "1:Y", "5:X"}));  // stops at the int16 0
  th->PutLink(1, "T", "A");  // the new link goes before the first link it does not follow
  // The list is not sorted again: 1:A goes before 5:Z although a group 1 follows later, and the
  // two groups of 5 stay apart.
  EXPECT_EQ(Links(*th, "T"), (Strings{"1:A", "5:Z", "1:Y", "5:X"}));
}

TEST_F(RecordsTest, KeywordSettingsLayoutAndShortRecord) {
  {
    auto th = Open();
    th->KeywordLinktype = 7;
    th->KeywordSuffix = '*';
    th->PluralsSeparately = 1;
    th->SaveKeywordSettings();
    // The record is an int16 linktype, then one byte for the suffix and one for the plurals
    // setting.
    EXPECT_EQ(Data(*th, thekeys::kKeywordSettings), (Bytes{7, 0, '*', 1}));
    // AddKey also succeeds for a key that exists, and WriteData then replaces its four bytes with
    // two.
    ASSERT_TRUE(th->AddKey(thekeys::kKeywordSettings));
    const uint8_t shortRecord[] = {9, 0};
    th->WriteData(shortRecord, 2);
  }
  auto th = Open();
  // Memory still held 7 when the first object was closed, so reading 9 shows that closing does not
  // save the settings again. The missing bytes count as 0.
  EXPECT_EQ(th->KeywordLinktype, 9);
  EXPECT_EQ(th->KeywordSuffix, 0);
  EXPECT_EQ(th->PluralsSeparately, 0);
}

TEST_F(RecordsTest, ReportFormatLayout) {
  auto th = Open();
  th->FormatName = "ABC";
  // Added as 4 then 2 but stored as 2 then 4: the list keeps itself in order.
  th->Excluders.Add(4);
  th->Excluders.Add(2);
  th->Levels = 3;
  th->RtfSubst = 7;
  th->SaveReportFormat();
  // In order: excluders 2 and 4 with their int16 0, Levels 3 in one byte, the empty followed list
  // as an int16 0, then the two substitution numbers 7 and 0. The key is a two-byte prefix and the
  // format's name.
  EXPECT_EQ(Data(*th, std::string("\0\5ABC", 5)), (Bytes{2, 0, 4, 0, 0, 0, 3, 0, 0, 7, 0, 0, 0}));
  // Saving under a new name adds a second record and leaves the first.
  th->FormatName = "X";
  th->SaveReportFormat();
  Strings keys;
  th->ListPrefixed(std::string("\0\5", 2), keys);
  EXPECT_EQ(keys, (Strings{std::string("\0\5ABC", 5), std::string("\0\5X", 3)}));
}

TEST_F(RecordsTest, PairListsSkipZeroFirstsAndTakeZerosForMissingBytes) {
  {
    auto th = Open();
    ASSERT_TRUE(th->AddKey(thekeys::kIncompatibles));
    const Bytes data{0, 0, 1, 0, 5, 0, 2, 0};  // a stray 0, a pair, a pair cut short
    th->WriteData(data.data(), static_cast<int>(data.size()));
  }
  auto th = Open();
  // A zero first number skips only its own two bytes, so the next pair is read correctly as 1, 5.
  // The cut pair 2 still counts, with 0 as its second number.
  ASSERT_EQ(th->Incompatibles.size(), 2u);
  EXPECT_EQ(th->Incompatibles[0].First, 1);
  EXPECT_EQ(th->Incompatibles[0].Second, 5);
  EXPECT_EQ(th->Incompatibles[1].First, 2);
  EXPECT_EQ(th->Incompatibles[1].Second, 0);
}

TEST(TransformRules, EveryRuleWrittenIsReadBackUnchanged) {
  // A Kind of 0 is a valid rule as well as the end mark, so the cases put such rules first, last
  // and alone. The negative numbers and 255 check that both bytes of a signed int16 survive.
  const std::vector<TTraRuleList> cases = {
      {},
      {{0, 1, 2, 3}},  // a disabled "Delete link 3" rule: Kind 0 like the end mark
      {{3, 4, 5, 6}, {0, 0, 0, 0}},
      {{0, 0, 0, 0}, {1, 7, 8, 9}, {0, 2, 2, 2}},
      {{-1, 255, -2, 0}},
  };
  for (const TTraRuleList& rules : cases)
    EXPECT_EQ(DecodeTransformRules(EncodeTransformRules(rules)), rules) << rules.size();
  // Four int16 numbers per rule and an int16 0 at the end make ten bytes. The length is given
  // because the literal contains zero bytes.
  EXPECT_EQ(EncodeTransformRules({{1, 2, 3, 4}}), std::string("\1\0\2\0\3\0\4\0\0\0", 10));
  // Without an end mark the last rule is still read; a short one gets zeros.
  EXPECT_EQ(DecodeTransformRules(std::string("\0\0\1\0\2\0\3\0\5\0\6\0", 12)),
            (TTraRuleList{{0, 1, 2, 3}, {5, 6, 0, 0}}));
}

TEST_F(RecordsTest, TransformRulesAreStoredAndLoaded) {
  // The first rule has Kind 0, so a loader that stopped there would lose both rules.
  const TTraRuleList rules{{0, 1, 2, 3}, {3, 4, 5, 6}};
  {
    auto th = Open();
    th->TransformRules = rules;
    th->SaveTransformRules();
  }
  EXPECT_EQ(Open()->TransformRules, rules);
}

}  // namespace
}  // namespace ravo::testing
