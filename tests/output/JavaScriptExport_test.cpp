// The JavaScript export: the worked example, its edge cases, and a random thesaurus evaluated by
// node against a model of its arrays.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>

#include "output/ExportFixture.h"
#include "output/JavaScriptExport.h"
#include "support/RunProgram.h"

namespace ravo::testing {
namespace {

// Export leaves out.js in the test's directory, where a test can read it again after the call.
class JavaScriptExportTest : public ExportTest {
 protected:
  std::string Export(TThesaur& th) {
    prompter_.Calls.clear();
    // This is EXPECT and not ASSERT because the ASSERT macros return without a value, which a
    // function returning a string cannot do.
    EXPECT_TRUE(ExportJavaScript(th, Path("out.js"), prompter_));
    return Text("out.js");
  }
};

TEST_F(JavaScriptExportTest, WritesTheWorkedExample) {
  auto th = Open();
  const char* kMnemonics[] = {"SN", "USE", "UF", "BT", "NT", "RT"};
  // Linktypes count from 1 and the array from 0, hence the shift by one. The exported array keeps
  // the linktype as its index and therefore begins with an empty string.
  for (int linktype = 1; linktype <= 6; ++linktype)
    th->SetMnemonic(static_cast<int16_t>(linktype), kMnemonics[linktype - 1]);
  Record(*th, "ANIMALS", {{5, "CATS"}, {1, "Living things"}});
  Record(*th, "CATS", {{4, "ANIMALS"}});
  // In a links element "$" starts a linktype and "#" a target, given as an index into terms if it
  // is one. "$5#1$1#Living things" is linktype 5 to term 1, CATS, and then linktype 1 with a text
  // that is no term. The elements of links stand in the order of terms.
  EXPECT_EQ(Export(*th),
            CrLf({"var mnemonics = new Array(\"\",", "\"SN\",", "\"USE\",", "\"UF\",", "\"BT\",",
                  "\"NT\",", "\"RT\")", "var terms = new Array(\"ANIMALS\",", "\"CATS\")",
                  "var links = new Array(\"$5#1$1#Living things\",", "\"$4#0\")"}));
  // The progress window from the first letters, A then C, under the busy cursor.
  EXPECT_EQ(prompter_.Calls, (Strings{"progress show 27", "busy on", "progress 1", "progress 3",
                                      "busy off", "progress hide"}));
  EXPECT_EQ(prompter_.Messages(), Strings{});
}

TEST_F(JavaScriptExportTest, WritesEachEdgeCase) {
  // Make fills an empty thesaurus, and Lines is the whole file expected from it.
  const struct {
    const char* Case;
    std::function<void(TThesaur&)> Make;
    Strings Lines;
  } kCases[] = {
      {"no linktypes, no terms: three empty arrays",
       [](TThesaur&) {},
       {"var mnemonics = new Array()", "var terms = new Array()", "var links = new Array()"}},
      {"numbers without a mnemonic are empty; the first entry of a number counts; one below 1 "
       "is passed over",
       [](TThesaur& th) {
         // The highest number, 3, gives the array four elements. "XX" comes after "RT" for the
         // same number and is ignored, and -2 has no place in the array.
         th.SetMnemonic(3, "RT");
         th.Linktypes.push_back({"XX", {3, 0}});
         th.Linktypes.push_back({"BAD", {-2, 0}});
         th.Linktypes.push_back({"", {1, 0}});
       },
       {"var mnemonics = new Array(\"\",", "\"\",", "\"\",", "\"RT\")", "var terms = new Array()",
        "var links = new Array()"}},
      {"a term's index and a note spelling it alike; lower case and other notes as text; "
       "quotes and markup as _, a backslash doubled; a term without links gives \"\"",
       [](TThesaur& th) {
         // The note "0" and a link to term 0 would both be written as "#0". "B" becomes index 1
         // although that term is added later, while "b" differs in case and stays text. The four
         // links of linktype 9 share one "$9".
         Record(th, "A", {{9, "0"}, {9, "b"}, {9, "B"}, {9, "say \"<hi>\" & \\"}, {7, "C\\"}});
         th.AddTerm("B");
       },
       {"var mnemonics = new Array()", "var terms = new Array(\"A\",", "\"B\")",
        "var links = new Array(\"$9#0#b#1#say __hi__ _ \\\\$7#C\\\\\",", "\"\")"}},
      {"a keyword entry's final 0 byte as _; settings keys are no terms",
       [](TThesaur& th) {
         // The length is given because a string built from the literal alone would end before the
         // 0 byte. " SPACE" is exported as a term and comes first, as a blank sorts before the
         // letters.
         th.AddTerm(std::string("CAT\0", 4));
         th.AddTerm(" SPACE");
       },
       {"var mnemonics = new Array()", "var terms = new Array(\" SPACE\",", "\"CAT_\")",
        "var links = new Array(\"\",", "\"\")"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.Case);
    // The index comes from the address of c, so the loop must take its cases by reference; a copy
    // would not lie within kCases.
    auto th = Open("case" + std::to_string(&c - kCases));
    c.Make(*th);
    EXPECT_EQ(Export(*th), CrLf(c.Lines));
  }
}

TEST_F(JavaScriptExportTest, CannotCreateTheFile) {
  auto th = Open();
  // A directory of that name keeps the file from being created; the second path fails because its
  // parent directory does not exist.
  std::filesystem::create_directory(Path("out.js"));
  prompter_.Calls.clear();
  EXPECT_FALSE(ExportJavaScript(*th, Path("out.js"), prompter_));
  EXPECT_FALSE(ExportJavaScript(*th, Path("no/such.js"), prompter_));
  EXPECT_EQ(prompter_.Messages(), (Strings{"message Error||Could not create output file.|OK",
                                           "message Error||Could not create output file.|OK"}));
}

// Node evaluates the file of a random thesaurus; its arrays are those of the model.
TEST_F(JavaScriptExportTest, NodeReadsTheArraysOfARandomThesaurus) {
  const std::string node = ProgramOnPath("node");
  if (node.empty()) GTEST_SKIP() << "node (nodejs) is not installed";
  auto th = OpenFixture();
  // The fixed seed repeats the same sequence of numbers on every run, so a failure can be
  // reproduced.
  std::mt19937 random(42);
  std::map<std::string, TStringPairList> model;
  const std::string letters = "ABC \\\"&x";
  // Words have one to five bytes from a small alphabet, so terms repeat and link texts often match
  // a term. The alphabet includes the quote, the backslash and the ampersand, which the export has
  // to change.
  const auto word = [&] {
    std::string w(1, "ABC"[random() % 3]);
    for (size_t n = random() % 5; n > 0; --n) w += letters[random() % letters.size()];
    return w;
  };
  for (int i = 0; i < 200; ++i) {
    const std::string term = word();
    TStringPairList& links = model[term];
    // A word drawn again replaces the links of its earlier record in the model.
    links.clear();
    std::vector<std::pair<int, std::string>> record;
    for (size_t n = random() % 4; n > 0; --n) {
      record.emplace_back(static_cast<int>(1 + random() % 9), word());
      // The link is read back from record, so the model and the thesaurus agree whichever of the
      // two random arguments was evaluated first.
      links.push_back({record.back().second, {static_cast<int16_t>(record.back().first), 0}});
    }
    Record(*th, term, record);
  }
  Export(*th);

  // Each array's elements joined by \x01, the arrays by \x02, as node sees them.
  const auto unescaped = [](std::string text) {
    for (char& c : text)
      if (c == '"' || c == '&' || c == '<' || c == '>') c = '_';
    return text;
  };
  std::vector<std::string> mnemonics(10);  // the fixture's highest linktype is 9
  // The first text found for a number stays, as in the export; numbers without one remain empty
  // strings.
  for (const TStringPair& entry : th->Linktypes)
    if (mnemonics[static_cast<size_t>(entry.Pair.First)].empty())
      mnemonics[static_cast<size_t>(entry.Pair.First)] = entry.Text;
  std::string expected;
  for (size_t i = 0; i < mnemonics.size(); ++i) expected += (i ? "\x01" : "") + mnemonics[i];
  expected += "\x02";
  std::vector<std::string> terms;
  // The map yields its terms in byte order, so a position in this vector is the index expected in
  // the file.
  for (const auto& [term, links] : model) terms.push_back(term);
  for (size_t i = 0; i < terms.size(); ++i) expected += (i ? "\x01" : "") + unescaped(terms[i]);
  expected += "\x02";
  size_t index = 0;
  for (const auto& [term, links] : model) {
    if (index++ > 0) expected += "\x01";
    for (size_t i = 0; i < links.size(); ++i) {
      // The linktype is written when it differs from that of the link before, so linktypes 5, 5,
      // 4, 5 give "$5" with two targets, then "$4", then "$5" again.
      if (i == 0 || links[i].Pair.First != links[i - 1].Pair.First)
        expected += "$" + std::to_string(links[i].Pair.First);
      // The search uses the text before its characters are replaced; otherwise a link to A& would
      // also match a term A\", as both are written as A_.
      const auto found = std::find(terms.begin(), terms.end(), links[i].Text);
      expected += "#" + (found != terms.end() ? std::to_string(found - terms.begin())
                                              : unescaped(links[i].Text));
    }
  }
  // Node runs in dir_, which is why the relative name out.js finds the exported file. Reading it
  // as latin1 maps each byte to one character.
  const TRun run = RunProgram(
      node,
      {"-e",
       "eval(require('fs').readFileSync('out.js', 'latin1'));"
       "process.stdout.write([mnemonics, terms, links].map(a => a.join('\\x01')).join('\\x02'))"},
      dir_);
  ASSERT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(run.Out, expected);
}

}  // namespace
}  // namespace ravo::testing
