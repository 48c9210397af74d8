// TThesaur: a thesaurus file (TIDB) with its settings, terms, links, notes and keyword entries.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Prompter.h"
#include "storage/IndexedFile.h"
#include "storage/IntLists.h"
#include "thesaurus/FoldToAscii.h"
#include "thesaurus/LinkChanges.h"
#include "thesaurus/NumPair.h"
#include "thesaurus/StringPair.h"
#include "thesaurus/ThesaurusFileName.h"
#include "thesaurus/ThesaurusKeys.h"
#include "thesaurus/TransformRule.h"
#include "thesaurus/WordLists.h"

namespace ravo {

// LinkResult values other than 0 (done) and a conflicting linktype.
inline constexpr int16_t kLinkOnlyAutomatic = 32767;  // the linktype is a compound reciprocal
inline constexpr int16_t kLinkFromCompound = -32767;  // the from-term is a compound term (A+B)

// Why SetReciprocal refused; Linktype 0 when it did not.
struct TReciprocalRefusal {
  int16_t Linktype = 0;  // the linktype in the way
  int64_t Links = 0;     // the links of that linktype; 0 when it is a compound reciprocal
  explicit operator bool() const { return Linktype != 0; }
};

// Keys are short strings of cp1252 bytes: settings keys begin with byte 0 (ThesaurusKeys.h), a
// term is its heading (up to 241 bytes, upper case, folded), a keyword entry is a word followed by
// KeywordSuffix. The settings are held in the public fields below, loaded when the file opens;
// changes to them reach the file only through the Save/Set operations, each of which writes its
// key at once (the write itself ends at the next positioning, as every TIDB write does).
//
// The model never shows a message: refusals are in LinkResult and LinkCount; file errors are those
// of TIDB (EIDBOpenError, EInOutError, "File read error" through the prompter).
class TThesaur : public TIDB {
 public:
  // Opens ThesaurusFileName(baseName), creating a new empty file after the notice "About to create
  // new file", and loads the settings; a file without settings keys gives empty lists, zero values
  // and Levels 1. Nothing is written on opening except a new file. `prompter` and `wordLists` must
  // outlive the object; the stop list of `wordLists` is used by the keyword entries. `access` is
  // as for TIDB.
  // `indexing` as for TIDB: a file only a few keys are written to opens faster unindexed.
  TThesaur(const std::string& baseName, TPrompter& prompter, const TAncillaryLists& wordLists,
           TIDBAccess access = TIDBAccess::ReadWrite,
           TIDBIndexing indexing = TIDBIndexing::WhenSound);
  ~TThesaur() override = default;

  // ---- Settings, as loaded (key 00 ... 00 07). ----
  TNumPairList ArrowStyles;          // (linktype, arrow style 1..7)
  TStringPairList Linktypes;         // mnemonic; (linktype, reciprocal), in stored order
  TNumPairList Weights;              // (linktype, weight)
  TNumPairList CompoundReciprocals;  // (linktype, its compound reciprocal)
  TNumPairList Incompatibles;        // (linktype, linktype), ascending by first then second
  int16_t KeywordLinktype = 0;       // 0 = no keyword entries
  char KeywordSuffix = 0;            // appended to a word to make its keyword entry key
  uint8_t PluralsSeparately = 0;     // 1 = plurals are standardized separately
  TTraRuleList TransformRules;       // in stored order

  // Reads the settings above from the file afresh, as opening does (after its bytes were put
  // back, for instance).
  void ReadSettings();

  // ---- The current report format (not loaded on opening: empty, Levels 1). ----
  TSortedIntList Excluders{10, 10};
  TSortedIntList Followed{10, 10};
  int16_t HtmlSubst = 0;
  int16_t RtfSubst = 0;
  uint8_t Levels = 1;
  std::string FormatName;  // up to 80 bytes

  // ---- Outcomes. ----
  // Of the last SetLink: 0 done; kLinkOnlyAutomatic; kLinkFromCompound; otherwise the linktype
  // already in the from-term's (or a target's) list that is incompatible with the requested one.
  int16_t LinkResult = 0;
  // The number of links in the list written by the last PutLink that wrote one.
  int16_t LinkCount = 0;

