// Tests of terms and links: reciprocals, notes, compound targets, refusals, keyword entries, pages.
#include "ThesaurusFixture.h"

namespace ravo::testing {
namespace {

// BT (1) and NT (2) are reciprocals, RT (3) is its own; 9 is a note linktype; 4 is the compound
// reciprocal of 1.
class LinksTest : public ThesaurusTest {
 protected:
  // The base SetUp runs first because OpenWithLinktypes builds its file path in the scratch
  // folder.
  void SetUp() override {
    ThesaurusTest::SetUp();
    th_ = OpenWithLinktypes();
    // Linktype 1 now has two partners: a single target answers with 2, while the components of a
    // compound target answer with 4.
    th_->SetCompoundReciprocal(1, 4);
  }
  // As a member of the derived class it is destroyed before prompter_ and lists_, which were
  // passed to its constructor.
  std::unique_ptr<TThesaur> th_;
};

// A link is kept in two records, and each step checks both: setting 1 in CATS must put 2 in
// ANIMALS, and a replacement or removal must reach both sides.
TEST_F(LinksTest, ReciprocalIsSetReplacedAndRemoved) {
  th_->SetLink(1, "CATS", "ANIMALS");
  EXPECT_EQ(th_->LinkResult, 0);
  EXPECT_EQ(Links(*th_, "CATS"), Strings{"1:ANIMALS"});
  EXPECT_EQ(Links(*th_, "ANIMALS"), Strings{"2:CATS"});

  th_->SetLink(3, "CATS", "ANIMALS");  // a second link between them replaces the first
  EXPECT_EQ(Links(*th_, "CATS"), Strings{"3:ANIMALS"});
  EXPECT_EQ(Links(*th_, "ANIMALS"), Strings{"3:CATS"});

  // Linktype 0 removes whatever link joins the two terms, so the caller need not know that it was
  // a 3.
  th_->SetLink(0, "CATS", "ANIMALS");
  EXPECT_EQ(Links(*th_, "CATS"), Strings{});
  EXPECT_EQ(Links(*th_, "ANIMALS"), Strings{});  // both stay terms
}

TEST_F(LinksTest, NoteIsStoredOnlyInTheTerm) {
  // Linktype 9 has no reciprocal, so the target is plain text and no key is made from it.
  th_->SetLink(9, "CATS", "Lives indoors");
  EXPECT_EQ(th_->LinkResult, 0);
  EXPECT_EQ(Links(*th_, "CATS"), Strings{"9:Lives indoors"});
  EXPECT_EQ(Links(*th_, "Lives indoors"), Strings{"<none>"});
}

TEST_F(LinksTest, CompoundTargetGivesEachComponentTheCompoundReciprocal) {
  // The doubled and the trailing plus leave empty pieces, and only A and B count as components.
  th_->SetLink(1, "X", "A++B+");
  EXPECT_EQ(th_->LinkResult, 0);
  // X keeps the compound text exactly as given, pluses included. That text never becomes a key;
  // only the components do.
  EXPECT_EQ(Links(*th_, "X"), Strings{"1:A++B+"});
  EXPECT_EQ(Links(*th_, "A"), Strings{"4:X"});
  EXPECT_EQ(Links(*th_, "B"), Strings{"4:X"});
  EXPECT_EQ(Links(*th_, "A++B+"), Strings{"<none>"});

  // The removal names the same compound text, which is split again to find the components that
  // must lose their 4:X.
  th_->SetLink(0, "X", "A++B+");
  EXPECT_EQ(Links(*th_, "X"), Strings{});
  EXPECT_EQ(Links(*th_, "A"), Strings{});
  EXPECT_EQ(Links(*th_, "B"), Strings{});
}

TEST_F(LinksTest, RefusalsLeaveTheListsUnchanged) {
  th_->SetLink(1, "X", "Y");
  struct Case {
    int16_t Linktype;
    std::string From;
    int16_t Result;
  };
  // Linktype 4 is the compound reciprocal of 1 and is set only as the other half of such a link.
  // In the second case the linktype is fine but the source term is a compound.
  for (const Case& c : {Case{4, "X", kLinkOnlyAutomatic}, Case{1, "A+B", kLinkFromCompound}}) {
    // Both cases aim at Z, so its absence afterwards shows that neither refusal left a half-made
    // link behind.
    th_->SetLink(c.Linktype, c.From, "Z");
    EXPECT_EQ(th_->LinkResult, c.Result);
  }
  EXPECT_EQ(Links(*th_, "X"), Strings{"1:Y"});
  EXPECT_EQ(Links(*th_, "Z"), Strings{"<none>"});
  EXPECT_EQ(Links(*th_, "A+B"), Strings{"<none>"});
}

TEST_F(LinksTest, IncompatibleLinktypeOnEitherSideRefusesTheLink) {
  th_->AddIncompatible(1, 5);
  th_->SetLink(5, "X", "NOTE TEXT");  // 5 has no reciprocal
  th_->SetLink(1, "X", "Y");          // X holds a 5: refused, whatever the target
  // LinkResult gives the linktype already in the list that blocks the new one, here 5, and not the
  // one asked for.
  EXPECT_EQ(th_->LinkResult, 5);
  EXPECT_EQ(Links(*th_, "X"), Strings{"5:NOTE TEXT"});
  EXPECT_EQ(Links(*th_, "Y"), Strings{"<none>"});

  // Only (1, 5) was added. Q holds a 1 when 5 is asked for, so the check must find the pair in
  // either order, and it reports 1.
  th_->SetLink(1, "Q", "Z");  // the reverse pair (5, 1) is looked up too
  th_->SetLink(5, "Q", "OTHER");
  EXPECT_EQ(th_->LinkResult, 1);
  EXPECT_EQ(Links(*th_, "Q"), Strings{"1:Z"});
}

TEST_F(LinksTest, RefusalByTheTargetUndoesTheFirstHalf) {
  // The conflict lies on the target's side: linktype 1 in CATS is allowed, but its reciprocal 2
  // cannot join the 9 in ANIMALS.
  th_->AddIncompatible(2, 9);
  th_->SetLink(9, "ANIMALS", "A note");
  th_->SetLink(3, "CATS", "ANIMALS");
  // The undo below is judged against this state, so the test stops here if it is not reached.
  ASSERT_EQ(Links(*th_, "ANIMALS"), (Strings{"3:CATS", "9:A note"}));

  th_->SetLink(1, "CATS", "ANIMALS");  // ANIMALS refuses NT, which is incompatible with its note
  // The refusal comes from ANIMALS, yet it is reported in the same way: 9 is the linktype found
  // there.
  EXPECT_EQ(th_->LinkResult, 9);
  EXPECT_EQ(Links(*th_, "CATS"), Strings{"3:ANIMALS"});  // the earlier link is back
  EXPECT_EQ(Links(*th_, "ANIMALS"), (Strings{"3:CATS", "9:A note"}));

  th_->SetLink(1, "DOGS", "ANIMALS");  // a refusal creates nothing
  EXPECT_EQ(Links(*th_, "DOGS"), Strings{"<none>"});
}

TEST_F(LinksTest, DeleteTermRemovesTheLinksPointingBack) {
  th_->SetLink(1, "CATS", "ANIMALS");
  th_->SetLink(3, "CATS", "PETS");
  // PETS is now tied to CATS twice over, by its own link and as a component of this compound.
  // DeleteTerm must leave nothing of CATS in it.
  th_->SetLink(1, "CATS", "FELINES+PETS");
  th_->SetLink(9, "CATS", "A note");
  th_->DeleteTerm("CATS");
  // The deleted term remains as a key without data, while the terms it was linked to stay live
  // with empty lists.
  EXPECT_EQ(Links(*th_, "CATS"), Strings{"<deleted>"});
  EXPECT_EQ(Links(*th_, "ANIMALS"), Strings{});
  EXPECT_EQ(Links(*th_, "PETS"), Strings{});
  EXPECT_EQ(Links(*th_, "FELINES"), Strings{});
}

TEST_F(LinksTest, CopyLinksGivesTheSecondTermEveryLinkWithReciprocals) {
  th_->SetLink(1, "CAT", "ANIMALS");
  th_->SetLink(9, "CAT", "A note");
  // Each link is set anew for CATS with its reciprocal, so ANIMALS gains 2:CATS beside 2:CAT. The
  // source term keeps its own links.
  th_->CopyLinks("CAT", "CATS");
  EXPECT_EQ(Links(*th_, "CATS"), (Strings{"1:ANIMALS", "9:A note"}));
  EXPECT_EQ(Links(*th_, "CAT"), (Strings{"1:ANIMALS", "9:A note"}));
  EXPECT_EQ(Links(*th_, "ANIMALS"), (Strings{"2:CAT", "2:CATS"}));

  // The length is given because a string built from the bare literal would end at the zero byte
  // and be empty.
  th_->CopyLinks(std::string("\0", 1), "CATS");  // settings keys are never copied
  th_->CopyLinks("MISSING", "NEW");
  EXPECT_EQ(Links(*th_, "NEW"), Strings{"<none>"});
}

TEST_F(LinksTest, AddTermLeavesAnExistingTermAndRefusesCompoundsAndBadLengths) {
  th_->SetLink(1, "CATS", "ANIMALS");
  th_->AddTerm("CATS");
  th_->AddTerm("A+B");
  th_->AddTerm("");
  // The two lengths enclose the limit: 242 characters are refused and 241 are accepted.
  th_->AddTerm(std::string(242, 'X'));
  th_->AddTerm(std::string(241, 'Y'));
  // Adding a term that exists must not replace its list with an empty one.
  EXPECT_EQ(Links(*th_, "CATS"), Strings{"1:ANIMALS"});
  EXPECT_EQ(Links(*th_, "A+B"), Strings{"<none>"});
  EXPECT_EQ(Links(*th_, std::string(242, 'X')), Strings{"<none>"});
  EXPECT_EQ(Links(*th_, std::string(241, 'Y')), Strings{});
}

class KeywordTest : public ThesaurusTest {};

TEST_F(KeywordTest, EntriesOfAMultiwordTermAreCreatedAndErased) {
  lists_.StopList = {"OF"};
  auto th = Open();
  th->KeywordLinktype = 7;  // no reciprocal
  th->KeywordSuffix = '*';
  // Each word after the first gets an entry made of the word and the suffix, holding a 7 to the
  // whole term: here ENERGY* and STORAGE*.
  th->AddTerm("SOLAR ENERGY STORAGE");
  th->AddTerm("STORAGE OF WIND ENERGY");
  // SOLAR is the first word of its term, under which the term itself already sorts, so it gets no
  // entry. OF is dropped by the stop list.
  EXPECT_EQ(Links(*th, "SOLAR*"), Strings{"<none>"});
  EXPECT_EQ(Links(*th, "OF*"), Strings{"<none>"});
  EXPECT_EQ(Links(*th, "ENERGY*"), (Strings{"7:SOLAR ENERGY STORAGE", "7:STORAGE OF WIND ENERGY"}));
  // The second term begins with STORAGE, so it adds nothing here and only gives entries to WIND
  // and ENERGY.
  EXPECT_EQ(Links(*th, "STORAGE*"), Strings{"7:SOLAR ENERGY STORAGE"});
  // Linktype 7 has no reciprocal in this test, so the term does not list its entries.
  EXPECT_EQ(Links(*th, "SOLAR ENERGY STORAGE"), Strings{});

  th->DeleteTerm("SOLAR ENERGY STORAGE");
  EXPECT_EQ(Links(*th, "STORAGE*"), Strings{"<deleted>"});
  EXPECT_EQ(Links(*th, "ENERGY*"), Strings{"7:STORAGE OF WIND ENERGY"});  // still in use
  th->DeleteTerm("STORAGE OF WIND ENERGY");
  EXPECT_EQ(Links(*th, "ENERGY*"), Strings{"<deleted>"});
  EXPECT_EQ(Links(*th, "WIND*"), Strings{"<deleted>"});
}

TEST_F(KeywordTest, WithAReciprocalTheTermLinksBackToItsEntries) {
  auto th = Open();
  th->SetReciprocal(7, 8);
  th->KeywordLinktype = 7;
  th->KeywordSuffix = '*';
  // A hyphen parts words just as a space does, so this term has two words and one entry, ENERGY*.
  th->AddTerm("SOLAR-ENERGY");
  EXPECT_EQ(Links(*th, "SOLAR-ENERGY"), Strings{"8:ENERGY*"});
  EXPECT_EQ(Links(*th, "ENERGY*"), Strings{"7:SOLAR-ENERGY"});
  th->AddTerm("SOLAR");  // one word: no entries
  EXPECT_EQ(Links(*th, "SOLAR*"), Strings{"<none>"});

  th->DeleteTerm("SOLAR-ENERGY");
  EXPECT_EQ(Links(*th, "ENERGY*"), Strings{"<deleted>"});  // erased with its last link
}

TEST_F(ThesaurusTest, TermsPageAroundAKeySkipsDeletedTerms) {
  auto th = Open();
  th->SetReciprocal(1, 2);  // settings keys must never show in a page
  for (char c = 'A'; c <= 'Z'; ++c) th->AddTerm(std::string(1, c));
  // K and L stand right before M as keys without data, so a page around M has to step over both to
  // reach J.
  th->DeleteTerm("K");
  th->DeleteTerm("L");
  struct Case {
    std::string Key;
    int Count;
    std::string Page;
  };
  // A deleted key gives the page from the next live term; too few terms before the key do not
  // shift the page, too few after it make it shorter.
  const Case cases[] = {
      {"M", 10, "FGHIJMNOPQ"},
      {"L", 10, "FGHIJMNOPQ"},
      {"B", 10, "ABCDEFGHIJ"},
      {"X", 10, "STUVWXYZ"},
      {"", 3, "ABC"},
      {"ZZ", 4, "YZ"},
      {"M", 0, ""},
  };
  // Half the count is taken before the key: for M and 10 these are F to J, then M to Q. For B only
  // A precedes, and the page fills up to J. For X, S to W precede and only X, Y and Z follow,
  // which makes eight.
  for (const Case& c : cases) {
    Strings page;
    th->GetTermsPage(c.Key, c.Count, page);
    // The terms have one letter each, so a page can be compared as a single string.
    std::string joined;
    for (const std::string& term : page) joined += term;
    EXPECT_EQ(joined, c.Page) << c.Key << " " << c.Count;
  }
}

TEST_F(ThesaurusTest, ListPrefixedIncludesDeletedKeysAndAppends) {
  auto th = Open();
  for (const char* term : {"CAR", "CARS", "CART", "CAT", "CA"}) th->AddTerm(term);
  th->DeleteTerm("CART");
  Strings list{"kept"};
  // The scan goes by keys in order and does not look at their data, so the deleted CART is listed.
  // CAT and the shorter CA do not begin with the prefix.
  th->ListPrefixed("CAR", list);
  EXPECT_EQ(list, (Strings{"kept", "CAR", "CARS", "CART"}));
}

}  // namespace
}  // namespace ravo::testing
