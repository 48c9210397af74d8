// The SKOS export: the live terms of a range as SKOS concepts of one concept scheme, written
// through the Raptor RDF library in Turtle, RDF/XML or N-Triples.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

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
