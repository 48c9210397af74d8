// Tests of the corner cases where a link could lose its mirror: each row is a short sequence of
// operations and the lists it must leave.
#include <functional>
#include <map>

#include "ThesaurusFixture.h"
#include "thesaurus/LinkRefusal.h"

namespace ravo::testing {
namespace {

// BT 1 <-> NT 2, RT 3 its own, notes 7, 9 and 10; 4 is the compound reciprocal of BT and 11 of
// RT; the keyword linktype is 8 <-> 14 when a row sets it.
class LinkMirrorTest : public ThesaurusTest {
 protected:
  // Linktypes that get no pair here, such as 5 and 7, are written on one side only; several rows
  // rely on that.
  std::unique_ptr<TThesaur> OpenMirrorTest() {
    std::unique_ptr<TThesaur> th = OpenWithLinktypes();
    th->SetReciprocal(8, 14);
    th->SetCompoundReciprocal(1, 4);
    th->SetCompoundReciprocal(3, 11);
    th->KeywordSuffix = '*';
    return th;
  }
};

struct TMirrorCase {
  const char* Name;
  std::function<void(TThesaur&)> Steps;
  int16_t LinkResult;  // of the last step
  std::map<std::string, Strings> Lists;
};

void KeywordLinktype(TThesaur& th, int16_t linktype) {
  th.KeywordLinktype = linktype;
  th.SaveKeywordSettings();
}

// One byte over the limit for a target.
const std::string kLongTarget(256, 'A');
// One byte over the 241 bytes a key may have but under the 255 of a target, so when used as a
// target only the key limit can stop it.
const std::string kLongTerm(242, 'C');

const TMirrorCase kCases[] = {
    {"a refusal by the target writes neither side and names the target's conflict",
     [](TThesaur& th) {
       // CAT takes linktype 1 without conflict, but DOG would have to take 2 beside its 10, so the
       // result is 10. The pair 3 and 9 matters because CAT already holds both: an attempt to
       // write CAT first and then put its link 3 back would itself be refused.
       th.SetLink(3, "CAT", "DOG");
       th.SetLink(9, "CAT", "a note");
       th.SetLink(10, "DOG", "x");
       th.AddIncompatible(3, 9);
       th.AddIncompatible(2, 10);
       th.SetLink(1, "CAT", "DOG");
     },
     10,
     {{"CAT", {"3:DOG", "9:a note"}}, {"DOG", {"3:CAT", "10:x"}}}},
    {"a refused link creates no from-term",
     [](TThesaur& th) {
       th.SetLink(9, "ANIMALS", "A note");
       th.AddIncompatible(2, 9);
       th.SetLink(1, "CATS", "ANIMALS");
     },
     9,
     {{"CATS", {"<none>"}}, {"ANIMALS", {"9:A note"}}}},
    {"a refused link revives no deleted from-term",
     [](TThesaur& th) {
       // A deleted key still exists in the file, so this is a different path from the row above,
       // where CATS was never there.
       th.AddTerm("CATS");
       th.DeleteTerm("CATS");
       th.SetLink(9, "ANIMALS", "A note");
       th.AddIncompatible(2, 9);
       th.SetLink(1, "CATS", "ANIMALS");
     },
     9,
     {{"CATS", {"<deleted>"}}}},
    {"a compound reciprocal leaves a direct link between the same terms",
     [](TThesaur& th) {
       // PETS already answers ANIMALS with its own link 1, so only CATS gets the compound
       // reciprocal 11.
       th.SetLink(1, "PETS", "ANIMALS");
       th.SetLink(3, "ANIMALS", "PETS+CATS");
     },
     0,
     {{"PETS", {"1:ANIMALS"}}, {"ANIMALS", {"2:PETS", "3:PETS+CATS"}}, {"CATS", {"11:ANIMALS"}}}},
    {"a direct link that goes leaves the compound reciprocal in its place",
     [](TThesaur& th) {
       th.SetLink(1, "PETS", "ANIMALS");
       th.SetLink(3, "ANIMALS", "PETS+CATS");
       // Linktype 0 removes the link on both sides. ANIMALS still has 3:PETS+CATS, so PETS must
       // now show the 11 that its direct link had kept out.
       th.SetLink(0, "PETS", "ANIMALS");
     },
     0,
     {{"PETS", {"11:ANIMALS"}}, {"ANIMALS", {"3:PETS+CATS"}}, {"CATS", {"11:ANIMALS"}}}},
    {"a component keeps its reciprocal while another compound link contains it",
     [](TThesaur& th) {
       th.SetLink(1, "X", "A+B");
       th.SetLink(1, "X", "A+C");
       // A is still in A+C and keeps 4:X. B is in no other compound link, so its list becomes
       // empty, but the term itself stays.
       th.SetLink(0, "X", "A+B");
     },
     0,
     {{"X", {"1:A+C"}}, {"A", {"4:X"}}, {"B", {}}, {"C", {"4:X"}}}},
    {"without a compound reciprocal the components are left alone",
     [](TThesaur& th) {
       th.SetLink(1, "CAT", "ANIMALS");
       // Linktype 5 has no compound reciprocal, so DOG is not even created as a term.
       th.SetLink(5, "ANIMALS", "CAT+DOG");
     },
     0,
     {{"CAT", {"1:ANIMALS"}}, {"ANIMALS", {"2:CAT", "5:CAT+DOG"}}, {"DOG", {"<none>"}}}},
    {"a compound refused by a later component leaves no reciprocal in an earlier one",
     [](TThesaur& th) {
       // A would accept linktype 4 and comes first; B refuses it because of its note 9. Every
       // component therefore has to be asked before the first one is written.
       th.AddIncompatible(4, 9);
       th.SetLink(9, "B", "a note");
       th.SetLink(1, "X", "A+B");
     },
     9,
     {{"X", {"<none>"}}, {"A", {"<none>"}}, {"B", {"9:a note"}}}},
    {"deleting a component removes the compound links that contain it",
     [](TThesaur& th) {
       th.SetLink(1, "X", "A+B");
       th.DeleteTerm("A");
     },
     0,
     {{"X", {}}, {"A", {"<deleted>"}}, {"B", {}}}},
    {"copying links skips a link to the target term itself",
     [](TThesaur& th) {
       th.SetLink(1, "CATS", "PETS");
       // The only link to copy is 1:PETS, which would link PETS to itself.
       th.CopyLinks("CATS", "PETS");
     },
     0,
     {{"CATS", {"1:PETS"}}, {"PETS", {"2:CATS"}}}},
    {"a renamed heading gets its own keyword entries, not the old heading's",
     [](TThesaur& th) {
       KeywordLinktype(th, 8);
       th.AddTerm("OLD HEADING");
       th.SetLink(1, "OLD HEADING", "THINGS");
       // Here 14:HEADING* must not be copied, since HEADING is no word of NEW NAME. Adding NEW
       // NAME makes NAME* instead.
       th.CopyLinks("OLD HEADING", "NEW NAME");
       th.DeleteTerm("OLD HEADING");
     },
     0,
     {{"NEW NAME", {"1:THINGS", "14:NAME*"}},
      {"NAME*", {"8:NEW NAME"}},
      {"HEADING*", {"<deleted>"}},
      {"THINGS", {"2:NEW NAME"}}}},
    {"deleting a term empties its keyword entries after the keyword linktype changed",
     [](TThesaur& th) {
       // Linktype 7 has no reciprocal, so SOLAR ENERGY holds no link to ENERGY*. The deletion has
       // to find the entry from the words of the term, whatever the keyword linktype is by then.
       KeywordLinktype(th, 7);
       th.AddTerm("SOLAR ENERGY");
       KeywordLinktype(th, 8);
       th.DeleteTerm("SOLAR ENERGY");
     },
     0,
     {{"ENERGY*", {"<deleted>"}}}},
    {"a keyword entry whose last link goes through the reciprocal is erased",
     [](TThesaur& th) {
       KeywordLinktype(th, 8);
       th.AddTerm("THE ART OF WAR");
       // The first word of a term gets no entry, so WAR GAMES and ART HISTORY add nothing to WAR*
       // and ART*, whose only link is to THE ART OF WAR.
       th.AddTerm("WAR GAMES");
       th.AddTerm("ART HISTORY");
       th.DeleteTerm("THE ART OF WAR");
     },
     0,
     {{"ART*", {"<deleted>"}}, {"OF*", {"<deleted>"}}, {"WAR*", {"<deleted>"}}}},
    {"a keyword entry whose term refuses the reciprocal is never made",
     [](TThesaur& th) {
       KeywordLinktype(th, 8);
       // ENERGY* would get 8 and SOLAR ENERGY the reciprocal 14, which its note 9 refuses.
       th.AddIncompatible(9, 14);
       th.SetLink(9, "SOLAR ENERGY", "a note");
       th.AddTerm("SOLAR ENERGY");
     },
     9,
     {{"ENERGY*", {"<none>"}}, {"SOLAR ENERGY", {"9:a note"}}}},
    {"a target over 255 bytes does nothing",
     [](TThesaur& th) {
       // Linktype 1 has a reciprocal and 9 has none; neither creates its from-term, and LinkResult
       // stays 0 because this is no refusal by a conflict.
       th.SetLink(1, "CAT", kLongTarget);
       th.SetLink(9, "DOG", kLongTarget);
     },
     0,
     {{"CAT", {"<none>"}}, {"DOG", {"<none>"}}}},
    {"a from-term over 241 bytes does nothing",
     [](TThesaur& th) { th.SetLink(1, kLongTerm, "DOG"); },
     0,
     {{"DOG", {"<none>"}}}},
    {"a reference target over 241 bytes, which cannot be a key, does nothing",
     [](TThesaur& th) { th.SetLink(3, "CAT", kLongTerm); },
     0,
     {{"CAT", {"<none>"}}}},
};

TEST_F(LinkMirrorTest, EachCaseLeavesBothSidesOfEveryLink) {
  for (const TMirrorCase& c : kCases) {
    SCOPED_TRACE(c.Name);
    // Each row needs a new file, or terms and incompatible pairs of the row before would change
    // its result.
    std::filesystem::remove(Path("test.the"));
    std::unique_ptr<TThesaur> th = OpenMirrorTest();
    c.Steps(*th);
    EXPECT_EQ(th->LinkResult, c.LinkResult);
    for (const auto& [term, links] : c.Lists) EXPECT_EQ(Links(*th, term), links) << term;
    // Every list reads back the same from the file, and no page lists an empty keyword entry.
    th.reset();
    // Opened without setting the linktypes again, so what is read comes from the file alone.
    th = Open();
    for (const auto& [term, links] : c.Lists) EXPECT_EQ(Links(*th, term), links) << term;
    Strings page;
    th->GetTermsPage("", 100, page);
    for (const std::string& term : page) {
      if (term.back() == '*') {
        EXPECT_NE(Links(*th, term), Strings{}) << term;
      }
    }
  }
}

TEST_F(LinkMirrorTest, AReciprocalIsRefusedForACompoundReciprocalAndWhileLinksUseIt) {
  std::unique_ptr<TThesaur> th = OpenMirrorTest();
  // Linktype 3 is its own reciprocal, so this one call makes two links of it, one in CAT and one
  // in DOG.
  th->SetLink(3, "CAT", "DOG");
  th->SetLink(9, "CAT", "a note");
  const TStringPairList table = th->Linktypes;
  struct Case {
    int16_t Linktype;
    int16_t Reciprocal;
    std::string Refusal;
  };
  // A linktype counts as changed on either side of the call: {12, 3} would take 3 away from itself
  // just as {3, 12} would.
  const Case cases[] = {
      {5, 4, "Linktype 4 is used only for automatic reciprocation"},
      {11, 5, "Linktype 11 is used only for automatic reciprocation"},
      {3, 12, "Linktype 3 is used by 2 links; remove them before changing its reciprocal"},
      {12, 3, "Linktype 3 is used by 2 links; remove them before changing its reciprocal"},
      {9, 10, "Linktype 9 is used by 1 link; remove them before changing its reciprocal"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReciprocalRefusal(th->SetReciprocal(c.Linktype, c.Reciprocal)), c.Refusal);
    EXPECT_EQ(th->Linktypes.size(), table.size());
  }
  // Unchanged reciprocals and linktypes no link uses are set as before.
  EXPECT_FALSE(th->SetReciprocal(3, 3));
  // One call sets both directions, which the next line checks from the side of 13.
  EXPECT_FALSE(th->SetReciprocal(12, 13));
  EXPECT_EQ(th->Reciprocal(13), 12);
  // The refusal is built by hand to check the thousands separator without making that many links.
  EXPECT_EQ(ReciprocalRefusal({3, 2881}),
            "Linktype 3 is used by 2,881 links; remove them before changing its reciprocal");
}

}  // namespace
}  // namespace ravo::testing
