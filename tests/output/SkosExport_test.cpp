// The SKOS export: exact N-Triples of a small fixture, the other syntaxes read back by Raptor,
// mapping overrides, ranges, and a file that cannot be written.
#include "output/SkosExport.h"

#include <gtest/gtest.h>
#include <raptor2.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "OutputFixture.h"
#include "storage/StorageErrors.h"

namespace ravo::testing {
namespace {

// Binary mode keeps the bytes as the export wrote them, with no line-end translation.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The statements of an RDF file as N-Triples lines, sorted; Raptor parses it.
Strings ParseRdf(const std::string& path, const char* syntax) {
  raptor_world* world = raptor_new_world();
  raptor_parser* parser = raptor_new_parser(world, syntax);
  Strings lines;
  // Raptor takes a plain C function pointer, so the lambda captures nothing and reaches the result
  // through the data pointer registered with it.
  raptor_parser_set_statement_handler(parser, &lines, [](void* data, raptor_statement* statement) {
    std::string line;
    for (raptor_term* term : {statement->subject, statement->predicate, statement->object}) {
      unsigned char* text = raptor_term_to_string(term);
      line += std::string(reinterpret_cast<char*>(text)) + " ";
      // raptor_term_to_string allocates a new string for each term, which the caller must give
      // back to Raptor.
      raptor_free_memory(text);
    }
    static_cast<Strings*>(data)->push_back(line + ".");
  });
  unsigned char* uri = raptor_uri_filename_to_uri_string(path.c_str());
  raptor_uri* base = raptor_new_uri(world, uri);
  // The file's own URI serves both as the file to read and as the base for relative IRIs.
  raptor_parser_parse_file(parser, base, base);
  raptor_free_uri(base);
  raptor_free_memory(uri);
  // The URI and the parser belong to the world, so the world is freed last.
  raptor_free_parser(parser);
  raptor_free_world(world);
  // The syntaxes may order statements differently; sorting makes two results comparable with ==.
  std::sort(lines.begin(), lines.end());
  return lines;
}

class SkosExportTest : public OutputTest {
 protected:
  // BT/NT, RT, USE (10) / UF (11), SN and a second note linktype CN (12), the keyword linktype
  // 13 with "*"; headings with "&" and "é" and a compound link.
  std::unique_ptr<TThesaur> OpenSkosFixture() {
    auto th = OpenFixture();
    // The tests lean on these few links. CATS gets a broader term, a related term, a label and a
    // note, while PET CATS has no link but the compound one, which the export cannot express.
    AsOneUnit(*th, [&] {
      th->SetReciprocal(10, 11);
      th->SetMnemonic(10, "USE");
      th->SetMnemonic(11, "UF");
      th->SetMnemonic(12, "CN");
      th->KeywordLinktype = 13;
      th->KeywordSuffix = '*';
      th->SaveKeywordSettings();
      Link(*th, {{"CATS", 4, "ANIMALS"},
                 {"CATS", 6, "R&D"},
                 {"FELINES", 10, "CATS"},
                 {"CATS", 9, "Caf\xe9 pets"},
                 {"ANIMALS", 12, "A note"},
                 {"PET CATS", 4, "CATS+PETS"}});
    });
    options_.Base = "http://x.org/t/";
    options_.Syntax = "ntriples";
    return th;
  }

