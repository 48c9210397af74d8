// The consistency report: a fixture with one fault of each kind, and random thesauri made through
// the model (clean), damaged (every damage found) and mended (equal to the file the sound
// operations give).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <random>

#include "ThesaurusFixture.h"
#include "thesaurus/Consistency.h"

namespace ravo::testing {
namespace {

// Builds small thesauri, runs CheckConsistency on them and compares the findings, then has
// FixFindings mend the file and checks again. Half-broken links are made with PutLink and
// EraseKey, which change one side only, while SetLink and DeleteTerm keep both ends in step.
// Changes and mending run inside AsOneUnit, the checks outside it. Findings go to FixFindings
// before anything else changes the file, and a second check must then find nothing fixable.
constexpr int16_t kBT = 1, kNT = 2, kRT = 3, kUSE = 4, kUF = 5, kKeyword = 7, kSN = 9,
                  kCompoundBT = 11;

// Gives both the fixed and the random test the same linktype settings, and turns findings into
// values that can be compared or counted.
class ConsistencyTest : public ThesaurusTest {
 protected:
  // The settings go in as one unit before any link, because SetLink needs the reciprocals to know
  // what to write at the other end. Linktype 12 is left without a mnemonic or a reciprocal here.
  std::unique_ptr<TThesaur> OpenThesaurus(const std::string& name = "test") {
    std::unique_ptr<TThesaur> th = Open(name);
    AsOneUnit(*th, [&] {
      th->SetReciprocal(kBT, kNT);
      th->SetReciprocal(kRT, kRT);
      th->SetReciprocal(kUSE, kUF);
      th->SetMnemonic(kBT, "BT");
      th->SetMnemonic(kNT, "NT");
      th->SetMnemonic(kRT, "RT");
      th->SetMnemonic(kUSE, "USE");
      th->SetMnemonic(kUF, "UF");
      th->SetMnemonic(kKeyword, "KW");
      th->SetMnemonic(kSN, "SN");
      th->SetMnemonic(kCompoundBT, "BTC");
      // With this pair, KITTEN BT CATS+YOUNG owes a BTC KITTEN link to each component, CATS and
      // YOUNG.
      th->SetCompoundReciprocal(kBT, kCompoundBT);
      th->KeywordLinktype = kKeyword;
      th->KeywordSuffix = '*';
      th->SaveKeywordSettings();
    });
    return th;
  }

  // Findings as "kind|term|target|terms", sorted.
  static Strings Summary(const std::vector<TFinding>& findings) {
    // An empty target still takes its place between the bars, so a cycle reads
    // "broader-cycle|A1||A1|B1|C1". Sorting makes the comparison independent of the order in which
    // the checks report.
    Strings lines;
    for (const TFinding& f : findings) {
      std::string line = std::string(FindingKindName(f.Kind)) + "|" + f.Term + "|" + f.Target;
      for (const std::string& term : f.Terms) line += "|" + term;
      lines.push_back(line);
    }
    std::sort(lines.begin(), lines.end());
    return lines;
  }

