// The range of headings From..To and the walk over its live terms.
#include "output/OutputFixture.h"
#include "thesaurus/TermWalk.h"

namespace ravo::testing {
namespace {

class TermRangeTest : public OutputTest {};

TEST_F(TermRangeTest, TakesTheLiveTermsBetweenFromAndTheFirstBytesOfTo) {
  auto th = Open();
  for (const char* term : {"B", "BA", "BAZ", "CAT", "CEZ", "CF", "DOG", "ZYGOTE", "3D", " X", "A"})
    th->AddTerm(term);
  th->AddTerm("CAB");
  th->DeleteTerm("CAB");  // a key without data is no term
  const struct {
    const char* From;
    const char* To;
    Strings Terms;
  } kCases[] = {
      {"BA", "CE", {"BA", "BAZ", "CAT", "CEZ"}},
      {"A", "Z", {"A", "B", "BA", "BAZ", "CAT", "CEZ", "CF", "DOG", "ZYGOTE"}},
      // Never the settings keys below a space, whatever From says.
      {"", "A", {" X", "3D", "A"}},
      {"", "", {" X", "3D", "A", "B", "BA", "BAZ", "CAT", "CEZ", "CF", "DOG", "ZYGOTE"}},
      {"D", "B", {}},
      {"CF", "CF", {"CF"}},
  };
  for (const auto& c : kCases) {
    Strings visited;
    ForEachTerm(*th, c.From, c.To, [&](const std::string& term) {
      visited.push_back(term);
      th->FindKey("A");  // a visit may move; the walk goes on from its term
    });
    EXPECT_EQ(visited, c.Terms) << c.From << ".." << c.To;
    for (const std::string& term : c.Terms) EXPECT_TRUE(InTermRange(term, c.From, c.To)) << term;
  }
  EXPECT_FALSE(InTermRange(thekeys::ReportFormatKey("X"), "", ""));
  EXPECT_FALSE(InTermRange("DOG", "BA", "CE"));
}

TEST_F(TermRangeTest, ShowsProgressByFirstLetterAndTheBusyCursor) {
  auto th = Open();
  for (const char* term : {"ANT", "APE", "CAT", "ZEBRA", "\xC9T\xC9"}) th->AddTerm(term);
  prompter_.Calls.clear();
  ForEachTerm(*th, prompter_, "", "", [](const std::string&) {});
  EXPECT_EQ(prompter_.Calls, (Strings{"progress show 27", "busy on", "progress 1", "progress 3",
                                      "progress 26", "progress 27", "busy off", "progress hide"}));
}

}  // namespace
}  // namespace ravo::testing
