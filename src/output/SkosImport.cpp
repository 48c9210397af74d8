// The SKOS import: the graph read by Raptor, headings and links gathered in sorted maps, then
// every record written in key order by the bulk writer.
#include "output/SkosImport.h"

#include <algorithm>
#include <optional>
#include <set>
#include <stdexcept>
#include <utility>

#include "output/ConversionText.h"
#include "output/DelimitedConversion.h"
#include "output/EntryRecord.h"
#include "output/NewThesaurusFile.h"
#include "output/RdfGraph.h"
#include "output/SkosMapping.h"
#include "platform/CodePage1252.h"
#include "platform/Utf8.h"
#include "storage/FileFormat.h"
#include "thesaurus/FoldToAscii.h"

namespace ravo {
namespace {

// Turns the SKOS concepts of an RDF file into a new thesaurus file. ConvertSkosFile settles the
// linktype table first and derives from it the list of property IRIs to read; a statement's
// property number is its position in that list, which ties the label enum, the IRIs and the linked
// properties together. The builder then works in memory, giving all concepts their headings before
// it makes links, because a relation needs its target's heading. A label, relation or note that
// cannot be taken is noted with its reason and the rest goes on. The target file is created only
// after this.
constexpr const char* kSkosXl = "http://www.w3.org/2008/05/skos-xl#";
// Measured on the cp1252 bytes after conversion, so an accented letter that takes two bytes in
// UTF-8 counts as one.
constexpr size_t kMaxNote = 255;

std::string Skos(const char* name) {
  return std::string(kSkosNamespace) + name;
}

// The properties read, by index in the graph: the labels first, then the linked properties.
enum TLabelProperty : int {
  // Each value must equal the position of its IRI in LabelIris(). kFirstLinked stays last and so
  // is 7, the number of label IRIs, which is where the appended linked properties begin.
  kPrefLabel,
  kAltLabel,
  kHiddenLabel,
  kXlPrefLabel,
  kXlAltLabel,
  kXlHiddenLabel,
  kXlLiteralForm,
  kFirstLinked
};

// Hands out a reference to one list built at the first call; ConvertSkosFile copies it before
// appending the linked properties.
const std::vector<std::string>& LabelIris() {
  static const std::vector<std::string> iris = {Skos("prefLabel"),
                                                Skos("altLabel"),
                                                Skos("hiddenLabel"),
                                                std::string(kSkosXl) + "prefLabel",
                                                std::string(kSkosXl) + "altLabel",
                                                std::string(kSkosXl) + "hiddenLabel",
                                                std::string(kSkosXl) + "literalForm"};
  return iris;
}

// Properties that become links by default, and their mnemonics; the lead-in labels take USE.
std::map<std::string, std::string> DefaultLinkedProperties() {
  std::map<std::string, std::string> linked;
  // The optional is dereferenced unchecked, so only names the standard table of SkosMapping.cpp
  // knows may stand here; others need their mnemonic spelled out, as in the next loop.
  for (const char* name : {"broader", "narrower", "related", "scopeNote"})
    linked[Skos(name)] = *StandardSkosMnemonic(Skos(name));
  for (const char* name :
       {"definition", "note", "editorialNote", "historyNote", "changeNote", "example"})
    linked[Skos(name)] = "NOTE";
  return linked;
}

// The last part of an IRI, for messages: "broader" for skos:broader.
std::string ShortName(const std::string& iri) {
  // An IRI with neither sign, such as urn:x:y, comes back whole.
  const size_t at = iri.find_last_of("#/");
  return at == std::string::npos ? iri : iri.substr(at + 1);
}

// A text quoted in a message, long ones cut.
std::string Quoted(const std::string& utf8) {
  return "\"" + (utf8.size() > 60 ? utf8.substr(0, 57) + "..." : utf8) + "\"";
}

// An untagged text suits every language, and an empty wish takes every tag. Otherwise the tag must
// start with the wanted one and end there or go on with a hyphen: "en" takes "en-GB" but not
// "eng", and "en-GB" does not take "en".
bool InLanguage(const std::string& tag, const std::string& wanted) {
  if (wanted.empty() || tag.empty()) return true;
  if (tag.size() < wanted.size() || (tag.size() > wanted.size() && tag[wanted.size()] != '-'))
    return false;
  return SameUpperCase(std::string_view(tag).substr(0, wanted.size()), wanted);
}

// The cp1252 bytes of a UTF-8 text; nothing, with the reason in `why`, when the code page cannot
// hold it.
std::optional<std::string> ToCp1252(const std::string& utf8, std::string& why) {
  const std::optional<std::u32string> characters = DecodeUtf8(utf8);
  if (!characters) {
    why = "it is not UTF-8";
    return std::nullopt;
  }
  // The whole text is checked before the first byte is made, so a text is converted entirely or
  // refused with the character that does not fit.
  if (const std::optional<char32_t> bad = FirstUnstorable(*characters)) {
    why = UnstorableMessage(*bad);
    return std::nullopt;
  }
  std::string bytes;
  for (const char32_t c : *characters) bytes += UnicodeToCp1252(c);
  return bytes;
}

// The linktype table of the new thesaurus: the settings' table, with what the import needs and
// the settings lack numbered after its highest linktype.
class TImportLinktypes {
 public:
  explicit TImportLinktypes(TStringPairList table) : table_(std::move(table)) {
    // The table may have gaps and any order, so the highest number is searched for; an empty table
    // leaves 0, and the first linktype added gets 1.
    for (const TStringPair& entry : table_) highest_ = std::max(highest_, entry.Pair.First);
  }

