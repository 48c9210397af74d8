// The SKOS export: triples made from each term's links, serialized by Raptor into the file.
#include "output/SkosExport.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <map>
#include <set>
#include <stdexcept>
#include <utility>

#include "output/FileReplace.h"
#include "output/Raptor.h"
#include "platform/Utf8.h"
#include "thesaurus/LinkList.h"
#include "thesaurus/TermWalk.h"

namespace ravo {
namespace {

// Turns a range of terms into SKOS triples and writes them as RDF through ReplaceFile. ExportSkos
// walks the terms; TTermExport sorts each term's links by their mapped role and passes triples to
// TSkosWriter, whose Raptor serializer writes into TSinkStream, which gathers the bytes for the
// file's sink. The writer has to be ended first and the stream finished after it, or the tail of
// the output is lost. The remaining functions make and check the options and build the concept
// IRIs.
std::string Skos(const char* name) {
  return std::string(kSkosNamespace) + name;
}

// Raptor writes through this stream, a few bytes at a time, into a buffer that goes to the byte
// sink of the file being replaced in large pieces. An exception of the sink (a full disk) must
// not cross Raptor's C code: it is kept and raised afterwards.
class TSinkStream {
 public:
  // Raptor is given this object's address and the sink is held by reference, so the object cannot
  // be copied and the sink must outlive it.
  TSinkStream(raptor_world* world, const TByteSink& sink) : sink_(sink) {
    // Static because Raptor keeps a pointer to the handler, not a copy. The null entries are
    // callbacks that a stream used only for writing does not supply.
    static const raptor_iostream_handler kHandler = {
        2,       nullptr, nullptr, &TSinkStream::WriteByte, &TSinkStream::WriteBytes,
        nullptr, nullptr, nullptr};
    stream_ = raptor_new_iostream_from_handler(world, this, &kHandler);
    if (stream_ == nullptr) throw std::runtime_error("The RDF library could not open its output");
  }
  ~TSinkStream() { raptor_free_iostream(stream_); }
  TSinkStream(const TSinkStream&) = delete;
  TSinkStream& operator=(const TSinkStream&) = delete;

  raptor_iostream* Stream() const { return stream_; }
  // Passes on what is buffered, then raises the sink's failure, if any.
  void Finish() {
    // The destructor does not flush, so without this call up to 65535 buffered bytes would be
    // missing from the file.
    Flush();
    if (failure_) std::rethrow_exception(failure_);
  }

 private:
  static constexpr size_t kBufferSize = 1 << 16;

  // The two callbacks report differently: zero means success for a single byte, the number of
  // items for a block.
  static int WriteByte(void* self, const int byte) {
    const char c = static_cast<char>(byte);
    return static_cast<TSinkStream*>(self)->Write(&c, 1) ? 0 : 1;
  }
  static int WriteBytes(void* self, const void* bytes, size_t size, size_t count) {
    return static_cast<TSinkStream*>(self)->Write(bytes, size * count) ? static_cast<int>(count)
                                                                       : -1;
  }
  // The sink is reached only when the buffer fills, so its failure shows at the write that
  // triggers the flush, not at the write that supplied the bytes.
  bool Write(const void* bytes, size_t size) {
    buffer_.append(static_cast<const char*>(bytes), size);
    if (buffer_.size() >= kBufferSize) Flush();
    return !failure_;
  }
  void Flush() {
    // After a failure the sink is not called again, which keeps the first exception as the one
    // Finish raises.
    if (failure_ || buffer_.empty()) return;
    try {
      sink_(buffer_);
    } catch (...) {
      failure_ = std::current_exception();
    }
    buffer_.clear();
  }

  const TByteSink& sink_;
  raptor_iostream* stream_;
  std::string buffer_;
  std::exception_ptr failure_;
};

// One export: the serializer and the triples made so far.
class TSkosWriter {
 public:
  TSkosWriter(const TRaptorWorld& raptor, const TSkosExportOptions& options, TSinkStream& out)
      : raptor_(raptor), options_(options) {
    serializer_ = raptor_new_serializer(raptor.World(), options.Syntax.c_str());
    if (serializer_ == nullptr) throw std::runtime_error("unknown RDF syntax " + options.Syntax);
    raptor_uri* skos =
        raptor_new_uri(raptor.World(), reinterpret_cast<const unsigned char*>(kSkosNamespace));
    raptor_serializer_set_namespace(serializer_, skos,
                                    reinterpret_cast<const unsigned char*>("skos"));
    raptor_free_uri(skos);
    if (raptor_serializer_start_to_iostream(serializer_, nullptr, out.Stream()) != 0)
      throw std::runtime_error("The RDF library could not start writing: " + raptor.Error());
  }
  ~TSkosWriter() { raptor_free_serializer(serializer_); }
  TSkosWriter(const TSkosWriter&) = delete;
  TSkosWriter& operator=(const TSkosWriter&) = delete;

