// The current report format as the report-format windows edit it, and the stored formats.
#include "output/ReportFormats.h"
#include "output/Display.h"
#include "output/OutputFixture.h"

namespace ravo::testing {
namespace {

class ReportFormatsTest : public OutputTest {};

// Only the first Count() entries of Items() are compared, whatever else Items() may hold after
// them.
std::vector<int32_t> Members(const TSortedIntList& list) {
  return {list.Items().begin(), list.Items().begin() + list.Count()};
}

TEST_F(ReportFormatsTest, EditsTheCurrentFormatAndStoresItUnderItsCutName) {
  auto th = OpenFixture();
  th->Followed.Add(5);
  th->Followed.Add(5);  // already a member: nothing changes
  th->Followed.Add(4);
  // 5, 5 and 4 went in; the list keeps one 5 and puts the later 4 before it.
  EXPECT_EQ(Members(th->Followed), (std::vector<int32_t>{4, 5}));
  EXPECT_EQ(LinktypeItem(*th, 5), "5\tNT");
  EXPECT_EQ(LinktypeItem(*th, 8), "8\t");

  SetReportFormatName(*th, std::string(100, 'N'));
  EXPECT_EQ(th->FormatName, std::string(80, 'N'));
  th->SaveReportFormat();
  Strings names;
  th->ListReportFormats(names);
  EXPECT_EQ(names, Strings{std::string(80, 'N')});
  EXPECT_TRUE(IsReportFormatStored(*th, std::string(80, 'N')));
  // The lookup does not cut the name it is given, so the 100-byte name is not found although
  // saving under it stored the 80-byte one.
  EXPECT_FALSE(IsReportFormatStored(*th, std::string(100, 'N')));
}

TEST_F(ReportFormatsTest, ChoosingAFormatReplacesTheSetsWhollyAndAnUnknownOneOnlyEmptiesThem) {
  auto th = OpenFixture();
  SetReportFormatName(*th, "BRIEF");
  th->Followed.Add(5);
  th->Levels = 3;
  th->SaveReportFormat();
  // From here on the changes touch only the format in memory. OTHER is never saved, so the stored
  // BRIEF keeps {5} and three levels.
  SetReportFormatName(*th, "OTHER");
  th->Followed.Add(4);
  th->Excluders.Add(9);
  th->RtfSubst = 9;
  th->Levels = 2;

  th->LoadReportFormat("BRIEF");  // Retrieve, or OK with a stored name
  EXPECT_EQ(th->FormatName, "BRIEF");
  EXPECT_EQ(Members(th->Followed), (std::vector<int32_t>{5}));
  EXPECT_EQ(th->Excluders.Count(), 0);
  EXPECT_EQ(th->Levels, 3);

  th->Excluders.Add(9);
  th->RtfSubst = 9;
  th->HtmlSubst = 9;
  th->LoadReportFormat("TYPED");  // OK with a name that is not stored
  EXPECT_FALSE(IsReportFormatStored(*th, "TYPED"));
  EXPECT_EQ(th->FormatName, "BRIEF");
  EXPECT_EQ(th->Levels, 3);
  // One sum covers the 5 that came with BRIEF and the three values of 9 set just above; the name
  // and Levels, by contrast, stay as BRIEF left them.
  EXPECT_EQ(th->Followed.Count() + th->Excluders.Count() + th->RtfSubst + th->HtmlSubst, 0);
}

TEST_F(ReportFormatsTest, AReadOnlyThesaurusDisplaysAFormatEditedInMemory) {
  {
    // The inner block closes the writable thesaurus before the file's bytes are read and it is
    // opened again read-only.
    auto th = OpenFixture();
    Link(*th, {{"ANIMALS", 5, "CATS"}});
  }
  const Bytes before = ReadFileBytes(Path("test.the"));
  TThesaur th(Path("test"), prompter_, lists_, TIDBAccess::ReadOnly);
  ASSERT_TRUE(th.ReadOnly());
  SetReportFormatName(th, "UNSAVED");
  th.Followed.Add(5);
  TRichDocument document;
  GenerateDisplay(th, TPrintOptions(), prompter_, document);
  // Only linktype 5 is followed, so CATS shows its heading and no links.
  EXPECT_EQ(Lines(document), (Strings{"*ANIMALS*", "|NT|CATS", "*CATS*", ""}));
  EXPECT_EQ(ReadFileBytes(Path("test.the")), before);
}

}  // namespace
}  // namespace ravo::testing
