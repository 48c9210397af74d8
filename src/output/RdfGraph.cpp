// TRdfGraph: Raptor's statements, fed in chunks of the file, filtered by predicate.
#include "output/RdfGraph.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "output/Raptor.h"
#include "output/SkosMapping.h"

namespace ravo {
namespace {

// Reads an RDF file into a TRdfGraph. ReadRdfGraph takes the first chunk, chooses the syntax with
// its help, then feeds the file to Raptor piece by piece. For each triple Raptor calls
// TGraphReader::Statement, and Take notes a concept, keeps the statement under its subject, or
// drops it. The graph is returned only after the parser has been told that the input has ended and
// no error was logged.
constexpr size_t kChunk = 1 << 16;

std::string_view UriText(raptor_uri* uri) {
  size_t length = 0;
  const unsigned char* text = raptor_uri_as_counted_string(uri, &length);
  return {reinterpret_cast<const char*>(text), length};
}

// A blank node b1 becomes "_:b1" both as subject and as object, so an object's text can be looked
// up in Subjects.
std::string TermText(const raptor_term* term) {
  if (term->type == RAPTOR_TERM_TYPE_URI) return std::string(UriText(term->value.uri));
  if (term->type == RAPTOR_TERM_TYPE_BLANK)
    return "_:" + std::string(reinterpret_cast<const char*>(term->value.blank.string),
                              term->value.blank.string_len);
  return std::string(reinterpret_cast<const char*>(term->value.literal.string),
                     term->value.literal.string_len);
}

// The statement handler's state: the predicates asked for and the graph being filled.
struct TGraphReader {
  // The keys are views into the caller's property strings, which must stay unchanged while the
  // reader is in use.
  std::unordered_map<std::string_view, int> properties;
  std::string conceptType = std::string(kSkosNamespace) + "Concept";
  TRdfGraph graph;

  static void Statement(void* self, raptor_statement* statement) {
    static_cast<TGraphReader*>(self)->Take(*statement);
  }

  void Take(const raptor_statement& statement) {
    if (statement.predicate->type != RAPTOR_TERM_TYPE_URI) return;
    const std::string_view predicate = UriText(statement.predicate->value.uri);
    const raptor_term* object = statement.object;
    // rdf:type is dealt with here and does not reach the lookup below, even when it is among the
    // properties.
    if (predicate == kRdfType) {
      if (object->type == RAPTOR_TERM_TYPE_URI && UriText(object->value.uri) == conceptType)
        graph.Concepts.insert(TermText(statement.subject));
      return;
    }
    const auto found = properties.find(predicate);
    if (found == properties.end()) return;
    TRdfStatement kept{found->second,
                       {object->type == RAPTOR_TERM_TYPE_LITERAL, TermText(object), {}}};
    // Raptor gives a null language for an untagged literal; Language then stays empty.
    if (kept.Object.Literal && object->value.literal.language != nullptr)
      kept.Object.Language = reinterpret_cast<const char*>(object->value.literal.language);
    graph.Subjects[TermText(statement.subject)].push_back(std::move(kept));
  }
};

std::string LowerExtension(const std::string& path) {
  std::string extension = std::filesystem::path(path).extension().string();
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension;
}

// Frees Raptor's parser and base IRI however the parse ends.
struct TParse {
  raptor_parser* parser = nullptr;
  raptor_uri* base = nullptr;
  ~TParse() {
    if (base != nullptr) raptor_free_uri(base);
    if (parser != nullptr) raptor_free_parser(parser);
  }
};

}  // namespace

std::string RdfSyntaxOf(const std::string& path, std::string_view start) {
  const std::string extension = LowerExtension(path);
  if (extension == ".ttl") return "turtle";
  if (extension == ".rdf" || extension == ".xml" || extension == ".owl") return "rdfxml";
  if (extension == ".nt") return "ntriples";
  TRaptorWorld raptor;
  const char* guess = raptor_world_guess_parser_name(
      raptor.World(), nullptr, nullptr, reinterpret_cast<const unsigned char*>(start.data()),
      start.size(), nullptr);
  // Raptor may have no guess, and Turtle is then tried.
  return guess != nullptr ? guess : "turtle";
}

TRdfGraph ReadRdfGraph(const std::string& path, const std::vector<std::string>& properties) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("Cannot open file " + path);
  std::string chunk(kChunk, '\0');
  // Read before the parser exists because RdfSyntaxOf may need these bytes; the loop below parses
  // this same chunk first.
  in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
  chunk.resize(static_cast<size_t>(in.gcount()));

  TGraphReader reader;
  for (size_t i = 0; i < properties.size(); ++i)
    reader.properties[properties[i]] = static_cast<int>(i);
  TRaptorWorld raptor;
  // Declared after the world, so that the parser and the base IRI are freed before the world they
  // belong to.
  TParse parse;
  const std::string syntax = RdfSyntaxOf(path, chunk);
  parse.parser = raptor_new_parser(raptor.World(), syntax.c_str());
  if (parse.parser == nullptr) throw std::runtime_error("unknown RDF syntax " + syntax);
  raptor_parser_set_statement_handler(parse.parser, &reader, &TGraphReader::Statement);
  unsigned char* uri =
      raptor_uri_filename_to_uri_string(std::filesystem::absolute(path).string().c_str());
  parse.base = raptor_new_uri(raptor.World(), uri);
  raptor_free_memory(uri);
  bool failed = raptor_parser_parse_start(parse.parser, parse.base) != 0;
  while (!failed && !chunk.empty()) {
    failed = raptor_parser_parse_chunk(parse.parser,
                                       reinterpret_cast<const unsigned char*>(chunk.data()),
                                       chunk.size(), 0) != 0;
    // Widened to full size for each read, then cut to the bytes received: a file of 70000 bytes
    // gives chunks of 65536 and 4464, then an empty one that ends the loop.
    chunk.resize(kChunk);
    in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    chunk.resize(static_cast<size_t>(in.gcount()));
  }
  // The end flag lets the parser finish what it still holds; an empty file gets this call too.
  if (!failed) failed = raptor_parser_parse_chunk(parse.parser, nullptr, 0, 1) != 0;
  // Raptor can log an error and still return success, so both signs are tested.
  if (failed || !raptor.Error().empty())
    throw std::runtime_error(path + ": " + (raptor.Error().empty() ? "not RDF" : raptor.Error()));
  // A failed read also leaves an empty chunk and ends the loop like the end of the file, so the
  // stream itself is asked.
  if (in.bad()) throw std::runtime_error("Cannot read file " + path);
  return std::move(reader.graph);
}

}  // namespace ravo
