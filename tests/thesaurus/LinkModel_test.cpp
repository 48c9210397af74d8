// Property test of terms and links: random sequences of operations (fixed seeds) run on a
// thesaurus file and on a plain model, compared and checked for mirrored links after every step.
// RAVO_MODEL_SEQUENCES sets how many sequences run (a few hundred by default).
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <set>

#include "ThesaurusFixture.h"
#include "storage/PackFile.h"

namespace ravo::testing {
namespace {

// With 60 steps each this makes at most 18,000 steps; a step that draws an unusable combination is
// skipped and still counts.
constexpr int kDefaultSequences = 300;
constexpr int kStepsPerSequence = 60;
constexpr char kSuffix = '*';

bool IsCompound(const std::string& text) {
  return text.find('+') != std::string::npos;
}

// Splits at each plus, dropping empty pieces and repeats but keeping the order: "DOGS++PETS+"
// gives DOGS and PETS. Text without a plus comes back as its single piece, so callers need not
// test for compounds first.
std::vector<std::string> Pieces(const std::string& compound) {
  std::vector<std::string> pieces;
  size_t start = 0;
  for (;;) {
    const size_t plus = compound.find('+', start);
    // Without a further plus the count is a huge unsigned number, which substr cuts off at the end
    // of the text.
    const std::string piece = compound.substr(start, plus - start);
    if (!piece.empty() && std::find(pieces.begin(), pieces.end(), piece) == pieces.end())
      pieces.push_back(piece);
    if (plus == std::string::npos) return pieces;
    start = plus + 1;
  }
}

// The model: the links each term was given (its own), from which every list follows. A term's
// list is its own links and, for every term X with a compound link that contains it (and a
// compound reciprocal), the compound reciprocal of X's first such link, unless it has a link of
// its own to X.
class TModel {
 public:
  using TLinks = std::map<std::string, int16_t>;  // target -> linktype
  // A key that is in Keys but not Live was deleted, while one missing from Keys never existed. Own
  // also holds the reciprocals of direct links, but never a compound reciprocal, which is worked
  // out when a list is read.
  struct TKey {
    bool Live = false;
    TLinks Own;
  };

  // These tables must match what OpenModelled sets in the file, since both sides start from them.
  // A pair is stored in both directions.
  std::map<int16_t, int16_t> Reciprocals{{1, 2}, {2, 1}, {3, 3}, {8, 14}, {14, 8}};
  std::map<int16_t, int16_t> CompoundReciprocals{{1, 4}, {3, 11}};
  // A pair is stored in the order it was added, but Refuse applies it both ways.
  std::set<std::pair<int16_t, int16_t>> Incompatibles;
  int16_t KeywordLinktype = 0;
  std::map<std::string, TKey> Keys;
  int16_t LinkResult = 0;

  int16_t Reciprocal(int16_t linktype) const { return Value(Reciprocals, linktype); }
  int16_t CompoundReciprocal(int16_t linktype) const {
    return Value(CompoundReciprocals, linktype);
  }
  bool IsCompoundReciprocal(int16_t linktype) const {
    return std::any_of(CompoundReciprocals.begin(), CompoundReciprocals.end(),
                       [linktype](const auto& pair) { return pair.second == linktype; });
  }
  bool Live(const std::string& key) const {
    const auto found = Keys.find(key);
    return found != Keys.end() && found->second.Live;
  }

  // The list of `key`, sorted as the file keeps it: by linktype, then by target.
  std::vector<std::pair<int16_t, std::string>> List(const std::string& key) const {
    std::vector<std::pair<int16_t, std::string>> list;
    if (!Live(key)) return list;
    const TLinks& own = Keys.at(key).Own;
    for (const auto& [target, linktype] : own) list.push_back({linktype, target});
    for (const auto& [other, state] : Keys) {
      // A link of its own to the other term takes precedence, so a list has at most one link to
      // each target.
      if (!state.Live || own.count(other)) continue;
      if (const int16_t back = CompoundBack(other, key)) list.push_back({back, other});
    }
    std::sort(list.begin(), list.end());
    return list;
  }

