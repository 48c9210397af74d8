// Tests of `ravo convert skos` run as a program on scratch files.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/RunProgram.h"
#include "support/TestFiles.h"

namespace ravo::testing {
namespace {

using Lines = std::vector<std::string>;

// Checks `convert skos` and `export skos` by running the program in a scratch folder. The
// conversion tests write a small Turtle file, convert it and read the resulting thesaurus back
// with `show` and `verify`, or check the message and status of a refusal. The export test goes the
// other way: it builds a thesaurus from a script, exports it in three syntaxes and has outside
// tools count the triples, so how much it checks depends on what is installed.
const std::string kTurtle =
    "@prefix skos: <http://www.w3.org/2004/02/skos/core#> .\n"
    "<http://x.org/a> a skos:Concept ; skos:prefLabel \"Cats\"@en , \"Chats\"@fr ;\n"
    "  skos:altLabel \"Felines\"@en ; skos:definition \"Small\"@en ;\n"
    "  skos:broader <http://x.org/c> .\n"
    "<http://x.org/b> a skos:Concept ; skos:prefLabel \"\xce\xa9mega\"@en .\n"
    "<http://x.org/c> a skos:Concept ; skos:prefLabel \"Tiere\"@de .\n";

class SkosCommandsTest : public ScratchDir {
 protected:
  TRun Ravo(const Lines& args) { return RunProgram(RAVO_BIN, args, dir_, ""); }
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(Path(name), std::ios::binary) << text;
  }
};

TEST_F(SkosCommandsTest, ConvertSkosPrintsThePathSkipsAndCounts) {
  Write("in.ttl", kTurtle);
  const TRun run = Ravo({"convert", "skos", "in.ttl", "--map", "skos:definition=DEF"});
  EXPECT_EQ(run.Status, 0) << run.Err;
  // Cats and Tiere make the 2 concepts, Tiere although its one label is German; Felines is the 1
  // label. The third concept is skipped because of its omega. In these literals the escape \xa9
  // ends where it should because the next character, m or a space, is no hex digit.
  EXPECT_EQ(run.Out,
            "in.the\n"
            "skipped <http://x.org/b>: prefLabel \"\xce\xa9mega\" skipped: The text holds a "
            "character that a thesaurus cannot store: \xce\xa9 (U+03A9)\n"
            "concepts 2, labels 1, links 5, notes 1, merged 0, numbered 0, other languages 0, "
            "skipped 1\n");
  // Labels are folded to capitals, while the note keeps its case. The skos:broader gives BT here
  // and NT at TIERE, and --map names the note DEF.
  EXPECT_EQ(Ravo({"show", "in.the", "CATS"}).Out, "UF\tFELINES\nBT\tTIERE\nDEF\tSmall\n");
  EXPECT_EQ(Ravo({"show", "in.the", "TIERE"}).Out, "NT\tCATS\n");
  EXPECT_EQ(Ravo({"verify", "in.the"}).Status, 0);

  // Replacing it: no terminal means No, --no keeps it, --yes replaces it.
  const Bytes old = ReadFileBytes(Path("in.the"));
  EXPECT_EQ(Ravo({"convert", "skos", "in.ttl"}).Status, 1);
  EXPECT_EQ(Ravo({"convert", "skos", "in.ttl", "--no"}).Status, 1);
  // in.the exists since the first conversion, so both runs had to leave it untouched.
  EXPECT_EQ(ReadFileBytes(Path("in.the")), old);
  const TRun again = Ravo({"convert", "skos", "in.ttl", "--yes", "--lang", "fr"});
  EXPECT_EQ(again.Status, 0) << again.Err;
  // The English altLabel and note are passed over.
  EXPECT_EQ(Ravo({"show", "in.the", "CHATS"}).Out, "BT\tTIERE\n");
}

TEST_F(SkosCommandsTest, ConvertSkosRefusals) {
  Write("in.ttl", kTurtle);
  Write("bad.ttl", "Plain text\n");
  // An empty in.the stands where in.ttl would be converted to, and it also serves as the input
  // that is refused as a thesaurus.
  Write("in.the", "");
  for (const auto& [args, status, err] : std::vector<std::tuple<Lines, int, std::string>>{
           {{"convert", "skos", "in.ttl", "--map", "broader=BT"},
            2,
            "ravo: ravo convert skos: --map: not a property: broader\n"},
           {{"convert", "skos", "in.ttl", "--map", "skos:broader"},
            2,
            "ravo: ravo convert skos: --map takes PROPERTY=MNEMONIC, not skos:broader\n"},
           {{"convert", "skos", "in.ttl", "--lang", "e n"},
            2,
            "ravo: ravo convert skos: --lang is no language tag: e n\n"},
           {{"convert", "skos", "in.ttl", "--yes", "--no"},
            2,
            "ravo: ravo convert skos: --yes and --no exclude each other\n"},
           {{"convert", "skos", "in.the"},
            1,
            "ravo: in.the is a thesaurus file; it would be converted into itself\n"},
           {{"convert", "skos", "bad.ttl"}, 1, "error: bad.ttl: line 1: syntax error at 'P'\n"}}) {
    const TRun run = Ravo(args);
    EXPECT_EQ(run.Status, status) << args[3];
    EXPECT_EQ(run.Err, err) << args[3];
  }
  EXPECT_FALSE(std::filesystem::exists(Path("bad.the")));
  EXPECT_EQ(std::filesystem::file_size(Path("in.the")), 0u);
}

// What `ravo export skos` writes is read by the rapper tool and, where it is installed, by
// Python's rdflib: the same concepts and relations in each syntax.
TEST_F(SkosCommandsTest, ExportSkosIsReadByRapperAndRdflib) {
  // Without rapper the shell returns a status other than 0, and the test is skipped, not failed.
  if (std::system("rapper --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "no rapper";
  // The characters & and < in R&D <1> must be escaped in XML, so this name tests the rdfxml
  // syntax.
  const std::string script =
      "linktype 1 --mnemonic BT --reciprocal 2\n"
      "linktype 2 --mnemonic NT\n"
      "linktype 3 --mnemonic RT --reciprocal 3\n"
      "linktype 4 --mnemonic USE --reciprocal 5\n"
      "linktype 5 --mnemonic UF\n"
      "linktype 9 --mnemonic SN\n"
      "link BT CATS ANIMALS\n"
      "link BT DOGS ANIMALS\n"
      "link RT CATS \"R&D <1>\"\n"
      "link USE FELINES CATS\n"
      "link SN CATS \"Caf\u00e9 \\\"pets\\\"\"\n";
  ASSERT_EQ(RunProgram(RAVO_BIN, {"run", "pets.the", "-"}, dir_, script).Status, 0);
  // Counts the triples of `file` that hold `what`. rapper rewrites the file as N-Triples, one
  // triple to a line, and grep -c counts the matching lines. No match gives 0; -1 means that no
  // count could be read.
  const auto count = [&](const std::string& file, const char* syntax, const std::string& what) {
    const std::string command = "rapper -q -i " + std::string(syntax) + " -o ntriples " +
                                ShellQuoted(Path(file)) + " | grep -c -- " + ShellQuoted(what);
    FILE* pipe = popen(command.c_str(), "r");
    char line[32] = {};
    const bool read = pipe != nullptr && std::fgets(line, sizeof line, pipe) != nullptr;
    if (pipe != nullptr) pclose(pipe);
    return read ? std::atoi(line) : -1;
  };
  for (const auto& [syntax, file] :
       {std::pair{"turtle", "out.ttl"}, {"rdfxml", "out.rdf"}, {"ntriples", "out.nt"}}) {
    ASSERT_EQ(Ravo({"export", "skos", "pets.the", file, "--syntax", syntax}).Status, 0) << syntax;
    // These are CATS, DOGS, ANIMALS and R&D <1>. The closing > keeps core#ConceptScheme from
    // matching.
    EXPECT_EQ(count(file, syntax, "core#Concept>"), 4) << syntax;  // FELINES is a label
    EXPECT_EQ(count(file, syntax, "core#broader>"), 2) << syntax;
    EXPECT_EQ(count(file, syntax, "core#narrower>"), 2) << syntax;
    // The one RT link is written from both ends.
    EXPECT_EQ(count(file, syntax, "core#related>"), 2) << syntax;
    EXPECT_EQ(count(file, syntax, "core#altLabel> \"FELINES\"@en"), 1) << syntax;
    // ANIMALS and R&D <1> have no broader concept.
    EXPECT_EQ(count(file, syntax, "core#topConceptOf>"), 2) << syntax;
  }
  // The rapper checks have run by now, so a missing rdflib ends the test without marking it as
  // skipped.
  if (std::system("python3 -c 'import rdflib' >/dev/null 2>&1") != 0) return;
  // Prints the number of distinct concepts, then of broader triples; these must agree with the 4
  // and 2 expected from rapper.
  const std::string python =
      "import rdflib, sys\n"
      "g = rdflib.Graph(); g.parse(sys.argv[1], format='turtle')\n"
      "S = rdflib.Namespace('http://www.w3.org/2004/02/skos/core#')\n"
      "print(len(set(g.subjects(rdflib.RDF.type, S.Concept))), len(list(g.triples((None, "
      "S.broader, None)))))\n";
  std::ofstream(Path("count.py")) << python;
  FILE* pipe = popen(
      ("python3 " + ShellQuoted(Path("count.py")) + " " + ShellQuoted(Path("out.ttl"))).c_str(),
      "r");
  char line[64] = {};
  ASSERT_NE(pipe, nullptr);
  ASSERT_NE(std::fgets(line, sizeof line, pipe), nullptr);
  pclose(pipe);
  EXPECT_STREQ(line, "4 2\n");
}

}  // namespace
}  // namespace ravo::testing