  const TStringPairList& Table() const { return table_; }

  // The entry of `mnemonic` (in any letter case), or nullptr.
  const TStringPair* Find(const std::string& mnemonic) const {
    for (const TStringPair& entry : table_)
      if (SameUpperCase(entry.Text, mnemonic)) return &entry;
    return nullptr;
  }

  // Two mnemonics each other's reciprocal (one and the same for RT); the one present keeps its
  // number and takes the other as its reciprocal, its old partner losing its own.
  void EnsurePair(const std::string& first, const std::string& second) {
    const TStringPair* a = Find(first);
    const TStringPair* b = Find(second);
    // When both are present they stay exactly as the settings have them, even if they are not each
    // other's reciprocal.
    if (a != nullptr && b != nullptr) return;
    if (a == nullptr && b == nullptr) {
      const int16_t number = Next();
      if (first == second) {
        table_.push_back({first, {number, number}});
        return;
      }
      // With the highest number at 3, BT becomes 4 with reciprocal 5, and the Next() below then
      // gives NT 5 with reciprocal 4.
      table_.push_back({first, {number, static_cast<int16_t>(number + 1)}});
      table_.push_back({second, {Next(), number}});
      return;
    }
    const int16_t present = (a != nullptr ? a : b)->Pair.First;
    const int16_t added = Next();
    // Must run before the new entry is added, since that entry's reciprocal is the present number
    // and would be cleared too. Example: BT is 4 with reciprocal 9, NT is missing and 9 is the
    // highest; entry 9 falls to 0, BT gets 10, and NT is added as 10 with reciprocal 4. Clearing
    // before setting lets a linktype that was its own reciprocal end with the added one.
    for (TStringPair& entry : table_) {
      if (entry.Pair.Second == present) entry.Pair.Second = 0;
      if (entry.Pair.First == present) entry.Pair.Second = added;
    }
    table_.push_back({a != nullptr ? second : first, {added, present}});
  }

  // A note linktype of `mnemonic` unless the table has the mnemonic.
  void EnsureNote(const std::string& mnemonic) {
    // An entry already there keeps its reciprocal, so a property overridden to BT still becomes a
    // relation and not a note.
    if (Find(mnemonic) == nullptr) table_.push_back({mnemonic, {Next(), 0}});
  }

 private:
  int16_t Next() {
    if (highest_ < 255) ++highest_;
    return highest_;
  }

  TStringPairList table_;
  int16_t highest_ = 0;
};

// What a property of the file becomes.
struct TLinkedProperty {
  std::string Iri;
  int16_t Linktype = 0;    // 0: dropped
  int16_t Reciprocal = 0;  // 0: a note
};

// One import: the graph turned into the records of the new file.
class TSkosBuilder {
 public:
  // All arguments but the linktypes are kept as references and must outlive the builder.
  TSkosBuilder(const TRdfGraph& graph, const TSkosImportOptions& options,
               const std::vector<TLinkedProperty>& linked, const TImportLinktypes& linktypes,
               TSkosImportResult& result)
      : graph_(graph), options_(options), linked_(linked), result_(result) {
    // Not checked for nullptr: the caller must have ensured the USE/UF pair in the table
    // beforehand.
    const TStringPair* use = linktypes.Find("USE");
    use_ = use->Pair.First;
    uf_ = use->Pair.Second;
  }

