// The SKOS export: the live terms of a range as SKOS concepts of one concept scheme, written
// through the Raptor RDF library in Turtle, RDF/XML or N-Triples.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "output/SkosMapping.h"
#include "platform/Prompter.h"
#include "thesaurus/Thesaurus.h"

namespace ravo {

struct TSkosExportOptions {
  std::string Syntax = "turtle";  // "turtle", "rdfxml" or "ntriples"
  std::string Base;               // the scheme's IRI, and the start of every concept's IRI
  std::string Language = "en";    // the language tag of labels and notes; empty for none
  std::string From, To;           // the range of headings, as the display takes it
  TSkosMapping Mapping;
};

struct TSkosExportCounts {
  int64_t Concepts = 0;
  int64_t Labels = 0;  // preferred labels not counted
  int64_t Relations = 0;
  int64_t Notes = 0;
  int64_t Skipped = 0;  // links no property takes (compound targets, dropped linktypes)
};

bool IsSkosSyntax(const std::string& syntax);

// The scheme IRI a thesaurus file gets unless one is given: http://example.org/NAME/.
std::string DefaultSkosBase(const std::string& thesaurusPath);

// The export window's fields: the mapping table's rows as shown and perhaps edited.
struct TSkosFields {
  std::string Base;
  std::string Language;
  std::string Syntax;
  std::vector<TSkosMappingRow> Rows;
};
// Makes the export's options of the fields: a row whose property differs from what the linktype
// gets by default overrides it. The reason when a field is wrong, else empty.
std::string SkosOptionsFromFields(const TThesaur& thesaurus, const TSkosFields& fields,
                                  TSkosExportOptions& options);

// The concept IRI of a heading: the base and the heading's UTF-8 bytes, all but letters, digits
// and "-._~" percent-encoded, so that it is the same in every run.
std::string ConceptIri(const std::string& base, std::string_view heading);

// Writes the scheme to `path`, complete or not at all (a temporary file renamed into place).
// A term with a lead-in link is a label of its target's concept and no concept of its own; keyword
// entries are left out; a concept without a broader relation is a top concept of the scheme.
// Raises EInOutError for a file that cannot be written and std::runtime_error for an error of the
// RDF library (with its message).
TSkosExportCounts ExportSkos(TThesaur& thesaurus, const TSkosExportOptions& options,
                             const std::string& path, TPrompter& prompter);

}  // namespace ravo