  // ---- Terms and links. ----
  // Every operation below that changes several keys computes all their new lists first and
  // writes them only when the whole change is accepted and the file has room for it: a refusal
  // writes nothing and creates nothing, and a full disk (EInOutError) leaves the file as it was.
  //
  // Makes `term` a key (an existing term is untouched; nothing for a compound term, an empty or an
  // over-long one) and, when KeywordLinktype is set, links the keyword entry of every word after
  // the first that is not a stop word: SetLink(KeywordLinktype, WORD + KeywordSuffix, term).
  void AddTerm(const std::string& term);
  // Removes the links pointing back at `term` (and the compound links that contain it, with their
  // other components' reciprocals), erases it (its key stays without data) and takes it out of
  // its keyword entries, whatever the keyword setting now is; an entry left without links is
  // erased.
  void DeleteTerm(const std::string& term);
  // Sets from-term's link to `toTerm` (replacing any link between them) and the reciprocal, or for
  // a compound target the compound reciprocal in each component. Linktype 0 removes the link in
  // both directions. A component's link back to from-term follows from-term's list: a direct
  // reference between them stands for the compound reciprocal, and the compound reciprocal stays
  // while any compound link of from-term still contains the component. Both sides are checked
  // for incompatible linktypes before either is written; a refusal (LinkResult not 0) writes
  // nothing. A from-term that is empty or over 241 bytes, a target that is empty or over 255
  // bytes, or a target that would have to become a key and cannot, does nothing. Accepts a term
  // linked to itself: callers refuse that.
  void SetLink(int16_t linktype, const std::string& fromTerm, const std::string& toTerm);
  // One direction only: sets (creating from-term if needed) or, for linktype 0, removes from-term's
  // link to `toTerm`, keeping groups by ascending linktype and targets in byte order. Refuses, with
  // LinkResult := the conflicting linktype and nothing written, when from-term holds a linktype
  // incompatible with `linktype`. Sets LinkCount when it writes.
  void PutLink(int16_t linktype, const std::string& fromTerm, const std::string& toTerm);
  // Appends the links of the current key (after FindKey) in stored order: Text = target,
  // Pair = (linktype, 0). Reads from the start of the key's data.
  void ReadLinks(TStringPairList& list);
  // Gives `toTerm` every link of `fromTerm` (with reciprocals), creating `toTerm`, except links to
  // `toTerm` itself and to `fromTerm`'s keyword entries (AddTerm gives `toTerm` its own); nothing
  // when either is a settings key or `fromTerm` does not exist. `fromTerm` is not changed.
  void CopyLinks(const std::string& fromTerm, const std::string& toTerm);
  // Replaces `list` with up to `count` / 2 live terms before `key`, then `key` if live and the live
  // terms after it, up to `count` in all; shorter (never shifted) near the end. Keys below " " are
  // never listed.
  void GetTermsPage(const std::string& key, int count, std::vector<std::string>& list);
  // Whether the key with these links is a keyword entry: a word followed by KeywordSuffix whose
  // links are all of KeywordLinktype (a heading may end in the suffix character too).
  bool IsKeywordEntry(std::string_view key, const TStringPairList& links) const;
  // Appends every key that begins with `prefix`, in key order, deleted ones included.
  void ListPrefixed(const std::string& prefix, std::vector<std::string>& list);

  // ---- Linktypes. ----
  // The mnemonic of the first entry for `linktype`; empty when there is none.
  std::string GetMnemonic(int16_t linktype) const;
  // Replaces the mnemonic of the first entry for `linktype` or appends (mnemonic, linktype, 0);
  // then SaveLinktypes. Linktype 0 (the end mark of the table) is ignored.
  void SetMnemonic(int16_t linktype, const std::string& mnemonic);
  // The linktype of the first entry whose mnemonic equals `mnemonic` exactly; 0 when none.
  int16_t LinktypeOfMnemonic(std::string_view mnemonic) const;
  // The reciprocal of the first entry for `linktype`; 0 when none (a note linktype).
  int16_t Reciprocal(int16_t linktype) const;
  // Makes L and R each other's reciprocal; their old partners lose theirs; missing entries are
  // appended with empty mnemonics; R = 0 removes L's reciprocal; R = L makes L its own. Then
  // SaveLinktypes. Does nothing when L is 0; refuses (changing nothing) when L or R is a compound
  // reciprocal, or when a linktype whose reciprocal would change is used by links, which would
  // all lose their mirror.
  TReciprocalRefusal SetReciprocal(int16_t linktype, int16_t reciprocal);
  // The linktype `holder` must hold back to the owner of `links`: the reciprocal of the owner's
  // direct reference to it, else the compound reciprocal of the first compound link that
  // contains it; 0 for none.
  int16_t BackLinktype(const TStringPairList& links, const std::string& holder) const;
  // The number of links of `linktype` in every term and keyword entry (a walk of the file).
  int64_t CountLinks(int16_t linktype);
  int16_t CompoundReciprocal(int16_t linktype) const;
  // Sets (X = 0: removes) L's compound reciprocal unless X has an ordinary reciprocal; always
  // rewrites key 00 04.
  void SetCompoundReciprocal(int16_t linktype, int16_t compoundReciprocal);
  // The linktype whose compound reciprocal is `compoundReciprocal` (first pair); 0 when none.
  int16_t CompoundOrigin(int16_t compoundReciprocal) const;
  int16_t Weight(int16_t linktype) const;
  void SetWeight(int16_t linktype, int16_t weight);  // 0 removes; saves key 00 01
  int16_t ArrowStyle(int16_t linktype) const;
  void SetArrowStyle(int16_t linktype, int16_t style);  // 0 removes; saves key 00 06
  // Writes Linktypes (key 00) and then Weights (key 00 01).
  void SaveLinktypes();