  // Headings must be complete before the first link, because LeadIns refuses a label that is any
  // concept's heading and Relation looks up targets that may come later. Links are made in the
  // order of the concept IRIs, so of two conflicting statements the one of the earlier IRI stands.
  void Build() {
    Headings();
    for (const auto& [subject, heading] : headings_) Links(subject, heading);
  }

  // Every record: heading -> (target -> linktype).
  const std::map<std::string, std::map<std::string, int16_t>>& Records() const { return records_; }

 private:
  void Skip(const std::string& subject, const std::string& reason) {
    result_.Skipped.push_back({subject, reason});
  }

  const std::vector<TRdfStatement>& StatementsOf(const std::string& subject) const {
    // Static, so that the reference returned for an unknown subject outlives the call.
    static const std::vector<TRdfStatement> kNone;
    const auto found = graph_.Subjects.find(subject);
    return found == graph_.Subjects.end() ? kNone : found->second;
  }

  // The literal labels of `concept` of a plain property or its SKOS-XL twin, in file order.
  std::vector<TRdfObject> Labels(const std::string& subject, int plain, int xl) const {
    std::vector<TRdfObject> labels;
    for (const TRdfStatement& statement : StatementsOf(subject)) {
      if (statement.Property == plain && statement.Object.Literal) {
        labels.push_back(statement.Object);
      } else if (statement.Property == xl && !statement.Object.Literal) {
        // A SKOS-XL label is a resource of its own, so its text is one step further on, in the
        // literalForm statements of that resource. A resource without any adds no label.
        for (const TRdfStatement& form : StatementsOf(statement.Object.Text))
          if (form.Property == kXlLiteralForm && form.Object.Literal) labels.push_back(form.Object);
      }
    }
    return labels;
  }

  // A label as a heading: cp1252, folded and upper-cased; nothing, after the skip, when a
  // thesaurus cannot hold it.
  std::optional<std::string> Heading(const std::string& subject, const char* property,
                                     const std::string& label) {
    std::string why;
    std::optional<std::string> heading = ToCp1252(label, why);
    if (heading) {
      // The tests below are rules for the key as stored, so they must follow the folding, which
      // changes the string in place.
      FoldTypedTerm(*heading);
      if (heading->empty())
        why = "it is empty";
      else if (heading->size() > static_cast<size_t>(idb::kMaxKeyLength))
        why = "it is over " + std::to_string(idb::kMaxKeyLength) + " bytes as a heading";
      else if (heading->find('+') != std::string::npos)
        why = "\"+\" would make it a compound term, never a heading";
      else
        return heading;
    }
    Skip(subject, std::string(property) + " " + Quoted(label) + " skipped: " + why);
    return std::nullopt;
  }

  // The headings of the concepts, those that fold alike numbered in the order of their IRIs.
  void Headings() {
    std::map<std::string, std::vector<std::string>> byKey;  // heading -> concepts
    for (const std::string& subject : graph_.Concepts) {
      const std::vector<TRdfObject> labels = Labels(subject, kPrefLabel, kXlPrefLabel);
      if (labels.empty()) {
        Skip(subject, "concept skipped: it has no prefLabel");
        skippedConcepts_.insert(subject);
        continue;
      }
      // Untagged labels pass the test, so an untagged prefLabel standing before an "en" one is
      // chosen. Without a match the first label serves, and the concept is kept although the
      // language is missing.
      const auto chosen = std::find_if(labels.begin(), labels.end(), [&](const TRdfObject& label) {
        return InLanguage(label.Language, options_.Language);
      });
      const TRdfObject& label = chosen != labels.end() ? *chosen : labels.front();
      if (const std::optional<std::string> heading = Heading(subject, "prefLabel", label.Text))
        byKey[*heading].push_back(subject);
      else
        skippedConcepts_.insert(subject);
    }
    // Holds every plain heading before any number is given out, so that a numbered one cannot take
    // another concept's own heading. If three concepts fold to BANK and a fourth is itself BANK
    // (2), the three become BANK, BANK (3) and BANK (4).
    std::set<std::string> taken;
    for (const auto& [heading, concepts] : byKey) taken.insert(heading);
    for (const auto& [heading, concepts] : byKey) {
      Take(concepts.front(), heading);
      for (size_t i = 1; i < concepts.size(); ++i) {
        std::string numbered;
        // The empty string forces the first round; after that the count goes up until the heading
        // is free.
        for (int n = 2; numbered.empty() || taken.count(numbered) != 0; ++n)
          numbered = heading + " (" + std::to_string(n) + ")";
        // The plain heading passed this limit in Heading(), but the suffix adds at least four
        // bytes.
        if (numbered.size() > static_cast<size_t>(idb::kMaxKeyLength)) {
          Skip(concepts[i], "concept skipped: its numbered heading is over " +
                                std::to_string(idb::kMaxKeyLength) + " bytes");
          skippedConcepts_.insert(concepts[i]);
          continue;
        }
        taken.insert(numbered);
        Take(concepts[i], numbered);
        ++result_.Numbered;
      }
    }
  }

