// TRdfGraph: the statements of an RDF file that the SKOS import reads, parsed by Raptor.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ravo {

// An object: an IRI (a blank node as "_:" and its name) or a literal with its language tag.
struct TRdfObject {
  bool Literal = false;
  std::string Text;      // UTF-8
  std::string Language;  // literals only; may be empty
};

struct TRdfStatement {
  int Property;  // the index of the predicate in the list ReadRdfGraph was given
  TRdfObject Object;
};

struct TRdfGraph {
  std::set<std::string> Concepts;  // the subjects typed skos:Concept, in byte order
  // Per subject, its statements of the properties asked for, in the order of the file.
  std::unordered_map<std::string, std::vector<TRdfStatement>> Subjects;
};

// The Raptor parser of a file: "turtle" for .ttl, "rdfxml" for .rdf, .xml and .owl, "ntriples"
// for .nt (in any letter case); for other names Raptor's guess from `start`, the file's first
// bytes.
std::string RdfSyntaxOf(const std::string& path, std::string_view start);

// Parses the file `path`, keeping the statements whose predicate is one of `properties` (full
// IRIs; one listed twice takes its last index) and the subjects typed skos:Concept. Raises
// std::runtime_error with Raptor's first error (with its line and column) for a file that is not
// RDF of its syntax, or "Cannot open file ..." for one that cannot be read.
TRdfGraph ReadRdfGraph(const std::string& path, const std::vector<std::string>& properties);

}  // namespace ravo
