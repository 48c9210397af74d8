// The SKOS import: the concepts of an RDF file (Turtle, RDF/XML or N-Triples) as the terms of a
// new thesaurus beside it, written by the bulk writer as the conversions write theirs.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "output/ConversionReport.h"
#include "platform/Prompter.h"
#include "thesaurus/WordLists.h"

namespace ravo {

struct TSkosImportOptions {
  // Labels and notes are taken in this language (or without a tag); empty takes every language.
  std::string Language = "en";
  // The thesaurus whose settings and linktypes the new one takes; empty for the usual table.
  std::string SettingsPath;
  // Property IRI -> mnemonic, or "-" for none; SetOverrides fills it.
  std::map<std::string, std::string> Overrides;

  // `overrides` maps properties as ExpandSkosName reads them to mnemonics; false, with the
  // reason in `error`, for a property that is no IRI, skos:prefLabel, or an empty mnemonic.
  bool SetOverrides(const std::map<std::string, std::string>& overrides, std::string& error);
};

// A concept, label, relation or note left out, and why.
struct TSkosSkip {
  std::string Concept;  // the concept's IRI
  std::string Reason;   // UTF-8
};

struct TSkosImportResult {
  bool Made = false;    // the new thesaurus stands complete under NewPath
  std::string NewPath;  // the file beside the input
  int64_t Concepts = 0;
  int64_t Labels = 0;  // lead-in terms linked to a concept (a USE/UF pair each)
  int64_t Links = 0;   // links written, both directions counted
  int64_t Notes = 0;
  int64_t Merged = 0;          // relations and labels stated more than once, taken once
  int64_t Numbered = 0;        // concepts whose heading got " (2)", " (3)"...
  int64_t OtherLanguages = 0;  // labels and notes in other languages, passed over
  std::vector<TSkosSkip> Skipped;
};

// Reads `inputPath` and writes the thesaurus beside it (asking before an existing one is
// replaced). Each skos:Concept becomes a term: its prefLabel in the chosen language (else the
// first one), folded and upper-cased as typed terms are, is the heading; two concepts whose
// headings fold alike get " (2)", " (3)"... in the order of their IRIs. altLabels and
// hiddenLabels become lead-in terms (USE, its reciprocal UF on the concept); broader, narrower and
// related become BT, NT and RT with their reciprocals; scopeNote an SN note; definition, note,
// editorialNote, historyNote, changeNote and example NOTE notes. SKOS-XL labels are read as
// plain ones. A label or note the thesaurus cannot hold, a concept without a prefLabel and a
// relation to what is no concept of the file are skipped and listed in Skipped. A file that is
// not RDF, or holds no concept: the error, and nothing created.
TSkosImportResult ConvertSkosFile(const std::string& inputPath, const TSkosImportOptions& options,
                                  TPrompter& prompter, TConversionReport& report,
                                  const TAncillaryLists& wordLists);

// "concepts C, labels L, links K, notes N, merged M, numbered D, other languages O, skipped S".
std::string SkosImportSummary(const TSkosImportResult& result);

}  // namespace ravo