  void Take(const std::string& subject, const std::string& heading) {
    headings_[subject] = heading;
    conceptHeadings_.insert(heading);
    // Indexing creates the record, so a concept without a single link is still written as a term.
    records_[heading];
    ++result_.Concepts;
  }

  // The lead-ins, relations and notes of one concept.
  void Links(const std::string& subject, const std::string& heading) {
    // The labels go first, and a text given as both altLabel and hiddenLabel counts once as a
    // label and then as merged.
    LeadIns(subject, heading, "altLabel", kAltLabel, kXlAltLabel);
    LeadIns(subject, heading, "hiddenLabel", kHiddenLabel, kXlHiddenLabel);
    for (const TRdfStatement& statement : StatementsOf(subject)) {
      if (statement.Property < kFirstLinked) continue;
      // Valid because linked_ has the order in which ConvertSkosFile appended the IRIs after the
      // labels: property 9 is entry 2.
      const TLinkedProperty& property = linked_[statement.Property - kFirstLinked];
      if (property.Linktype == 0) continue;
      // The reciprocal alone decides the kind: a linktype without one takes literal text, one with
      // a partner needs a concept as its object.
      if (property.Reciprocal == 0)
        Note(subject, heading, property, statement.Object);
      else
        Relation(subject, heading, property, statement.Object);
    }
  }

  void LeadIns(const std::string& subject, const std::string& heading, const char* name, int plain,
               int xl) {
    for (const TRdfObject& label : Labels(subject, plain, xl)) {
      if (!InLanguage(label.Language, options_.Language)) {
        ++result_.OtherLanguages;
        continue;
      }
      const std::optional<std::string> leadIn = Heading(subject, name, label.Text);
      if (!leadIn) continue;
      // Has to come before the next test, as the concept's own heading is in conceptHeadings_ too
      // and would be reported as another's.
      if (*leadIn == heading) {
        ++result_.Merged;  // the heading itself, as the label folds
        continue;
      }
      if (conceptHeadings_.count(*leadIn) != 0) {
        Skip(subject, std::string(name) + " " + Quoted(label.Text) +
                          " skipped: it is the heading of another concept");
        continue;
      }
      // The link runs from the lead-in to the heading. A label shared by two concepts gets a USE
      // link to each, since the links differ in their target.
      if (Pair(*leadIn, use_, uf_, heading) == TPairOutcome::Made) ++result_.Labels;
    }
  }

  void Relation(const std::string& subject, const std::string& heading,
                const TLinkedProperty& property, const TRdfObject& object) {
    const std::string name = ShortName(property.Iri);
    const auto target = headings_.find(object.Text);
    // The order of the tests picks the message: a skipped concept is also absent from headings_,
    // so it must be asked for before the general case. Past these tests target is a found entry
    // and may be dereferenced.
    std::string why;
    if (object.Literal)
      why = "the text " + Quoted(object.Text) + " is no concept";
    else if (object.Text == subject)
      why = "it is the concept itself";
    else if (skippedConcepts_.count(object.Text) != 0)
      why = "<" + object.Text + "> is a concept that was skipped";
    else if (target == headings_.end())
      why = "<" + object.Text + "> is not a concept of the file";
    if (!why.empty()) {
      Skip(subject, name + " skipped: " + why);
      return;
    }
    if (Pair(heading, property.Linktype, property.Reciprocal, target->second) ==
        TPairOutcome::Conflict)
      Skip(subject,
           name + " <" + object.Text + "> skipped: the terms are already linked otherwise");
  }