  // Takes over `object`: the statement owns its three terms and frees them with itself, also when
  // serializing failed, since the result is tested only afterwards. Pass a newly made term each
  // time and do not free it.
  void Triple(const std::string& subject, const std::string& predicate, raptor_term* object) {
    raptor_statement* statement = raptor_new_statement_from_nodes(
        raptor_.World(), raptor_.Iri(subject), raptor_.Iri(predicate), object, nullptr);
    const int failed = raptor_serializer_serialize_statement(serializer_, statement);
    raptor_free_statement(statement);
    if (failed != 0)
      throw std::runtime_error("The RDF library could not write: " + raptor_.Error());
  }
  void Link(const std::string& subject, const std::string& predicate, const std::string& object) {
    Triple(subject, predicate, raptor_.Iri(object));
  }
  // A label or note: stored text in cp1252, as UTF-8 with the language tag.
  void Text(const std::string& subject, const std::string& predicate, std::string_view stored) {
    Triple(subject, predicate, raptor_.Literal(Cp1252ToUtf8(stored), options_.Language));
  }
  void End() {
    if (raptor_serializer_serialize_end(serializer_) != 0)
      throw std::runtime_error("The RDF library could not finish writing: " + raptor_.Error());
  }

 private:
  const TRaptorWorld& raptor_;
  const TSkosExportOptions& options_;
  raptor_serializer* serializer_;
};

// The triples of one term.
class TTermExport {
 public:
  TTermExport(TThesaur& thesaurus, const TSkosExportOptions& options, TSkosWriter& out,
              TSkosExportCounts& counts)
      : th_(thesaurus), options_(options), out_(out), counts_(counts) {}

  void Term(const std::string& heading) {
    TStringPairList links;
    // ReadLinks is given no heading, so Term must be called while the thesaurus stands at that
    // term.
    th_.ReadLinks(links);
    if (th_.IsKeywordEntry(heading, links)) return;
    const auto role = [&](const TStringPair& link) {
      return options_.Mapping.For(th_, link.Pair.First);
    };
    // A term with a lead-in link is not a concept; its heading becomes an altLabel of each target
    // instead. With two lead-in links, one of them compound, and one note, Labels grows by 1 (if
    // the label is new) and Skipped by 2.
    bool leadIn = false;
    for (const TStringPair& link : links) {
      if (role(link).Role != TSkosRole::LeadIn) continue;
      // Set before the compound test, so a term whose targets are all compound still does not
      // become a concept.
      leadIn = true;
      if (IsCompound(link.Text)) {
        ++counts_.Skipped;
        continue;
      }
      Label(Iri(link.Text), Skos("altLabel"), heading);
    }
    if (leadIn) {
      counts_.Skipped += static_cast<int64_t>(std::count_if(
          links.begin(), links.end(),
          [&](const TStringPair& link) { return role(link).Role != TSkosRole::LeadIn; }));
      return;
    }
    const std::string subject = Iri(heading);
    out_.Link(subject, kRdfType, Skos("Concept"));
    out_.Text(subject, Skos("prefLabel"), heading);
    out_.Link(subject, Skos("inScheme"), options_.Base);
    ++counts_.Concepts;
    bool broader = false;
    for (const TStringPair& link : links) {
      const TSkosProperty property = role(link);
      switch (property.Role) {
        case TSkosRole::Relation:
          if (IsCompound(link.Text)) {
            ++counts_.Skipped;
            break;
          }
          out_.Link(subject, property.Iri, Iri(link.Text));
          broader = broader || property.Iri == Skos("broader");
          ++counts_.Relations;
          break;
        case TSkosRole::Label:
          Label(subject, property.Iri, link.Text);
          break;
        case TSkosRole::Note:
          out_.Text(subject, property.Iri, link.Text);
          ++counts_.Notes;
          break;
        case TSkosRole::Drop:
        case TSkosRole::LeadIn:
          ++counts_.Skipped;
          break;
      }
    }
    // Decided after the last link, when it is known whether a broader triple was written. A
    // broader link to a compound was skipped and does not count, so a term with no other broader
    // link is a top concept.
    if (!broader) out_.Link(subject, Skos("topConceptOf"), options_.Base);
  }

 private:
  std::string Iri(std::string_view heading) const { return ConceptIri(options_.Base, heading); }

  // A label stated once, although both a UF link and the lead-in's USE link give it.
  void Label(const std::string& subject, const std::string& property, const std::string& text) {
    // The set lasts for the whole export because the two links that give the same label belong to
    // different terms. Whichever comes first writes it; the repeat counts neither as a label nor
    // as skipped. The newlines keep the parts of the key apart.
    if (!labels_.insert(subject + '\n' + property + '\n' + text).second) return;
    out_.Text(subject, property, text);
    ++counts_.Labels;
  }

