// Tests of linktype settings, incompatible pairs, report formats and settings copies.
#include <sys/stat.h>

#include <filesystem>

#include "ThesaurusFixture.h"

namespace ravo::testing {
namespace {

using SettingsTest = ThesaurusTest;

// The linktype table as "linktype:reciprocal" entries in list order.
Strings Table(const TThesaur& th) {
  Strings out;
  for (const TStringPair& e : th.Linktypes)
    out.push_back(std::to_string(e.Pair.First) + ":" + std::to_string(e.Pair.Second));
  return out;
}

TEST_F(SettingsTest, SetReciprocalSequences) {
  // Table is the whole linktype table expected after the step, not just the entries the step
  // touches.
  struct Step {
    int16_t L;
    int16_t R;
    Strings Table;
  };
  // A linktype has at most one reciprocal, so a new pair frees the former partners. After 1 and 2
  // are paired, setting 3 to 2 leaves 1 with 0. Freed linktypes stay in the table, and linktype 0
  // is ignored.
  const std::vector<std::vector<Step>> sequences = {
      {{1, 2, {"1:2", "2:1"}}, {1, 3, {"1:3", "2:0", "3:1"}}},
      {{4, 4, {"4:4"}}, {4, 4, {"4:4"}}},
      {{1, 2, {"1:2", "2:1"}}, {1, 0, {"1:0", "2:0"}}},
      {{1, 2, {"1:2", "2:1"}}, {3, 2, {"1:0", "2:3", "3:2"}}},
      {{0, 5, {}}},
      {{5, 6, {"5:6", "6:5"}}, {6, 6, {"5:0", "6:6"}}},
  };
  for (size_t i = 0; i < sequences.size(); ++i) {
    // Each sequence has its own file, since a table saved by one would be loaded by the next.
    auto th = Open("seq" + std::to_string(i));
    for (const Step& step : sequences[i]) {
      th->SetReciprocal(step.L, step.R);
      EXPECT_EQ(Table(*th), step.Table) << "sequence " << i << " step " << step.L << "," << step.R;
    }
    // The first object is still open when the second reads the file, so the changes must be
    // flushed first.
    th->Flush();
    EXPECT_EQ(Table(*Open("seq" + std::to_string(i))), sequences[i].back().Table);
  }
}

TEST_F(SettingsTest, CompoundReciprocalsAreKeptApartFromOrdinaryOnes) {
  auto th = Open();
  th->SetReciprocal(1, 2);
  th->SetCompoundReciprocal(3, 2);  // 2 has an ordinary reciprocal: refused
  // The refusal gives no message; it shows only in the pair not being there.
  EXPECT_EQ(th->CompoundReciprocal(3), 0);
  // Linktype 1 may have both kinds of reciprocal, 2 for single targets and 5 for components. What
  // must not overlap is the reciprocal's side, so 5 is refused an ordinary one below.
  th->SetCompoundReciprocal(1, 5);
  EXPECT_EQ(th->CompoundReciprocal(1), 5);
  EXPECT_EQ(th->CompoundOrigin(5), 1);
  EXPECT_EQ(Data(*th, thekeys::kCompoundReciprocals), (Bytes{1, 0, 5, 0, 0, 0}));
  th->SetReciprocal(5, 6);  // a compound reciprocal gets no ordinary one
  EXPECT_EQ(th->Reciprocal(5), 0);
  // Setting 0 removes the pair, and the record shrinks to its end mark.
  th->SetCompoundReciprocal(1, 0);
  EXPECT_EQ(th->CompoundOrigin(5), 0);
  EXPECT_EQ(Data(*th, thekeys::kCompoundReciprocals), (Bytes{0, 0}));
}

TEST_F(SettingsTest, MnemonicsWeightsAndArrowStyles) {
  auto th = Open();
  th->SetReciprocal(1, 2);
  th->SetMnemonic(2, "NT");
  th->SetMnemonic(7, "SN");
  th->SetMnemonic(0, "BAD");  // 0 would end the table: ignored
  // Naming the unknown linktype 7 adds it to the table with reciprocal 0.
  EXPECT_EQ(Table(*th), (Strings{"1:2", "2:1", "7:0"}));
  EXPECT_EQ(th->GetMnemonic(2), "NT");
  EXPECT_EQ(th->GetMnemonic(1), "");
  EXPECT_EQ(th->LinktypeOfMnemonic("SN"), 7);
  // Mnemonics are matched by exact case, and 0 is the answer for an unknown one.
  EXPECT_EQ(th->LinktypeOfMnemonic("sn"), 0);

  th->SetWeight(3, 50);
  th->SetWeight(4, 20);
  // A weight of 0 removes the entry, so only the pair 4, 20 is stored below. Reading a weight that
  // is not stored gives 0 as well.
  th->SetWeight(3, 0);
  EXPECT_EQ(th->Weight(3), 0);
  EXPECT_EQ(Data(*th, thekeys::kWeights), (Bytes{4, 0, 20, 0, 0, 0}));
  th->SetArrowStyle(2, 5);
  // A second style for the same linktype replaces the first, so one pair remains.
  th->SetArrowStyle(2, 6);
  EXPECT_EQ(Data(*th, thekeys::kArrowStyles), (Bytes{2, 0, 6, 0, 0, 0}));

  th->Flush();
  auto again = Open();
  EXPECT_EQ(again->GetMnemonic(7), "SN");
  EXPECT_EQ(again->Weight(4), 20);
  EXPECT_EQ(again->ArrowStyle(2), 6);
}

TEST_F(SettingsTest, IncompatiblePairsStayOrderedAndUnique) {
  auto th = Open();
  // The pairs are given out of order and 2, 5 twice. They are stored by first number and then by
  // second: 1, 9, then 2, 3, then 2, 5. The pair 7, 1 is kept as given and not turned round.
  for (auto [a, b] : {std::pair{2, 5}, {2, 5}, {1, 9}, {2, 3}, {7, 1}})
    th->AddIncompatible(static_cast<int16_t>(a), static_cast<int16_t>(b));
  EXPECT_EQ(Data(*th, thekeys::kIncompatibles),
            (Bytes{1, 0, 9, 0, 2, 0, 3, 0, 2, 0, 5, 0, 7, 0, 1, 0, 0, 0}));
  th->DeleteIncompatible(5, 2);  // the other order is another pair
  EXPECT_EQ(th->Incompatibles.size(), 4u);
  th->DeleteIncompatible(2, 5);
  EXPECT_EQ(Data(*th, thekeys::kIncompatibles), (Bytes{1, 0, 9, 0, 2, 0, 3, 0, 7, 0, 1, 0, 0, 0}));
}

std::vector<int32_t> Values(const TIntList& list) {
  // Only the first Count() items are taken, so anything Items() holds beyond them is left out.
  return {list.Items().begin(), list.Items().begin() + list.Count()};
}

TEST_F(SettingsTest, ReportFormatsAreStoredLoadedListedAndDeleted) {
  auto th = Open();
  th->FormatName = "FULL";
  th->Excluders.Add(9);
  th->Followed.Add(2);
  th->Followed.Add(1);
  th->Levels = 4;
  th->RtfSubst = 3;
  th->HtmlSubst = 5;
  th->SaveReportFormat();
  // Only the name changes, so BRIEF is saved with the lists and numbers of FULL.
  th->FormatName = "BRIEF";
  th->SaveReportFormat();

  th->LoadReportFormat("FULL");
  EXPECT_EQ(th->FormatName, "FULL");
  EXPECT_EQ(Values(th->Excluders), (std::vector<int32_t>{9}));
  // Added as 2 then 1 and read back in ascending order, like the excluders.
  EXPECT_EQ(Values(th->Followed), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(th->Levels, 4);
  EXPECT_EQ(th->RtfSubst, 3);
  EXPECT_EQ(th->HtmlSubst, 5);

  th->LoadReportFormat("NONE");  // lists reset, name and levels kept
  EXPECT_EQ(th->FormatName, "FULL");
  EXPECT_EQ(th->Levels, 4);
  EXPECT_EQ(th->Excluders.Count(), 0);
  EXPECT_EQ(th->HtmlSubst, 0);

  th->DeleteReportFormat("FULL");
  Strings names;
  th->ListReportFormats(names);
  EXPECT_EQ(names, Strings{"BRIEF"});
  // Deleting clears the data but leaves the key, so FindKey still finds it while the list of
  // formats passes over it.
  EXPECT_TRUE(th->FindKey(thekeys::ReportFormatKey("FULL")));  // until the file is packed
}

TEST_F(SettingsTest, ShortReportFormatLeavesLaterFieldsAtZero) {
  auto th = Open();
  // A value other than 0 is set first, so that the 0 below must come from loading the record.
  th->Levels = 6;
  ASSERT_TRUE(th->AddKey(thekeys::ReportFormatKey("S")));
  const uint8_t record[] = {4, 0, 0, 0};  // excluder 4 and its end, nothing more
  th->WriteData(record, 4);
  th->LoadReportFormat("S");
  EXPECT_EQ(Values(th->Excluders), (std::vector<int32_t>{4}));
  // A record that is found but too short sets Levels to 0, whereas a missing format, as in the
  // test above, keeps the old value.
  EXPECT_EQ(th->Levels, 0);
  EXPECT_EQ(th->Followed.Count(), 0);
  EXPECT_EQ(th->RtfSubst, 0);
}

// A thesaurus with every kind of setting and two terms.
void FillSettings(TThesaur& th) {
  th.SetReciprocal(1, 2);
  th.SetMnemonic(1, "BT");
  th.SetWeight(1, 40);
  th.SetArrowStyle(2, 3);
  th.SetCompoundReciprocal(1, 6);
  th.AddIncompatible(1, 2);
  // These fields are plain members, so nothing reaches the file until the matching Save method is
  // called. The Set methods above need no such call.
  th.KeywordLinktype = 7;
  th.KeywordSuffix = '*';
  th.SaveKeywordSettings();
  th.FormatName = "F";
  th.Levels = 2;
  th.SaveReportFormat();
  th.TransformRules = {{0, 1, 2, 3}, {3, 1, 2, 0}};
  th.SaveTransformRules();
  // The incompatible pair 1, 2 does not stop this link, because the 1 goes into CATS and the 2
  // into ANIMALS. One call thus makes both terms.
  th.SetLink(1, "CATS", "ANIMALS");
}

TEST_F(SettingsTest, CreateTemplateCopiesEverySettingAndNoTerm) {
  auto th = Open("source");
  FillSettings(*th);
  th->CreateTemplate(Path("copy"));
  // The copy is opened as a thesaurus of its own, so the checks below read what was written to its
  // file.
  auto copy = Open("copy");
  EXPECT_EQ(copy->GetMnemonic(1), "BT");
  EXPECT_EQ(Table(*copy), Table(*th));
  EXPECT_EQ(copy->Weight(1), 40);
  EXPECT_EQ(copy->ArrowStyle(2), 3);
  EXPECT_EQ(copy->CompoundReciprocal(1), 6);
  EXPECT_EQ(copy->Incompatibles.size(), 1u);
  EXPECT_EQ(copy->KeywordLinktype, 7);
  EXPECT_EQ(copy->KeywordSuffix, '*');
  EXPECT_EQ(copy->TransformRules, th->TransformRules);
  Strings formats;
  copy->ListReportFormats(formats);
  EXPECT_EQ(formats, Strings{"F"});
  Strings page;
  // An empty key starts the page at the first term, and settings keys never show in a page, so an
  // empty page means that no term was copied.
  copy->GetTermsPage("", 10, page);
  EXPECT_TRUE(page.empty());
}

TEST_F(SettingsTest, LoadSettingsReplacesSettingsAndKeepsTermsAndOwnKeys) {
  {
    // The inner scope closes the source before it is read by its file name.
    auto source = Open("source");
    FillSettings(*source);
  }
  auto th = Open("target");
  th->SetWeight(9, 1);      // a key the source also has: replaced
  th->SetArrowStyle(8, 7);  // the source has arrow styles too
  th->FormatName = "MINE";  // a key the source lacks: kept
  th->SaveReportFormat();
  th->AddTerm("DOGS");
  EXPECT_TRUE(th->LoadSettings(Path("source")));
  EXPECT_TRUE(th->Weights.size() == 1 && th->Weight(9) == 1);  // memory is not reloaded
  // The target is closed before it is opened again, so the new object takes its settings from the
  // file.
  th.reset();
  auto reopened = Open("target");
  // A settings record is replaced as a whole, not merged: the weight for 9 is gone because the
  // source's record holds only the one for 1.
  EXPECT_EQ(reopened->Weight(9), 0);
  EXPECT_EQ(reopened->Weight(1), 40);
  EXPECT_EQ(reopened->GetMnemonic(1), "BT");
  EXPECT_EQ(Links(*reopened, "DOGS"), Strings{});
  EXPECT_EQ(Links(*reopened, "CATS"), Strings{"<none>"});
  Strings formats;
  reopened->ListReportFormats(formats);
  // F came from the source, and MINE stays because each report format has its own key.
  EXPECT_EQ(formats, (Strings{"F", "MINE"}));
}

TEST_F(SettingsTest, LoadSettingsFromAFileThatCannotBeOpenedIsFalse) {
  auto th = Open();
  // The folder carries the extension so that the base name below leads to it.
  std::filesystem::create_directory(Path("folder.the"));  // a folder cannot be opened as a file
  EXPECT_FALSE(th->LoadSettings(Path("folder")));
}

TEST_F(SettingsTest, CopiesIntoTheSameFileChangeNothing) {
  auto th = Open();
  FillSettings(*th);
  // Pending changes are written first; otherwise a later flush alone could change the bytes.
  th->Flush();
  const Bytes before = ReadFileBytes(th->FileName());
  // "test" is the base name that Open uses by default, so source and target are the same file.
  th->CreateTemplate(Path("test"));
  // Copying a file's settings into itself counts as success although nothing is written.
  EXPECT_TRUE(th->LoadSettings(Path("test")));
  th->Flush();
  EXPECT_EQ(ReadFileBytes(th->FileName()), before);
}

}  // namespace
}  // namespace ravo::testing
