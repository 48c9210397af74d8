// The summary statistics of a thesaurus.
#include "output/Display.h"
#include "output/OutputFixture.h"

namespace ravo::testing {
namespace {

// Builds small thesauri and compares the summary generated from them line by line. Summary() lets
// GenerateSummary fill a document and keeps the text of its lines. Figures() drops the first two,
// so index 0 is the term count, 1 the preferred terms, 2 the keyword entries and, once there are
// terms, 3 the lengths; the linktype table follows.
class SummaryTest : public OutputTest {
 protected:
  Strings Summary(TThesaur& th, uint8_t threshold = 95, std::string_view separator = ".") {
    TRichDocument document;
    GenerateSummary(th, threshold, separator, document);
    return Lines(document);
  }
  // The lines after the title and its empty line.
  Strings Figures(TThesaur& th, uint8_t threshold = 95, std::string_view separator = ".") {
    Strings lines = Summary(th, threshold, separator);
    return {lines.begin() + 2, lines.end()};
  }
};

TEST_F(SummaryTest, OfNoTermsHasNoLengthLineAndAnEmptyTable) {
  auto th = OpenFixture();
  EXPECT_EQ(Summary(*th),
            (Strings{"*Summary - " + th->FileName() + "*", "", "Terms: 0", "Preferred terms: 0",
                     "Keyword added entries: 0", "", "_Linktype|Mnemonic|Total uses_", "", ""}));
  // Summary() passes on the text alone, so the tab stops have to be read from a document.
  TRichDocument document;
  GenerateSummary(*th, 95, ".", document);
  document.ForEachParagraph([](const TParagraph& paragraph) {
    EXPECT_EQ(paragraph.TabStops,
              (std::vector<int>{0, 50, 100, 150, 200, 250, 300, 350, 400, 450, 500}));
  });
}

TEST_F(SummaryTest, GivesLengthsPreferredTermsAndLinktypeUses) {
  auto th = OpenFixture();
  for (const char* term : {"CAT", "HORSE", "GIRAFFE"}) th->AddTerm(term);
  // Lengths 3, 5 and 7 have the mean 5. The deviation divides by the number of terms, not by one
  // less: sqrt((4 + 0 + 4) / 3) = 1.63.
  EXPECT_EQ(Figures(*th), (Strings{"Terms: 3", "Preferred terms: 3", "Keyword added entries: 0",
                                   "Term length: mean, 5.00; standard deviation, 1.63; minimum, 3; "
                                   "maximum, 7",
                                   "", "_Linktype|Mnemonic|Total uses_", "", ""}));
  EXPECT_EQ(Figures(*th, 95, ",")[3],
            "Term length: mean, 5,00; standard deviation, 1,63; minimum, 3; maximum, 7");

  // CAT BT HORSE and its NT; a weight at the threshold makes a term not preferred.
  th->SetLink(4, "CAT", "HORSE");
  th->SetLink(9, "CAT", "A note");
  const struct {
    int Weight;
    const char* Preferred;
  } kWeights[] = {{95, "Preferred terms: 2"}, {94, "Preferred terms: 3"}};
  for (const auto& w : kWeights) {
    // Only CAT has a link of linktype 4, so at 95 the count is 3 - 1 = 2.
    th->SetWeight(4, static_cast<int16_t>(w.Weight));
    EXPECT_EQ(Figures(*th)[1], w.Preferred) << w.Weight;
  }
  const Strings lines = Figures(*th);
  EXPECT_EQ(Strings(lines.end() - 4, lines.end()), (Strings{"4|BT|1", "5|NT|1", "9|SN|1", ""}));
}

TEST_F(SummaryTest, CountsKeywordEntriesWithTheirFinalByte) {
  auto th = OpenFixture();
  th->KeywordLinktype = 8;
  th->AddTerm("BIG CAT");  // and the keyword entry CAT + 0
  // The final 0 counts as a byte: (7 + 4) / 2 = 5.50. The entry is a term but not a preferred one.
  EXPECT_EQ(Figures(*th), (Strings{"Terms: 2", "Preferred terms: 1", "Keyword added entries: 1",
                                   "Term length: mean, 5.50; standard deviation, 1.50; minimum, 4; "
                                   "maximum, 7",
                                   "", "_Linktype|Mnemonic|Total uses_", "", "8||1", ""}));
}

// A 32-bit sum of squares would overflow here.
TEST_F(SummaryTest, AddsLongHeadingsOfAManyTermThesaurus) {
  auto th = OpenFixture();
  const int kTerms = 40000;
  AsOneUnit(*th, [&] {
    for (int i = 0; i < kTerms; ++i) {
      // 40000 * 241 * 241 is 2,323,240,000, above the signed limit of 2,147,483,647. The six
      // leading digits keep the padded headings distinct.
      std::string term = std::to_string(100000 + i);
      term.resize(241, 'X');
      th->AddTerm(term);
    }
  });
  EXPECT_EQ(Figures(*th)[3],
            "Term length: mean, 241.00; standard deviation, 0.00; minimum, 241; maximum, 241");
}

}  // namespace
}  // namespace ravo::testing
