// How linktypes travel as SKOS properties, shared by the SKOS export and import.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "thesaurus/Thesaurus.h"

namespace ravo {

inline constexpr const char* kSkosNamespace = "http://www.w3.org/2004/02/skos/core#";
inline constexpr const char* kRdfType = "http://www.w3.org/1999/02/22-rdf-syntax-ns#type";

// What a link becomes: nothing; a relation between two concepts; a label (the target text is a
// label of the term's concept); a note (a literal); or a lead-in (the term is a label of the
// target's concept and no concept of its own).
enum class TSkosRole { Drop, Relation, Label, Note, LeadIn };

struct TSkosProperty {
  TSkosRole Role = TSkosRole::Drop;
  std::string Iri;  // empty for Drop and LeadIn
};

// The mnemonic a linktype has when it travels as the SKOS property `iri` by default: BT
// skos:broader, NT skos:narrower, RT skos:related, SN skos:scopeNote; nothing for other IRIs.
std::optional<std::string> StandardSkosMnemonic(const std::string& iri);

// The full IRI of "skos:name", "<iri>" or an absolute IRI; nothing for other text.
std::optional<std::string> ExpandSkosName(const std::string& text);
// An IRI as a person reads it: "skos:name" for the SKOS vocabulary, else the IRI itself.
std::string ShortSkosName(const std::string& iri);
// An absolute IRI (with "://", or a URN) without characters IRIs cannot hold.
bool IsAbsoluteIri(const std::string& text);
// A language tag as RDF takes it: letters, then groups of letters and digits after hyphens;
// empty for none.
bool IsLanguageTag(const std::string& tag);

// The property a linktype goes out as, as the mapping table of the export window shows it.
struct TSkosMappingRow {
  int16_t Linktype;
  std::string Mnemonic;
  std::string Property;  // ShortSkosName of the IRI, "-" for nothing, kLeadInText for a lead-in
};
inline constexpr const char* kLeadInText = "(label of its target)";

class TSkosMapping {
 public:
  // `overrides` maps mnemonics to properties as ExpandSkosName reads them, "-" dropping the
  // linktype; false, with the reason in `error`, for a property that is no IRI.
  bool SetOverrides(const std::map<std::string, std::string>& overrides, std::string& error);

  // BT skos:broader, NT skos:narrower, RT skos:related, UF skos:altLabel, USE a lead-in, SN
  // skos:scopeNote, any other note linktype skos:note; the keyword linktype (and the links to
  // keyword entries) and other references nothing. An override decides by its property: a label
  // property makes a label, a note linktype a note, any other linktype a relation.
  TSkosProperty For(const TThesaur& thesaurus, int16_t linktype) const;

  // One row for each linktype with a mnemonic, in the order of the linktype table.
  std::vector<TSkosMappingRow> Rows(const TThesaur& thesaurus) const;

 private:
  std::map<std::string, std::string> overrides_;  // mnemonic -> IRI, or "-"
};

}  // namespace ravo