  TThesaur& th_;
  const TSkosExportOptions& options_;
  TSkosWriter& out_;
  TSkosExportCounts& counts_;
  std::set<std::string> labels_;
};

}  // namespace

// The match is exact, in lower case, because the name goes unchanged to Raptor as its serializer
// name.
bool IsSkosSyntax(const std::string& syntax) {
  return syntax == "turtle" || syntax == "rdfxml" || syntax == "ntriples";
}

// Only the file's stem is used, percent-encoded by ConceptIri: a file "my terms.dat" gives a base
// ending in "my%20terms/".
std::string DefaultSkosBase(const std::string& thesaurusPath) {
  return "http://example.org/" +
         ConceptIri("", std::filesystem::path(thesaurusPath).stem().string()) + "/";
}

// Returns the message of the first check that fails, or an empty string on success. `options` is
// assigned only after all checks, so a failure leaves it as it was.
std::string SkosOptionsFromFields(const TThesaur& thesaurus, const TSkosFields& fields,
                                  TSkosExportOptions& options) {
  if (!IsAbsoluteIri(fields.Base)) return "The base URI is no absolute IRI: " + fields.Base;
  if (!IsLanguageTag(fields.Language)) return "The language tag is not valid: " + fields.Language;
  if (!IsSkosSyntax(fields.Syntax)) return "Unknown syntax: " + fields.Syntax;
  std::map<std::string, std::string> overrides;
  const std::vector<TSkosMappingRow> defaults = TSkosMapping().Rows(thesaurus);
  // Only rows that differ from the standard mapping become overrides; a row whose linktype has no
  // standard row is passed over.
  for (const TSkosMappingRow& row : fields.Rows)
    for (const TSkosMappingRow& standard : defaults)
      if (standard.Linktype == row.Linktype && standard.Property != row.Property)
        overrides[row.Mnemonic] = row.Property;
  TSkosMapping mapping;
  // Drops the error's text through its first colon and the character after it: "BT: foo" would
  // leave "foo". The message therefore depends on the form of SetOverrides' errors.
  if (std::string error; !mapping.SetOverrides(overrides, error))
    return "The mapping holds " + error.substr(error.find(':') + 2) + ", which is no property";
  options.Base = fields.Base;
  options.Language = fields.Language;
  options.Syntax = fields.Syntax;
  options.Mapping = std::move(mapping);
  return {};
}

// Only the heading is encoded; the base is taken as it is. The cp1252 heading "Café 1" becomes
// UTF-8 first, where é is the bytes C3 A9, and ends as "Caf%C3%A9%201". Links and terms must both
// come through here, since equal headings have to give equal IRIs.
std::string ConceptIri(const std::string& base, std::string_view heading) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string iri = base;
  for (const char c : Cp1252ToUtf8(heading)) {
    // Unsigned, because a negative char would give a negative index into kHex.
    const auto byte = static_cast<unsigned char>(c);
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
        c == '.' || c == '_' || c == '~') {
      iri += c;
    } else {
      iri += '%';
      iri += kHex[byte >> 4];
      iri += kHex[byte & 15];
    }
  }
  return iri;
}

TSkosExportCounts ExportSkos(TThesaur& thesaurus, const TSkosExportOptions& options,
                             const std::string& path, TPrompter& prompter) {
  // Tested before ReplaceFile is called, so an unknown syntax fails before any writing starts.
  if (!IsSkosSyntax(options.Syntax))
    throw std::runtime_error("unknown RDF syntax " + options.Syntax);
  TSkosExportCounts counts;
  ReplaceFile(path, [&](const TByteSink& sink) {
    // Reset inside the callback, so the totals describe one pass over the terms.
    counts = {};
    TRaptorWorld raptor;
    TSinkStream stream(raptor.World(), sink);
    {
      TSkosWriter out(raptor, options, stream);
      // Declares the scheme that the inScheme and topConceptOf triples of the terms point to.
      out.Link(options.Base, kRdfType, Skos("ConceptScheme"));
      TTermExport terms(thesaurus, options, out, counts);
      ForEachTerm(thesaurus, prompter, options.From, options.To,
                  [&](const std::string& heading) { terms.Term(heading); });
      // If the sink has not failed, Finish returns and the library's own error goes on to the
      // caller.
      try {
        out.End();
      } catch (...) {
        stream.Finish();  // a failure of the file explains the library's
        throw;
      }
    }
    // Comes after the block that holds the writer, so the serializer is already freed when the
    // last bytes are passed on. This call also raises a sink failure that the serializer did not
    // report.
    stream.Finish();
  });
  return counts;
}

}  // namespace ravo