  // The compound reciprocal that `holder` gets from `owner`'s compound links; 0 for none.
  int16_t CompoundBack(const std::string& owner, const std::string& holder) const {
    // Compound links are tried by linktype and then by target. An owner with 1:CATS+DOGS and
    // 3:PETS+CATS gives CATS 4, from the first link, and PETS 11, from the second. Linktypes
    // without a compound reciprocal are passed over, so a later link can still supply one.
    if (!Live(owner)) return 0;
    std::vector<std::pair<int16_t, std::string>> compounds;
    for (const auto& [target, linktype] : Keys.at(owner).Own)
      if (IsCompound(target)) compounds.push_back({linktype, target});
    std::sort(compounds.begin(), compounds.end());
    for (const auto& [linktype, target] : compounds) {
      const std::vector<std::string> pieces = Pieces(target);
      if (CompoundReciprocal(linktype) != 0 &&
          std::find(pieces.begin(), pieces.end(), holder) != pieces.end())
        return CompoundReciprocal(linktype);
    }
    return 0;
  }

  // The first word is skipped up to the first character that is no digit or capital: THE ART OF
  // WAR gives ART*, OF* and WAR*, and a single word such as CATS gives nothing.
  std::vector<std::string> KeywordEntries(const std::string& term) const {
    const auto separator = std::find_if(term.begin(), term.end(), [](char c) {
      return !((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'));
    });
    if (separator == term.end()) return {};
    std::vector<std::string> words;
    SplitWords(std::string(separator + 1, term.end()), words);
    for (std::string& word : words) word += kSuffix;
    return words;
  }

  // Linktype 0 removes the link. All refusals come before the first change to Keys, so a refused
  // call leaves the model as it was except for LinkResult.
  void SetLink(int16_t linktype, const std::string& from, const std::string& to) {
    LinkResult = 0;
    if (IsCompoundReciprocal(linktype)) {
      LinkResult = kLinkOnlyAutomatic;
      return;
    }
    if (IsCompound(from)) {
      LinkResult = kLinkFromCompound;
      return;
    }
    const bool compound = IsCompound(to);
    // The terms that must hold a way back to `from`: each piece of a compound, or the target
    // itself.
    const std::vector<std::string> holders = compound ? Pieces(to) : std::vector{to};
    // The linktype the holders are asked to take. It is 0 for a removal, which sends a plain
    // target to the branch at the end that erases its link back.
    const int16_t asked = compound ? CompoundReciprocal(linktype) : Reciprocal(linktype);
    if (linktype != 0) {
      // The from-term is asked first, so when both sides have a conflict LinkResult names that of
      // the from-term.
      if (Refuse(linktype, from)) return;
      for (const std::string& holder : holders)
        if (asked != 0 && Refuse(asked, holder)) return;
      // Such a link would replace the compound reciprocal in `from` with one that does not answer
      // the compound link. If ANIMALS has 3:PETS+CATS, linking PETS to ANIMALS with 5 is refused
      // with 11.
      if (!compound && asked == 0 && (LinkResult = CompoundBack(to, from)) != 0) return;
      for (const std::string& holder : holders) {
        const int16_t held = OwnLink(holder, from);
        // The same conflict met from the other side: if CATS has 5:ANIMALS, giving ANIMALS the
        // link 3:CATS+DOGS is refused with 5, since CATS could not also show 11. A held link that
        // has a reciprocal is no obstacle; it is mirrored already.
        if (compound && asked != 0 && held != 0 && Reciprocal(held) == 0) {
          LinkResult = held;
          return;
        }
      }
    }
    if (linktype == 0) {
      // Read before the erase, because a keyword entry may only go when a link was really taken
      // from it.
      const bool had = OwnLink(from, to) != 0;
      if (Live(from)) Keys[from].Own.erase(to);
      if (had) EraseEmptyEntry(from, to);
    } else {
      Keys[from].Live = true;
      // Replaces an earlier link to the same target, whatever its linktype.
      Keys[from].Own[to] = linktype;
    }
    if (compound) {
      // The holders only have to exist. Their links back follow from the compound link just
      // stored, and vanish with it when it is removed.
      if (asked != 0)
        for (const std::string& holder : holders) Keys[holder].Live = true;
      return;
    }
    if (asked != 0) {
      Keys[to].Live = true;
      Keys[to].Own[from] = asked;
    } else if (OwnLink(to, from) != 0) {
      // Reached by a removal and by a change to a linktype without reciprocal: after 1 between
      // CATS and PETS, setting 5 in CATS must take 2:CATS out of PETS.
      Keys[to].Own.erase(from);
      EraseEmptyEntry(to, from);
    }
  }

  // The entries are linked to the term and not the other way round, so with linktype 8 the term
  // gets 14 through SetLink. An entry whose link is refused is not created.
  void AddTerm(const std::string& term) {
    if (IsCompound(term)) return;
    Keys[term].Live = true;
    if (KeywordLinktype == 0) return;
    for (const std::string& entry : KeywordEntries(term)) SetLink(KeywordLinktype, entry, term);
  }

  void DeleteTerm(const std::string& term) {
    if (!Keys.count(term)) return;
    // List returns a copy taken before any change, so the loop can edit other terms freely. For a
    // term that is already deleted it is empty.
    for (const auto& [linktype, target] : List(term)) {
      for (const std::string& holder : IsCompound(target) ? Pieces(target) : std::vector{target})
        if (Live(holder)) Keys[holder].Own.erase(term);
      if (IsCompound(target) || !Live(target)) continue;
      // Compound links that contain the term go, whatever their linktype, but only from terms in
      // its list. If ANIMALS has just 5:CATS+DOGS, CATS does not list ANIMALS and that link
      // survives the deletion of CATS.
      std::erase_if(Keys[target].Own, [&](const auto& own) {
        const std::vector<std::string> pieces = Pieces(own.first);
        return IsCompound(own.first) &&
               std::find(pieces.begin(), pieces.end(), term) != pieces.end();
      });
      EraseEmptyEntry(target, term);
    }
    // The key stays in Keys, which is what makes it read as deleted.
    Keys[term] = {};
    // Entries made with keyword linktype 7 have no reciprocal in the term's list, so the loop
    // above misses them; they are found again from the words.
    for (const std::string& entry : KeywordEntries(term)) {
      if (!Live(entry) || !Keys[entry].Own.count(term)) continue;
      Keys[entry].Own.erase(term);
      EraseEmptyEntry(entry, term);
    }
  }

  // A deleted `from` still has a key, so `to` is added with nothing copied; an unknown one does
  // nothing at all. Compound reciprocals in the list are not copied either, because SetLink
  // refuses their linktypes.
  void CopyLinks(const std::string& from, const std::string& to) {
    if (!Keys.count(from)) return;
    const auto links = List(from);
    const std::vector<std::string> entries = KeywordEntries(from);
    AddTerm(to);
    for (const auto& [linktype, target] : links)
      if (target != to && std::find(entries.begin(), entries.end(), target) == entries.end())
        SetLink(linktype, to, target);
  }

  // What SetReciprocal(L, R) refuses, as the message would give it, or "" when it is done.
  std::pair<int16_t, int64_t> SetReciprocal(int16_t linktype, int16_t reciprocal) {
    for (const int16_t number : {linktype, reciprocal})
      if (number != 0 && IsCompoundReciprocal(number)) return {number, 0};
    // Worked out on a copy, so a refusal leaves the pairs unchanged.
    std::map<int16_t, int16_t> table = Reciprocals;
    // Former partners lose their pairing first, so that no linktype is left pointing at one that
    // no longer points back.
    for (auto& [number, partner] : table)
      if (partner == linktype || partner == reciprocal) partner = 0;
    table[linktype] = reciprocal;
    if (reciprocal != 0) table[reciprocal] = linktype;
    // Former partners are checked too. If 3 and 12 are a pair, pairing 12 with 13 also changes 3,
    // and links of type 3 refuse it. The order of the four decides which linktype is reported.
    for (const int16_t changed :
         {linktype, reciprocal, Reciprocal(linktype), Reciprocal(reciprocal)}) {
      if (changed == 0 || Value(table, changed) == Reciprocal(changed)) continue;
      int64_t count = 0;
      for (const auto& [key, state] : Keys)
        for (const auto& [number, target] : List(key)) count += number == changed;
      if (count != 0) return {changed, count};
    }
    Reciprocals = std::move(table);
    return {0, 0};
  }

 private:
  // A missing key and a stored 0 both mean that there is no partner.
  static int16_t Value(const std::map<int16_t, int16_t>& map, int16_t key) {
    const auto found = map.find(key);
    return found == map.end() ? 0 : found->second;
  }

  int16_t OwnLink(const std::string& holder, const std::string& target) const {
    if (!Live(holder)) return 0;
    const TLinks& own = Keys.at(holder).Own;
    const auto found = own.find(target);
    return found == own.end() ? 0 : found->second;
  }

  // A keyword entry of `term` that has no link left is erased.
  void EraseEmptyEntry(const std::string& key, const std::string& term) {
    // Only keyword entries disappear when their list is empty; an ordinary term stays live without
    // links. `term` is the other end of the removed link, whose words show whether `key` is an
    // entry for it.
    const std::vector<std::string> entries = KeywordEntries(term);
    if (Live(key) && List(key).empty() &&
        std::find(entries.begin(), entries.end(), key) != entries.end())
      Keys[key].Live = false;
  }

  // Sets LinkResult when `key`'s list holds a linktype incompatible with `linktype`, in the order
  // the model looks them up: pairs (linktype, X) by X, then pairs (X, linktype) by X.
  bool Refuse(int16_t linktype, const std::string& key) {
    // The whole list counts, including a link about to be replaced: with 1 and 3 incompatible, a
    // link 3 cannot be changed directly to 1.
    const auto list = List(key);
    // The order decides LinkResult. With the pairs (1, 9) and (3, 1), a term that holds both 3 and
    // 9 refuses 1 with 9.
    std::vector<int16_t> conflicting;
    for (const auto& [first, second] : Incompatibles)
      if (first == linktype) conflicting.push_back(second);
    for (const auto& [first, second] : Incompatibles)
      if (second == linktype) conflicting.push_back(first);
    for (const int16_t other : conflicting) {
      if (std::any_of(list.begin(), list.end(),
                      [other](const auto& l) { return l.first == other; })) {
        LinkResult = other;
        return true;
      }
    }
    return false;
  }
};

const std::vector<std::string> kTerms = {
    "ANIMALS", "CATS",           "DOGS",      "PETS",        "ART",
    "WAR",     "THE ART OF WAR", "WAR GAMES", "ART HISTORY", "SOLAR ENERGY"};
// Few compounds, so that sequences often change or remove one they made before.
const std::vector<std::string> kCompounds = {"CATS+DOGS", "PETS+CATS", "ART+WAR",
                                             "WAR+THE ART OF WAR+ANIMALS", "DOGS++PETS+"};
// The last note is also the name of a term, so a link without reciprocal can point at a live term.
const std::vector<std::string> kNotes = {"a note", "Lives indoors", "CATS"};
// Linktype 3 is listed twice to be drawn twice as often. 4 and 11 are refused as compound
// reciprocals, and 0 removes links.
const std::vector<int16_t> kLinktypes = {0, 1, 2, 3, 3, 4, 5, 7, 8, 9, 10, 11, 14};

class LinkModelTest : public ThesaurusTest {
 protected:
  // Must set up the same linktypes as the model's initial tables. The keyword settings are saved
  // because a sequence reopens the file without setting them again.
  std::unique_ptr<TThesaur> OpenModelled() {
    std::unique_ptr<TThesaur> th = OpenWithLinktypes();
    th->SetReciprocal(8, 14);
    th->SetCompoundReciprocal(1, 4);
    th->SetCompoundReciprocal(3, 11);
    th->KeywordSuffix = kSuffix;
    th->SaveKeywordSettings();
    return th;
  }

  // Every key of the file from " " on, in order.
  static Strings AllKeys(TThesaur& th) {
    // Deleted keys are included, so Check can compare them as well.
    Strings keys;
    th.FindKey(" ");
    for (std::string key = th.GetKey(); !key.empty(); key = th.GetKey()) {
      keys.push_back(key);
      if (!th.NextKey()) break;
    }
    return keys;
  }

  static Strings ModelLinks(const TModel& model, const std::string& key) {
    // Uses the same markers as Links, so that a missing, a deleted and an empty term compare as
    // different.
    const auto found = model.Keys.find(key);
    if (found == model.Keys.end()) return {"<none>"};
    if (!found->second.Live) return {"<deleted>"};
    Strings out;
    for (const auto& [linktype, target] : model.List(key))
      out.push_back(std::to_string(linktype) + ":" + target);
    return out;
  }

  // The file against the model, and the invariants on the file alone.
  void Check(TThesaur& th, const TModel& model, const std::string& step) {
    const Strings keys = AllKeys(th);
    // Takes the keys of both sides, so that a key only the file has, or only the model, is found
    // too.
    std::set<std::string> all(keys.begin(), keys.end());
    for (const auto& [key, state] : model.Keys) all.insert(key);
    for (const std::string& key : all) ASSERT_EQ(Links(th, key), ModelLinks(model, key)) << key;

    std::map<std::string, TStringPairList> lists;
    Strings live;
    for (const std::string& key : keys) {
      // Deleted keys stay out of `lists`, so a link back that leads to one counts as missing.
      if (!th.FindKey(key) || th.NoData()) continue;
      th.ReadLinks(lists[key]);
      live.push_back(key);
    }
    const auto holds = [&](const std::string& key, const std::string& target, int16_t linktype) {
      const auto found = lists.find(key);
      if (found == lists.end()) return false;
      return std::any_of(found->second.begin(), found->second.end(), [&](const TStringPair& l) {
        return l.Text == target && l.Pair.First == linktype;
      });
    };
    for (const auto& [key, links] : lists) {
      for (size_t i = 0; i < links.size(); ++i) {
        const TStringPair& link = links[i];
        const int16_t linktype = link.Pair.First;
        if (i > 0) {
          const TStringPair& previous = links[i - 1];
          // The comparison is strict, so a repeated link fails as well.
          ASSERT_TRUE(previous.Pair.First < linktype ||
                      (previous.Pair.First == linktype && previous.Text < link.Text))
              << key << ": out of order at " << link.Text;
        }
        if (model.IsCompoundReciprocal(linktype)) {
          // The term it points to must still have a compound link that accounts for this one.
          ASSERT_EQ(model.CompoundBack(link.Text, key), linktype) << key << " -> " << link.Text;
        } else if (IsCompound(link.Text)) {
          if (model.CompoundReciprocal(linktype) == 0) continue;
          for (const std::string& piece : Pieces(link.Text)) {
            // A piece that `key` also links to directly answers that link instead. If ANIMALS has
            // 2:PETS and 3:PETS+CATS, PETS must hold 1 and CATS must hold 11.
            const int16_t direct = model.Reciprocal(model.Keys.at(key).Own.count(piece)
                                                        ? model.Keys.at(key).Own.at(piece)
                                                        : int16_t{0});
            ASSERT_TRUE(holds(piece, key, direct != 0 ? direct : model.CompoundBack(key, piece)))
                << key << " -> " << link.Text << ": " << piece << " holds no link back";
          }
        } else if (const int16_t back = model.Reciprocal(linktype)) {
          ASSERT_TRUE(holds(link.Text, key, back)) << key << " -> " << link.Text << " one-sided";
        }
      }
      if (key.back() == kSuffix) {
        ASSERT_FALSE(links.empty()) << "empty keyword entry " << key;
        for (const TStringPair& link : links) {
          // Each target must be a live term that really contains the entry's word after its first
          // one.
          const Strings entries = model.KeywordEntries(link.Text);
          ASSERT_TRUE(lists.count(link.Text) &&
                      std::find(entries.begin(), entries.end(), key) != entries.end())
              << key << " links to " << link.Text;
        }
      }
    }
    Strings page;
    // The limit is above the number of keys, so the page cannot be cut short and a surplus term
    // would show.
    th.GetTermsPage("", static_cast<int>(keys.size()) + 10, page);
    ASSERT_EQ(page, live) << step;
  }

  // The seed alone decides the sequence, so a failing one can be run again from its trace. Each
  // step goes to the file and to the model, and then Check compares them.
  void RunSequence(uint64_t seed) {
    std::filesystem::remove(Path("test.the"));
    std::mt19937_64 random(seed);
    // A plain remainder rather than a standard distribution, whose results may differ between
    // libraries.
    const auto pick = [&random](const auto& list) { return list[random() % list.size()]; };
    const auto target = [&]() -> std::string {
      // One target in six is a note, one in six a compound and the rest are terms.
      switch (random() % 6) {
        case 0:
          return pick(kNotes);
        case 1:
          return pick(kCompounds);
        default:
          return pick(kTerms);
      }
    };
    std::unique_ptr<TThesaur> th = OpenModelled();
    TModel model;
    for (int step = 0; step < kStepsPerSequence; ++step) {
      std::string did;
      th->Flush();  // the settings operations leave their write pending
      // Taken after the flush, so a later difference can only come from this step.
      const Bytes before = ReadFileBytes(Path("test.the"));
      bool refusal = false;
      // Out of 100 draws, 55 set links, 10 add, 10 delete, 6 copy, 5 change incompatible pairs, 3
      // the keyword linktype, 4 a reciprocal, 5 reopen and 2 pack.
      const uint64_t kind = random() % 100;
      if (kind < 55) {
        const int16_t linktype = pick(kLinktypes);
        const std::string from = pick(kTerms);
        const std::string to = target();
        const Strings pieces = Pieces(to);
        // A link from a term to itself, or to a compound that contains it, is outside what the
        // model covers.
        if (to == from || std::find(pieces.begin(), pieces.end(), from) != pieces.end()) continue;
        did = "SetLink(" + std::to_string(linktype) + ", " + from + ", " + to + ")";
        th->SetLink(linktype, from, to);
        model.SetLink(linktype, from, to);
        ASSERT_EQ(th->LinkResult, model.LinkResult) << did;
        refusal = th->LinkResult != 0;
      } else if (kind < 65) {
        const std::string term = pick(kTerms);
        did = "AddTerm(" + term + ")";
        th->AddTerm(term);
        model.AddTerm(term);
      } else if (kind < 75) {
        const std::string term = pick(kTerms);
        did = "DeleteTerm(" + term + ")";
        th->DeleteTerm(term);
        model.DeleteTerm(term);
      } else if (kind < 81) {
        const std::string from = pick(kTerms), to = pick(kTerms);
        if (from == to) continue;
        did = "CopyLinks(" + from + ", " + to + ")";
        th->CopyLinks(from, to);
        model.CopyLinks(from, to);
      } else if (kind < 86) {
        const int16_t a = pick(kLinktypes), b = pick(kLinktypes);
        if (a == 0 || b == 0) continue;
        // Pairs are added twice as often as they are deleted, so that refusals do occur.
        const bool add = random() % 3 != 0;
        did = (add ? "AddIncompatible(" : "DeleteIncompatible(") + std::to_string(a) + ", " +
              std::to_string(b) + ")";
        add ? th->AddIncompatible(a, b) : th->DeleteIncompatible(a, b);
        add ? void(model.Incompatibles.insert({a, b})) : void(model.Incompatibles.erase({a, b}));
      } else if (kind < 89) {
        // Changing between 7, without a reciprocal, and 8, with one, leaves entries of both kinds
        // in the same file.
        const int16_t keyword = pick(std::vector<int16_t>{0, 7, 8});
        did = "KeywordLinktype " + std::to_string(keyword);
        th->KeywordLinktype = model.KeywordLinktype = keyword;
        th->SaveKeywordSettings();
      } else if (kind < 93) {
        // The choices include the compound reciprocals 4 and 11, which are refused outright, and
        // 0, which ends a pairing.
        const int16_t linktype = pick(std::vector<int16_t>{3, 4, 5, 6, 9, 12});
        const int16_t reciprocal = pick(std::vector<int16_t>{0, 5, 6, 11, 12, 13});
        did = "SetReciprocal(" + std::to_string(linktype) + ", " + std::to_string(reciprocal) + ")";
        const TReciprocalRefusal refused = th->SetReciprocal(linktype, reciprocal);
        const auto expected = model.SetReciprocal(linktype, reciprocal);
        ASSERT_EQ(refused.Linktype, expected.first) << did;
        ASSERT_EQ(refused.Links, expected.second) << did;
      } else if (kind < 98) {
        did = "reopen";
        // The old object has to go before the file is opened again.
        th.reset();
        th = Open();
      } else {
        did = "pack";
        th.reset();
        TNullReport report;
        ASSERT_EQ(PackFile(Path("test.the"), prompter_, report).Outcome, TPackOutcome::Replaced);
        std::erase_if(model.Keys, [](const auto& key) { return !key.second.Live; });  // packed away
        th = Open();
      }
      SCOPED_TRACE("seed " + std::to_string(seed) + " step " + std::to_string(step) + ": " + did);
      // A failed ASSERT only leaves the function it is in, so the wrapper is needed to stop the
      // sequence here.
      ASSERT_NO_FATAL_FAILURE(Check(*th, model, did));
      if (refusal) {
        ASSERT_TRUE(ReadFileBytes(Path("test.the")) == before) << "a refusal wrote";
      }
    }
    th.reset();
    TLinesReport report;
    VerifyFile(Path("test.the"), report);
    // A report line that begins with a percent sign fails the test.
    for (const std::string& line : report.Lines) ASSERT_NE(line[0], '%') << line;
  }

  struct TNullReport : TPackReport {
    void ReportLine(const std::string&) override {}
  };
  struct TLinesReport : TPackReport {
    void ReportLine(const std::string& line) override { Lines.push_back(line); }
    Strings Lines;
  };
};

TEST_F(LinkModelTest, RandomSequencesKeepEveryLinkMirrored) {
  const char* wanted = std::getenv("RAVO_MODEL_SEQUENCES");
  const int sequences = wanted ? std::atoi(wanted) : kDefaultSequences;
  for (int sequence = 0; sequence < sequences; ++sequence) {
    // Seeds follow from the index, so a higher count repeats the same first sequences and adds new
    // ones.
    ASSERT_NO_FATAL_FAILURE(RunSequence(0x11D0 + static_cast<uint64_t>(sequence)));
    // Keeps the calls recorded by one sequence from piling up over the next.
    prompter_.Calls.clear();
  }
}

}  // namespace
}  // namespace ravo::testing
