// Test fixture for the outputs: a thesaurus with the usual linktypes, and documents as lines.
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "output/RichDocument.h"
#include "thesaurus/ThesaurusFixture.h"

namespace ravo::testing {

class OutputTest : public ThesaurusTest {
 protected:
  // BT (4) and NT (5) each other's reciprocal, RT (6) its own, linktype 7 its own without a
  // mnemonic, SN (9) a note linktype.
  std::unique_ptr<TThesaur> OpenFixture() {
    std::unique_ptr<TThesaur> th = Open();
    th->SetReciprocal(4, 5);
    th->SetReciprocal(6, 6);
    th->SetReciprocal(7, 7);
    th->SetMnemonic(4, "BT");
    th->SetMnemonic(5, "NT");
    th->SetMnemonic(6, "RT");
    th->SetMnemonic(9, "SN");
    return th;
  }

  // Each link "FROM linktype TO" made with SetLink, creating both terms.
  static void Link(TThesaur& th,
                   const std::vector<std::tuple<std::string, int, std::string>>& links) {
    for (const auto& [from, linktype, to] : links) {
      th.AddTerm(from);
      th.SetLink(static_cast<int16_t>(linktype), from, to);
      ASSERT_EQ(th.LinkResult, 0) << from << " " << linktype << " " << to;
    }
  }
};

// The paragraphs of `document`, tabs shown as "|", bold runs in "*...*" and underlined ones in
// "_..._".
inline std::vector<std::string> Lines(const TRichDocument& document) {
  std::vector<std::string> lines;
  document.ForEachParagraph([&lines](const TParagraph& paragraph) {
    std::string line;
    for (const TRun& run : paragraph.Runs) {
      const char* mark = run.Style == TRunStyle::Bold        ? "*"
                         : run.Style == TRunStyle::Underline ? "_"
                                                             : "";
      std::string text(run.Text);
      for (char& c : text)
        if (c == '\t') c = '|';
      line += mark + text + mark;
    }
    lines.push_back(line);
  });
  return lines;
}

}  // namespace ravo::testing

namespace ravo {
// Shows a document in a failed expectation as its lines.
inline void PrintTo(const TRichDocument& document, std::ostream* out) {
  for (const std::string& line : testing::Lines(document)) *out << "\n  " << line;
}
}  // namespace ravo