  TSkosExportOptions options_;
};

TEST_F(SkosExportTest, WritesConceptsLabelsRelationsNotesAndTopConcepts) {
  auto th = OpenSkosFixture();
  const std::string out = Path("out.nt");
  const TSkosExportCounts counts = ExportSkos(*th, options_, out, prompter_);
  // The four are ANIMALS, CATS, PET CATS and R&D.
  EXPECT_EQ(counts.Concepts, 4);  // FELINES is a label, CATS* a keyword entry
  const std::string s = "<http://www.w3.org/2004/02/skos/core#";
  const std::string type = "<http://www.w3.org/1999/02/22-rdf-syntax-ns#type> ";
  // These two statements are the same for every concept but for its name, so they are added in a
  // loop below instead of being listed.
  const auto conceptLines = [&](const std::string& name) {
    return Strings{"<http://x.org/t/" + name + "> " + type + s + "Concept> .",
                   "<http://x.org/t/" + name + "> " + s + "inScheme> <http://x.org/t/> ."};
  };
  // CATS was linked to ANIMALS once, yet both broader and narrower are expected, and related
  // appears from both sides. The top concepts are those without a broader statement, PET CATS
  // among them since its compound link is dropped. "&" and the space are percent-encoded in IRIs
  // but stay plain in labels.
  Strings expected = {
      "<http://x.org/t/> " + type + s + "ConceptScheme> .",
      "<http://x.org/t/ANIMALS> " + s + "narrower> <http://x.org/t/CATS> .",
      "<http://x.org/t/ANIMALS> " + s + "note> \"A note\"@en .",
      "<http://x.org/t/ANIMALS> " + s + "prefLabel> \"ANIMALS\"@en .",
      "<http://x.org/t/ANIMALS> " + s + "topConceptOf> <http://x.org/t/> .",
      "<http://x.org/t/CATS> " + s + "altLabel> \"FELINES\"@en .",
      "<http://x.org/t/CATS> " + s + "broader> <http://x.org/t/ANIMALS> .",
      "<http://x.org/t/CATS> " + s + "prefLabel> \"CATS\"@en .",
      "<http://x.org/t/CATS> " + s + "related> <http://x.org/t/R%26D> .",
      "<http://x.org/t/CATS> " + s + "scopeNote> \"Caf\\u00E9 pets\"@en .",
      "<http://x.org/t/PET%20CATS> " + s + "prefLabel> \"PET CATS\"@en .",
      "<http://x.org/t/PET%20CATS> " + s + "topConceptOf> <http://x.org/t/> .",
      "<http://x.org/t/R%26D> " + s + "prefLabel> \"R&D\"@en .",
      "<http://x.org/t/R%26D> " + s + "related> <http://x.org/t/CATS> .",
      "<http://x.org/t/R%26D> " + s + "topConceptOf> <http://x.org/t/> .",
  };
  for (const char* name : {"ANIMALS", "CATS", "PET%20CATS", "R%26D"})
    for (std::string& line : conceptLines(name)) expected.push_back(line);
  std::sort(expected.begin(), expected.end());
  const Strings got = ParseRdf(out, "ntriples");
  EXPECT_EQ(got, expected);
  EXPECT_EQ(counts.Labels, 1);
  // One note comes from SN as scopeNote, the other from CN as the general note.
  EXPECT_EQ(counts.Notes, 2);
  EXPECT_EQ(counts.Skipped, 1);  // the compound link of PET CATS

  // The same statements in the other syntaxes.
  for (const auto& [syntax, parser] : {std::pair{"turtle", "turtle"}, {"rdfxml", "rdfxml"}}) {
    options_.Syntax = syntax;
    const std::string other = Path(std::string("out.") + syntax);
    ExportSkos(*th, options_, other, prompter_);
    // Comparing with the N-Triples file checked above saves repeating the expected list, and shows
    // that the syntax changes the form but not the statements.
    EXPECT_EQ(ParseRdf(other, parser), ParseRdf(out, "ntriples")) << syntax;
  }
}

TEST_F(SkosExportTest, OverridesRangesAndStableIris) {
  auto th = OpenSkosFixture();
  std::string error;
  // "-" drops a linktype, a prefixed name picks a SKOS property, and an IRI in angle brackets is
  // used as it stands.
  ASSERT_TRUE(options_.Mapping.SetOverrides(
      {{"RT", "-"}, {"SN", "skos:definition"}, {"BT", "<http://y.org/up>"}}, error));
  // Both ends are "C", and CATS is still inside: the upper end takes in headings that begin with
  // it.
  options_.From = "C";
  options_.To = "C";
  const std::string out = Path("out.nt");
  ExportSkos(*th, options_, out, prompter_);
  const std::string text = ReadText(out);
  EXPECT_EQ(text.find("related"), std::string::npos);
  EXPECT_NE(text.find("core#definition> \"Caf\\u00E9 pets\"@en"), std::string::npos);
  // The relation is written even though its target lies outside the range; only ANIMALS' own label
  // is left out.
  EXPECT_NE(text.find("<http://y.org/up> <http://x.org/t/ANIMALS>"), std::string::npos);
  EXPECT_EQ(text.find("prefLabel> \"ANIMALS\""), std::string::npos) << "ANIMALS is out of range";
  // With its broader relation mapped elsewhere, CATS is a top conceptLines.
  EXPECT_NE(text.find("<http://x.org/t/CATS> <http://www.w3.org/2004/02/skos/core#topConceptOf>"),
            std::string::npos);
  // A bare word is neither a prefixed name nor an IRI in angle brackets, so it is refused.
  EXPECT_FALSE(options_.Mapping.SetOverrides({{"BT", "broader"}}, error));
  EXPECT_EQ(error, "not a property: broader");

  // The heading is converted from cp1252 to UTF-8 before it is percent-encoded, so the single byte
  // E9 gives %C3%A9. The slash is encoded too, while "~" may stay.
  EXPECT_EQ(ConceptIri("b:", "A B/\xe9~"), "b:A%20B%2F%C3%A9~");
}

TEST_F(SkosExportTest, AFileThatCannotBeWrittenLeavesNothing) {
  auto th = OpenSkosFixture();
  // The target's directory does not exist, and the export must not create it on the way to
  // failing.
  EXPECT_THROW(ExportSkos(*th, options_, Path("missing/out.nt"), prompter_), EInOutError);
  EXPECT_FALSE(std::filesystem::exists(Path("missing")));
  options_.Syntax = "json";
  // An unknown syntax is also refused without leaving an empty file behind.
  EXPECT_THROW(ExportSkos(*th, options_, Path("out.json"), prompter_), std::runtime_error);
  EXPECT_FALSE(std::filesystem::exists(Path("out.json")));
}

}  // namespace
}  // namespace ravo::testing