  void Note(const std::string& subject, const std::string& heading, const TLinkedProperty& property,
            const TRdfObject& object) {
    const std::string name = ShortName(property.Iri);
    if (!object.Literal) {
      Skip(subject, name + " <" + object.Text + "> skipped: it is no text");
      return;
    }
    if (!InLanguage(object.Language, options_.Language)) {
      ++result_.OtherLanguages;
      return;
    }
    std::string why;
    std::optional<std::string> note = ToCp1252(object.Text, why);
    if (note && note->empty()) why = "it is empty";
    if (note && note->size() > kMaxNote) why = "it is over 255 bytes";
    if (!why.empty()) {
      Skip(subject, name + " " + Quoted(object.Text) + " skipped: " + why);
      return;
    }
    // Notes share the map of link targets, so one text can stand only once under a heading. A note
    // equal to the heading of a linked term, or to a note of another linktype, is therefore
    // refused, while the same text with the same linktype is merged.
    const int16_t present = Probe(heading, *note);
    if (present == property.Linktype) {
      ++result_.Merged;
    } else if (present != 0) {
      Skip(subject, name + " " + Quoted(object.Text) + " skipped: the term holds the text already");
    } else {
      records_[heading][*note] = property.Linktype;
      ++result_.Notes;
    }
  }

  // The linktype of `from`'s link to `to`; 0 when there is none.
  int16_t Probe(const std::string& from, const std::string& to) const {
    // Looked up with find, as operator[] would add empty records that would then be written as
    // terms.
    const auto record = records_.find(from);
    if (record == records_.end()) return 0;
    const auto link = record->second.find(to);
    return link == record->second.end() ? 0 : link->second;
  }

  enum class TPairOutcome { Made, Merged, Conflict };

  // `from` --linktype--> `to` and `to` --reciprocal--> `from` (none for a reciprocal 0 a
  // settings file may give): made, already there (counted as merged), or refused when either term
  // holds another link to the other.
  TPairOutcome Pair(const std::string& from, int16_t linktype, int16_t reciprocal,
                    const std::string& to) {
    // Both directions are read before either is written, so a conflict leaves the records as they
    // were. If A has broader B, a later related between them meets BT where RT is wanted and is
    // refused.
    const int16_t there = Probe(from, to);
    const int16_t back = reciprocal == 0 ? 0 : Probe(to, from);
    if ((there != 0 && there != linktype) || (back != 0 && back != reciprocal))
      return TPairOutcome::Conflict;
    // The usual case is a relation stated from both ends: A broader B stores BT on A and NT on B,
    // and B narrower A then finds both in place.
    if (there == linktype && back == reciprocal) {
      ++result_.Merged;
      return TPairOutcome::Merged;
    }
    records_[from][to] = linktype;
    if (reciprocal != 0) records_[to][from] = reciprocal;
    return TPairOutcome::Made;
  }