  // ---- Incompatible pairs and keyword settings. ----
  // Inserts (A, B) in order unless present, and then saves key 00 03. (B, A) is another pair; the
  // link check looks both ways, so either suffices.
  void AddIncompatible(int16_t a, int16_t b);
  // Removes every pair (A, B), in that order of the numbers; saves key 00 03.
  void DeleteIncompatible(int16_t a, int16_t b);
  // Writes KeywordLinktype, KeywordSuffix and PluralsSeparately (key 00 02).
  void SaveKeywordSettings();

  // ---- Report formats (key 00 05 + name). ----
  // Makes the stored format `name` current. The lists and substitutions are reset first; when no
  // such format exists, FormatName and Levels keep their values. Fields missing from a short
  // record keep those values (0, or the old Levels).
  void LoadReportFormat(const std::string& name);
  // Stores the current format under FormatName (the key cut to 82 bytes).
  void SaveReportFormat();
  // Erases the format; its key stays until the file is packed, but it is no longer listed.
  void DeleteReportFormat(const std::string& name);
  // Appends the names of the stored (not erased) formats, in key order.
  void ListReportFormats(std::vector<std::string>& list);

  // ---- Transformation rules. ----
  void SaveTransformRules();  // writes key 00 07 from TransformRules

  // ---- Copying settings between files. ----
  // Copies every settings key (keys below 01, report formats included) into the thesaurus
  // `baseName`, which is created if missing (an existing one keeps its terms). Its opening errors
  // are raised. Into this thesaurus's own file it does nothing.
  void CreateTemplate(const std::string& baseName);
  // Copies every settings key of the thesaurus `baseName` into this one; false when that file
  // cannot be opened (a missing one is created empty, so nothing is copied). The settings held in
  // memory are not reloaded: reopen the thesaurus to see them. From its own file it copies nothing.
  bool LoadSettings(const std::string& baseName);

  // ---- Pair-list records (keys 00 01, 00 03, 00 04, 00 06). ----
  // Appends the pairs stored under `key`; a 0 where a first number is expected is skipped.
  void LoadPairs(std::string_view key, TNumPairList& list);
  // Writes `list` under `key`: each pair as two int16, then int16 0.
  void SavePairs(std::string_view key, const TNumPairList& list);

  const TAncillaryLists& WordLists() const { return wordLists_; }

 private:
  void LoadLinktypes();
  void LoadKeywordSettings();
  void LoadTransformRules();
  // SetLink's checks and new lists, put into `changes` only when accepted; false when refused
  // (LinkResult set) or when it does nothing.
  bool PlanLink(TLinkChanges& changes, int16_t linktype, const std::string& fromTerm,
                const std::string& toTerm);
  void PlanAddTerm(TLinkChanges& changes, const std::string& term);
  // Makes `holder`'s link to `owner` the one of `linktype`; 0 removes it, and a keyword entry of
  // `owner` left without links is erased.
  void PlanBackLink(TLinkChanges& changes, const std::string& holder, const std::string& owner,
                    int16_t linktype);
  // BackLinktype's second half: the compound reciprocal alone.
  int16_t CompoundBackLinktype(const TStringPairList& links, const std::string& holder) const;
  // The keyword entry keys of `term` (AddTerm's words after the first, without stop words).
  std::vector<std::string> KeywordEntryKeys(const std::string& term) const;
  // The linktype of `links` that is incompatible with `linktype`, or 0.
  int16_t IncompatibleLinktype(int16_t linktype, const TStringPairList& links) const;

  const TAncillaryLists& wordLists_;
};

}  // namespace ravo