  // Counts only the kinds FixFindings can mend; cycles, similar headings and the like may remain
  // in a mended file.
  static size_t Fixable(const std::vector<TFinding>& findings) {
    return std::count_if(findings.begin(), findings.end(),
                         [](const TFinding& f) { return IsFixable(f.Kind); });
  }
};

TEST_F(ConsistencyTest, FindsOneFaultOfEachKindAndMendsTheFixableOnes) {
  auto th = OpenThesaurus();
  AsOneUnit(*th, [&] {
    th->PutLink(kBT, "CATS", "ANIMALS");  // no NT back
    th->AddTerm("ANIMALS");
    th->SetLink(kNT, "ANIMALS", "DOGS");
    th->PutLink(kRT, "DOGS", "WOLVES");  // never a term
    th->AddTerm("FOXES");
    th->PutLink(kRT, "DOGS", "FOXES");
    th->EraseKey("FOXES");  // deleted
    // Three sound BT links that close a loop, A1 to B1 to C1 and back to A1. Each has its
    // reciprocal, so only the cycle is reported, once, under A1.
    th->SetLink(kBT, "A1", "B1");
    th->SetLink(kBT, "B1", "C1");
    th->SetLink(kBT, "C1", "A1");
    // CARS is reported twice over: AUTOS leads to it though it leads on to VANS, and it holds a UF
    // link besides its own USE.
    th->SetLink(kUSE, "AUTOS", "CARS");
    th->SetLink(kUSE, "CARS", "VANS");
    th->SetLink(kRT, "VANS", "DOGS");
    th->SetLink(kUSE, "KITTY", "CATS");
    th->SetLink(kRT, "KITTY", "DOGS");
    th->SetLink(kSN, "LONELY", "A note");
    th->AddTerm("E-MAIL");
    th->AddTerm("EMAIL");
    // Gives EMAIL a reference, so that of the two similar headings only E-MAIL is also reported
    // under no-references.
    th->SetLink(kRT, "EMAIL", "DOGS");
    th->SetReciprocal(12, 13);  // neither has a mnemonic
    th->SetLink(12, "DOGS", "PUPS");
    th->SetLink(kRT, "PUPS", "BEARS+WOLVES");  // RT has no compound reciprocal: nothing owed
    th->SetLink(kBT, "PUPPY", "DOGS+CUBS");
    th->EraseKey("CUBS");  // a deleted component
    th->SetLink(kBT, "KITTEN", "CATS+YOUNG");
    // Linktype 0 takes the link away, here from YOUNG only; KITTEN keeps its compound.
    th->PutLink(0, "YOUNG", "KITTEN");          // a component without its compound reciprocal
    th->PutLink(kCompoundBT, "OLD", "KITTEN");  // a compound reciprocal no compound gives
    th->PutLink(kKeyword, "POWER*", "WIND POWER");
    th->PutLink(kKeyword, "EMPTY*", "X");
    th->PutLink(0, "EMPTY*", "X");  // a keyword entry left with no links
  });

  const std::vector<TFinding> findings = CheckConsistency(*th, prompter_);
  // Must stay in sorted order, since Summary sorts its lines and the two lists are compared
  // element by element.
  const Strings expected = {
      "broader-cycle|A1||A1|B1|C1",
      "dangling-reference|DOGS|FOXES",
      "dangling-reference|DOGS|WOLVES",
      "dangling-reference|PUPPY|DOGS+CUBS|CUBS",
      "keyword-entry-nowhere|EMPTY*|",
      "keyword-entry-nowhere|POWER*|WIND POWER",
      "lead-in-to-lead-in|AUTOS|CARS",
      "lead-in-with-references|CARS|AUTOS",  // UF AUTOS, the reciprocal of AUTOS' USE
      "lead-in-with-references|KITTY|DOGS",
      "missing-reciprocal|CATS|ANIMALS",
      "missing-reciprocal|KITTEN|CATS+YOUNG|YOUNG",
      "missing-reciprocal|OLD|KITTEN",
      "no-references|E-MAIL|",
      "no-references|LONELY|",
      "no-references|YOUNG|",  // its compound reciprocal was taken away
      "similar-headings|E-MAIL||E-MAIL|EMAIL",
      "unnamed-linktype|DOGS|",
      "unnamed-linktype|PUPS|",
  };
  EXPECT_EQ(Summary(findings), expected);
  for (const TFinding& f : findings) EXPECT_FALSE(DescribeFinding(*th, f).empty());
  const auto described = [&](TFindingKind kind, const std::string& term) {
    for (const TFinding& f : findings)
      if (f.Kind == kind && f.Term == term) return DescribeFinding(*th, f);
    // No such finding gives an empty text, which fails the comparisons below.
    return std::string();
  };
  EXPECT_EQ(described(TFindingKind::MissingReciprocal, "CATS"),
            "CATS has BT ANIMALS, but ANIMALS holds no NT back");
  EXPECT_EQ(described(TFindingKind::DanglingReference, "PUPPY"),
            "PUPPY has BT DOGS+CUBS, but its component CUBS is a term that is deleted");
  EXPECT_EQ(described(TFindingKind::KeywordEntryNowhere, "POWER*"),
            "keyword entry POWER* points at WIND POWER, a term that does not exist");

  std::vector<TFixOutcome> outcomes;
  AsOneUnit(*th, [&] { outcomes = FixFindings(*th, findings); });
  EXPECT_EQ(outcomes.size(), Fixable(findings));
  // Mending must not create new fixable faults either, so the whole file is checked again.
  EXPECT_EQ(Fixable(CheckConsistency(*th, prompter_)), 0u);
  EXPECT_EQ(Links(*th, "ANIMALS"), (Strings{"2:CATS", "2:DOGS"}));
  // The links to FOXES and WOLVES are gone, and so is the compound reciprocal from PUPPY, whose
  // whole compound was dropped because CUBS is deleted.
  EXPECT_EQ(Links(*th, "DOGS"), (Strings{"1:ANIMALS", "3:EMAIL", "3:KITTY", "3:VANS", "12:PUPS"}));
  EXPECT_EQ(Links(*th, "PUPPY"), Strings{});
  EXPECT_EQ(Links(*th, "YOUNG"), Strings{"11:KITTEN"});
  EXPECT_EQ(Links(*th, "OLD"), Strings{});
  EXPECT_EQ(Links(*th, "POWER*"), Strings{"<deleted>"});
  EXPECT_EQ(Links(*th, "EMPTY*"), Strings{"<deleted>"});
}

// Holds a BT-like loop, A to B to A, and a USE-like chain, C to D to E, but names no linktype. The
// check has no mnemonic to recognise either by, so unnamed linktypes are all it may report.
TEST_F(ConsistencyTest, WithoutBroaderAndLeadInMnemonicsThoseChecksAreSkipped) {
  auto th = Open();
  AsOneUnit(*th, [&] {
    th->SetReciprocal(1, 2);
    th->SetReciprocal(4, 5);
    th->SetLink(1, "A", "B");
    th->SetLink(1, "B", "A");
    th->SetLink(4, "C", "D");
    th->SetLink(4, "D", "E");
  });
  for (const TFinding& f : CheckConsistency(*th, prompter_))
    EXPECT_EQ(f.Kind, TFindingKind::UnnamedLinktype) << DescribeFinding(*th, f);
}

// Every key's links, for comparing two files.
std::map<std::string, Strings> Dump(TThesaur& th) {
  std::map<std::string, Strings> dump;
  // A space sorts before the headings used here, so the walk starts at the first key.
  th.FindKey(" ");
  for (std::string key = th.GetKey(); !key.empty(); key = th.GetKey()) {
    // Erased keys are left out, so a key marked deleted in one file equals a key absent from the
    // other.
    if (!th.NoData()) dump[key] = LinksOf(th, key);
    // LinksOf is given the same thesaurus and may move its position, so the key is found again
    // before stepping on.
    th.FindKey(key);
    if (!th.NextKey()) break;
  }
  return dump;
}

// Random thesauri made through the model hold nothing to mend; damaged by one-sided removals,
// erased keys and compound links taken from their owners, every damage is found, and the mended
// file equals a copy given the sound operations instead (nothing for a lost half, DeleteTerm for
// an erased term, SetLink 0 for a compound link taken away).
TEST_F(ConsistencyTest, MendedRandomDamageEqualsTheSoundOperations) {
  const Strings terms = {"ALPHA", "BETA",     "GAMMA",      "DELTA", "EPSILON",
                         "ZETA",  "ETA BETA", "THETA ZETA", "IOTA",  "KAPPA"};
  const int16_t linktypes[] = {kBT, kNT, kRT, kUSE, kUF, kSN, 12};
  for (int seed = 1; seed <= 40; ++seed) {
    // Seeded by the round number, so the seed printed with a failure replays the same thesaurus
    // and the same damage.
    std::mt19937 random(seed);
    const auto pick = [&](const Strings& from) { return from[random() % from.size()]; };
    const std::string name = "r" + std::to_string(seed);
    {
      auto th = OpenThesaurus(name);
      AsOneUnit(*th, [&] {
        for (int step = 0; step < 60; ++step) {
          const std::string a = pick(terms), b = pick(terms);
          switch (random() % 6) {
            case 0:
              th->AddTerm(a);
              break;
            case 1:
              th->DeleteTerm(a);
              break;
            case 2:
              th->SetLink(kBT, a, b + "+" + pick(terms));
              break;
            case 3:
              th->SetLink(kSN, a, "note " + b);
              break;
            default:
              // Takes two of the six cases, so about a third of the steps make a plain link; a
              // term is never linked to itself.
              if (a != b) th->SetLink(linktypes[random() % std::size(linktypes)], a, b);
          }
        }
      });
      EXPECT_EQ(Fixable(CheckConsistency(*th, prompter_)), 0u) << "seed " << seed;
    }
    // The block above has closed the thesaurus, so the copy starts from the finished file.
    std::filesystem::copy_file(Path(name + ".the"), Path(name + "s.the"));
    auto damaged = OpenThesaurus(name);
    auto sound = OpenThesaurus(name + "s");
    AsOneUnit(*damaged, [&] {
      AsOneUnit(*sound, [&] {
        for (int step = 0; step < 4; ++step) {
          const std::string a = pick(terms);
          if (!damaged->FindKey(a) || damaged->NoData()) continue;
          TStringPairList links;
          // Reads the links of the key FindKey has just found, so no other lookup may come
          // between. The list is filled before any damage is done.
          damaged->ReadLinks(links);
          const int kind = static_cast<int>(random() % 3);
          if (kind == 0) {
            damaged->EraseKey(a);
            sound->DeleteTerm(a);

            continue;
          }
          for (const TStringPair& link : links) {
            const bool compound = link.Text.find('+') != std::string::npos;
            // Only a link with a reciprocal and a living target has a back half to lose. If ALPHA
            // has BT BETA, BETA loses its link to ALPHA; the sound copy is left alone because
            // mending should restore it.
            if (kind == 1 && !compound && damaged->Reciprocal(link.Pair.First) != 0 &&
                damaged->FindKey(link.Text) && !damaged->NoData()) {
              damaged->PutLink(0, link.Text, a);  // the back half goes
              break;
            }
            if (kind == 2 && compound) {
              damaged->PutLink(0, a, link.Text);  // the compound goes, its reciprocals stay
              // With the compound gone from its owner, the leftover reciprocals count as the
              // fault, so mending removes them, just as SetLink with 0 does here.
              sound->SetLink(0, a, link.Text);
              break;
            }
          }
        }
      });
    });
    const std::vector<TFinding> findings = CheckConsistency(*damaged, prompter_);
    // All four steps may have been skipped or changed nothing that shows, so a finding is demanded
    // only when the two files differ.
    if (Dump(*damaged) != Dump(*sound)) {
      EXPECT_GT(Fixable(findings), 0u) << "seed " << seed;
    }
    AsOneUnit(*damaged, [&] { FixFindings(*damaged, findings); });
    EXPECT_EQ(Fixable(CheckConsistency(*damaged, prompter_)), 0u) << "seed " << seed;
    EXPECT_EQ(Dump(*damaged), Dump(*sound)) << "seed " << seed;
  }
}

}  // namespace
}  // namespace ravo::testing