  const TRdfGraph& graph_;
  const TSkosImportOptions& options_;
  const std::vector<TLinkedProperty>& linked_;
  TSkosImportResult& result_;
  int16_t use_ = 0;
  int16_t uf_ = 0;
  std::map<std::string, std::string> headings_;  // concept -> heading
  // The values of headings_, kept as a set so that a lead-in can be checked by its text.
  std::set<std::string> conceptHeadings_;
  std::set<std::string> skippedConcepts_;
  // Lead-in terms have records here as well, made by Pair, so there can be more records than
  // concepts.
  std::map<std::string, std::map<std::string, int16_t>> records_;
};

// The records in key order, each record's links by linktype and target as the model keeps them.
void WriteRecords(const std::map<std::string, std::map<std::string, int16_t>>& records,
                  TBulkWriter& writer, TSkosImportResult& result) {
  TEntryRecord record;
  // Points at the keys of the map instead of copying them, which holds because the records do not
  // change while they are written.
  std::vector<std::pair<int16_t, const std::string*>> links;
  for (const auto& [heading, targets] : records) {
    writer.BulkKey = heading;
    writer.AddBulkKey();
    links.clear();
    for (const auto& [target, linktype] : targets) links.emplace_back(linktype, &target);
    // The inner map is ordered by target alone, so the links need sorting again with the linktype
    // first.
    std::sort(links.begin(), links.end(), [](const auto& a, const auto& b) {
      return a.first != b.first ? a.first < b.first : *a.second < *b.second;
    });
    for (const auto& [linktype, target] : links) record.AddLink(linktype, *target);
    record.Write(writer);
  }
  result.Links = record.LinksWritten();
}

}  // namespace

// Stops at the first bad entry; those before it, in the map's order, are already stored when false
// is returned.
bool TSkosImportOptions::SetOverrides(const std::map<std::string, std::string>& overrides,
                                      std::string& error) {
  for (const auto& [property, mnemonic] : overrides) {
    const std::optional<std::string> iri = ExpandSkosName(property);
    if (!iri) {
      error = "not a property: " + property;
      return false;
    }
    // The heading is chosen from these properties, and literalForm only carries the text of
    // SKOS-XL labels, so none of them can become a link.
    if (*iri == Skos("prefLabel") || *iri == LabelIris()[kXlPrefLabel] ||
        *iri == LabelIris()[kXlLiteralForm]) {
      error = "the heading's property cannot be mapped: " + property;
      return false;
    }
    if (mnemonic.empty()) {
      error = "no mnemonic for " + property;
      return false;
    }
    Overrides[*iri] = mnemonic;
  }
  return true;
}

// Made tells success from failure: NewPath is set before the user is asked about replacing files,
// so it can be filled although nothing was written.
TSkosImportResult ConvertSkosFile(const std::string& inputPath, const TSkosImportOptions& options,
                                  TPrompter& prompter, TConversionReport& report,
                                  const TAncillaryLists& wordLists) {
  TSkosImportResult result;
  const auto fail = [&](const std::string& text) {
    prompter.Message(TMsgKind::Error, "", text, TMsgButtons::OK);
    return result;
  };

  TStringPairList settings;
  if (!options.SettingsPath.empty() &&
      !ReadSettingsLinktypes(options.SettingsPath, prompter, wordLists, settings))
    return result;
  TImportLinktypes linktypes(std::move(settings));
  // Without a settings file the table starts empty and these calls number it SN 1, USE 2, UF 3, BT
  // 4, NT 5, RT 6 and NOTE 7. With one, only what is missing is added.
  linktypes.EnsureNote("SN");
  linktypes.EnsurePair("USE", "UF");
  linktypes.EnsurePair("BT", "NT");
  linktypes.EnsurePair("RT", "RT");
  linktypes.EnsureNote("NOTE");
  std::map<std::string, std::string> mapped = DefaultLinkedProperties();
  for (const auto& [iri, mnemonic] : options.Overrides) {
    mapped[iri] = mnemonic;
    // A mnemonic the table lacks becomes a note linktype, so its property then takes only literal
    // texts.
    if (mnemonic != "-") linktypes.EnsureNote(mnemonic);
  }
  std::vector<std::string> iris = LabelIris();
  std::vector<TLinkedProperty> linked;
  // Both lists grow in the same step, which keeps their positions matched. A property mapped to
  // "-" still gets an entry, with linktype 0, and Links passes over it.
  for (const auto& [iri, mnemonic] : mapped) {
    iris.push_back(iri);
    const TStringPair* entry = mnemonic == "-" ? nullptr : linktypes.Find(mnemonic);
    linked.push_back({iri, entry != nullptr ? entry->Pair.First : int16_t{0},
                      entry != nullptr ? entry->Pair.Second : int16_t{0}});
  }

  TRdfGraph graph;
  try {
    graph = ReadRdfGraph(inputPath, iris);
  } catch (const std::runtime_error& error) {
    return fail(error.what());
  }
  if (graph.Concepts.empty()) return fail(inputPath + ": no skos:Concept in the file");
  // All records are made before the target is created, so an unreadable file or one without
  // concepts ends the import with nothing written.
  TSkosBuilder builder(graph, options, linked, linktypes, result);
  builder.Build();

  TNewThesaurusFile target(inputPath);
  result.NewPath = target.Path();
  bool settingsReplaced = false;
  if (!ConfirmSettingsReplaced(options.SettingsPath, target, prompter, settingsReplaced))
    return result;
  TBulkWriter writer;
  if (!target.Create(writer, prompter, settingsReplaced)) return result;
  report.Begin(target.Path());
  report.AppendText("Creating thesaurus from file\r\n");
  try {
    writer.BeginBulkFile();
    WriteRecords(builder.Records(), writer, result);
    target.Complete(writer, linktypes.Table(), options.SettingsPath, prompter, wordLists);
  } catch (const std::runtime_error& error) {
    // The report was begun before the try block, so it is ended here as on the normal way out.
    report.End();
    return fail(error.what());
  }
  report.End();
  result.Made = true;
  report.Made(target.Path());
  return result;
}

std::string SkosImportSummary(const TSkosImportResult& result) {
  return "concepts " + std::to_string(result.Concepts) + ", labels " +
         std::to_string(result.Labels) + ", links " + std::to_string(result.Links) + ", notes " +
         std::to_string(result.Notes) + ", merged " + std::to_string(result.Merged) +
         ", numbered " + std::to_string(result.Numbered) + ", other languages " +
         std::to_string(result.OtherLanguages) + ", skipped " +
         std::to_string(result.Skipped.size());
}

}  // namespace ravo
