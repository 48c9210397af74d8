// The SKOS import: every rule on a small Turtle fixture, the three syntaxes, settings and
// overrides, bad files, round trips through the export (random and real thesauri) and the
// publishers' own SKOS files.
#include "output/SkosImport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>

#include "ConversionFixture.h"
#include "output/DelimitedConversion.h"
#include "output/SkosExport.h"

namespace ravo::testing {
namespace {

// These are exactly three lines; the line number expected for the broken Turtle file further down
// counts on that.
const std::string kPrefixes =
    "@prefix skos: <http://www.w3.org/2004/02/skos/core#> .\n"
    "@prefix skosxl: <http://www.w3.org/2008/05/skos-xl#> .\n"
    "@prefix : <http://x.org/> .\n";

// Labels per language (a fallback to the first one met), altLabels in and out of the language
// and untagged, one folding to the heading itself, a hiddenLabel, SKOS-XL labels, a relation
// stated in both directions, three headings folding to one key, labels outside cp1252, over 241
// bytes and with "+", a concept without a label, relations to a non-concept, to a skipped concept,
// to itself and to a text, notes of 255 and 256 bytes.
std::string Fixture() {
  // The raw string is broken off and resumed around the generated texts, which sit right at the
  // limits: a note of 255 bytes is kept and one of 256 is skipped, and a heading of 242 bytes is
  // one too long.
  return kPrefixes + R"(
:cats a skos:Concept ;
  skos:prefLabel "Chats"@fr , "Cats"@en-GB ;
  skos:altLabel "Felines"@en , "Félins"@fr , "Pussycats" , "CATS"@en ;
  skos:hiddenLabel "Kats"@en ;
  skos:broader :animals ;
  skos:related :dogs , :unicorns , :nolabel ;
  skos:scopeNote "Domestic cats only"@en , "Seulement"@fr ;
  skos:definition "Small felines"@en .
:animals a skos:Concept ;
  skos:prefLabel "Tiere"@de , "Bêtes"@fr ;
  skos:narrower :cats .
:dogs a skos:Concept ;
  skosxl:prefLabel :dogsLabel ;
  skosxl:altLabel [ skosxl:literalForm "Hounds"@en ] ;
  skos:related :cats ;
  skos:broader :animals , "Pets"@en .
:dogsLabel skosxl:literalForm "Dogs"@en .
:cafe3 a skos:Concept ; skos:prefLabel "CAFE"@en .
:cafe1 a skos:Concept ; skos:prefLabel "Café"@en ; skos:altLabel "Dogs"@en .
:cafe2 a skos:Concept ; skos:prefLabel "cafe"@en ; skos:broader :cafe2 .
:greek a skos:Concept ; skos:prefLabel "Αλφα"@en .
:mixed a skos:Concept ; skos:prefLabel "Euro €"@en ; skos:altLabel "Ωmega"@en ;
  skos:note ")" +
         std::string(255, 'n') + R"("@en , ")" + std::string(256, 'm') + R"("@en ;
  skos:broader :greek .
:nolabel a skos:Concept ; skos:broader :animals .
:long a skos:Concept ; skos:prefLabel ")" +
         std::string(242, 'L') + R"("@en .
:plus a skos:Concept ; skos:prefLabel "A+B"@en .
)";
}

class SkosImportTest : public ConversionTest {
 protected:
  // The options are the fixture's own, so overrides set by a test or by RoundTrip stay in force
  // for later imports in the same test.
  TSkosImportResult Import(const std::string& path) {
    return ConvertSkosFile(path, options_, prompter_, report_, lists_);
  }

  // Every term of the thesaurus at `path` with its links as "MNEMONIC:target", sorted: the same
  // for two files whatever numbers their linktypes have.
  std::map<std::string, Strings> Dump(const std::string& path) {
    auto th = OpenFile(path);
    std::map<std::string, Strings> terms;
    for (auto& [heading, links] : AllTerms(*th)) {
      Strings named;
      for (const std::string& link : links) {
        const size_t colon = link.find(':');
        // The number before the first colon becomes its mnemonic and the rest is kept with its
        // colon, so with the usual linktypes "4:ANIMALS" turns into "BT:ANIMALS". Colons inside a
        // note are left alone.
        named.push_back(th->GetMnemonic(static_cast<int16_t>(std::stoi(link.substr(0, colon)))) +
                        link.substr(colon));
      }
      // Order by number is not order by mnemonic: 1 and 4 give SN and BT, which sort the other way
      // round.
      std::sort(named.begin(), named.end());
      terms[heading] = named;
    }
    return terms;
  }

  // `source` exported to SKOS in `syntax`, CN and HN as editorial and history notes, and
  // imported back with the same mapping; the new file's path.
  std::string RoundTrip(const std::string& source, const std::string& syntax) {
    TSkosExportOptions exportOptions;
    exportOptions.Base = "http://x.org/t/";
    exportOptions.Syntax = syntax;
    std::string error;
    EXPECT_TRUE(exportOptions.Mapping.SetOverrides(
        {{"CN", "skos:editorialNote"}, {"HN", "skos:historyNote"}}, error));
    // The extension has to fit the syntax, because the import is not told which one was used.
    const std::string out = Path(syntax == "rdfxml" ? "back.rdf" : "back.ttl");
    {
      // The block closes the source thesaurus before the import starts.
      auto th = OpenFile(source);
      ExportSkos(*th, exportOptions, out, prompter_);
    }
    // This must be the exact inverse of the export's overrides, so that each kind of note returns
    // to the mnemonic it came from.
    EXPECT_TRUE(
        options_.SetOverrides({{"skos:editorialNote", "CN"}, {"skos:historyNote", "HN"}}, error));
    const TSkosImportResult result = Import(out);
    EXPECT_TRUE(result.Made);
    // The message is evaluated only when the check fails, and then the list has a first element;
    // on an empty list front() would be undefined.
    EXPECT_TRUE(result.Skipped.empty()) << result.Skipped.front().Reason;
    return result.NewPath;
  }

  // The six usual linktypes and a second note linktype: SN 1, USE 2 / UF 3, BT 4 / NT 5, RT 6,
  // CN 7.
  static void UsualLinktypes(TThesaur& th) {
    // USE/UF and BT/NT are pairs and RT is its own reciprocal. SN and CN get none, since their
    // targets are texts and not terms.
    th.SetReciprocal(2, 3);
    th.SetReciprocal(4, 5);
    th.SetReciprocal(6, 6);
    for (const auto& [lt, m] : std::vector<std::pair<int16_t, std::string>>{
             {1, "SN"}, {2, "USE"}, {3, "UF"}, {4, "BT"}, {5, "NT"}, {6, "RT"}, {7, "CN"}})
      th.SetMnemonic(lt, m);
  }

  TSkosImportOptions options_;
};

TEST_F(SkosImportTest, EveryRuleOfTheFixture) {
  const TSkosImportResult result = Import(Write("in.ttl", Fixture()));
  ASSERT_TRUE(result.Made);
  EXPECT_EQ(result.NewPath, Path("in.the"));
  EXPECT_TRUE(VerifiesClean(result.NewPath));
  // The links are counted from both ends and include the notes: the lists expected below hold 17
  // entries in all. Numbered are CAFE (2) and CAFE (3), and the skipped ones are the twelve listed
  // further down.
  EXPECT_EQ(SkosImportSummary(result),
            "concepts 7, labels 4, links 17, notes 3, merged 3, numbered 2, other languages 2, "
            "skipped 12");
  auto th = OpenFile(result.NewPath);
  // Each entry reads mnemonic=number/reciprocal, with 0 for a linktype that has no reciprocal.
  EXPECT_EQ(LinktypeTable(*th),
            (Strings{"SN=1/0", "USE=2/3", "UF=3/2", "BT=4/5", "NT=5/4", "RT=6/6", "NOTE=7/0"}));
  // "Cats"@en-GB counts as English, while :animals has no English label and takes the first one
  // met, TIERE. The relations of CATS and DOGS appear at both ends. The three CAFE terms have no
  // links, because one has only a label that is already a heading and another only a broader
  // relation to itself.
  const std::map<std::string, Strings> expected = {
      {"CATS",
       {"1:Domestic cats only", "3:FELINES", "3:KATS", "3:PUSSYCATS", "4:TIERE", "6:DOGS",
        "7:Small felines"}},
      {"TIERE", {"5:CATS", "5:DOGS"}},
      {"DOGS", {"3:HOUNDS", "4:TIERE", "6:CATS"}},
      {"FELINES", {"2:CATS"}},
      {"KATS", {"2:CATS"}},
      {"PUSSYCATS", {"2:CATS"}},
      {"HOUNDS", {"2:DOGS"}},
      {"CAFE", {}},
      {"CAFE (2)", {}},
      {"CAFE (3)", {}},
      {"EURO ?", {"7:" + std::string(255, 'n')}}};
  EXPECT_EQ(AllTerms(*th), expected);

  Strings skipped;
  for (const TSkosSkip& skip : result.Skipped)
    skipped.push_back(skip.Concept.substr(13) + " " + skip.Reason);
  // Long texts are cut to 57 characters and three dots, 60 in all, so neither the 242-byte heading
  // nor the 256-byte note is shown in full.
  const std::string dots = std::string(57, 'L') + "...";
  // The order shows two passes, each sorted by concept and not following the file: first greek to
  // plus, which get no heading, then cafe1 to mixed for their labels, notes and relations.
  // Headings are settled first, which is how "Dogs" can be refused as a label of cafe1 although
  // the heading belongs to another concept.
  EXPECT_EQ(skipped,
            (Strings{"greek prefLabel \"Αλφα\" skipped: The text holds a character that a "
                     "thesaurus cannot store: Α (U+0391)",
                     "long prefLabel \"" + dots + "\" skipped: it is over 241 bytes as a heading",
                     "nolabel concept skipped: it has no prefLabel",
                     "plus prefLabel \"A+B\" skipped: \"+\" would make it a compound term, never "
                     "a heading",
                     "cafe1 altLabel \"Dogs\" skipped: it is the heading of another concept",
                     "cafe2 broader skipped: it is the concept itself",
                     "cats related skipped: <http://x.org/unicorns> is not a concept of the file",
                     "cats related skipped: <http://x.org/nolabel> is a concept that was skipped",
                     "dogs broader skipped: the text \"Pets\" is no concept",
                     "mixed altLabel \"Ωmega\" skipped: The text holds a character that a "
                     "thesaurus cannot store: Ω (U+03A9)",
                     "mixed note \"" + std::string(57, 'm') + "...\" skipped: it is over 255 bytes",
                     "mixed broader skipped: <http://x.org/greek> is a concept that was skipped"}));
  EXPECT_EQ(report_.Calls, (Strings{"begin " + Path("in.the"), "+Creating thesaurus from file\r\n",
                                    "end", "made " + Path("in.the")}));
}

TEST_F(SkosImportTest, TheSyntaxByExtensionOrContent) {
  const std::string ntriples =
      "<http://x.org/a> <http://www.w3.org/1999/02/22-rdf-syntax-ns#type> "
      "<http://www.w3.org/2004/02/skos/core#Concept> .\n"
      "<http://x.org/a> <http://www.w3.org/2004/02/skos/core#prefLabel> \"a\"@en .\n"
      "<http://x.org/b> <http://www.w3.org/1999/02/22-rdf-syntax-ns#type> "
      "<http://www.w3.org/2004/02/skos/core#Concept> .\n"
      "<http://x.org/b> <http://www.w3.org/2004/02/skos/core#prefLabel> \"b\" .\n"
      "<http://x.org/b> <http://www.w3.org/2004/02/skos/core#broader> <http://x.org/a> .\n";
  const std::string rdfxml =
      "<?xml version=\"1.0\"?>\n"
      "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" "
      "xmlns:skos=\"http://www.w3.org/2004/02/skos/core#\">\n"
      " <skos:Concept rdf:about=\"http://x.org/a\"><skos:prefLabel "
      "xml:lang=\"en\">a</skos:prefLabel></skos:Concept>\n"
      " <skos:Concept rdf:about=\"http://x.org/b\"><skos:prefLabel>b</skos:prefLabel>"
      "<skos:broader rdf:resource=\"http://x.org/a\"/></skos:Concept>\n"
      "</rdf:RDF>\n";
  // With no settings file, BT is 4 and NT is 5. The broader relation is stated only by b, and A
  // still gets its side of it. The label "b" has no language tag and is taken all the same.
  const std::map<std::string, Strings> expected = {{"A", {"5:B"}}, {"B", {"4:A"}}};
  // b.NT shows that the case of the extension does not matter, and f.dat that an extension which
  // says nothing leaves the choice to the content. N-Triples are also valid Turtle, so the same
  // text serves for g.ttl behind the prefixes.
  for (const auto& [name, text] :
       std::vector<std::pair<std::string, std::string>>{{"a.nt", ntriples},
                                                        {"b.NT", ntriples},
                                                        {"c.rdf", rdfxml},
                                                        {"d.owl", rdfxml},
                                                        {"e.xml", rdfxml},
                                                        {"f.dat", rdfxml},
                                                        {"g.ttl", kPrefixes + ntriples}}) {
    const TSkosImportResult result = Import(Write(name, text));
    ASSERT_TRUE(result.Made) << name << " " << ::testing::PrintToString(prompter_.Messages());
    EXPECT_EQ(AllTerms(*OpenFile(result.NewPath)), expected) << name;
  }
}

TEST_F(SkosImportTest, NotRdfOrNoConceptCreatesNothing) {
  const std::string one = ":a a skos:Concept ; skos:prefLabel \"A\" .\n";
  for (const auto& [name, text, message] :
       std::vector<std::tuple<std::string, std::string, std::string>>{
           {"a.ttl", kPrefixes + one + "this is not ; turtle\n", "a.ttl: line 5: syntax error"},
           {"b.nt", "<http://x.org/a> <http://x.org/p> <http://x.org/b> .\nis text\n",
            "b.nt: line 2, column 0: "},
           {"c.rdf",
            "<?xml version=\"1.0\"?>\n<rdf:RDF "
            "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n<rdf:Description>\n"
            "</rdf:RDF>\n",
            "c.rdf: XML parser error: Opening and ending tag mismatch"},
           {"d.txt", "Plain text\nof two lines\n", "d.txt: line 1: syntax error"},
           {"e.nt", "<http://x.org/a> <http://x.org/p> \"x\" .\n",
            "e.nt: no skos:Concept in the file"},
           {"f.ttl", "", "f.ttl: no skos:Concept in the file"}}) {
    // The calls are cleared so that the single message counted below belongs to this file alone.
    prompter_.Calls.clear();
    EXPECT_FALSE(Import(Write(name, text)).Made) << name;
    ASSERT_EQ(prompter_.Messages().size(), 1u) << name;
    // Only the beginning of each message is compared, so an entry may stop before the parser's own
    // wording, as b.nt does after its column.
    EXPECT_NE(prompter_.Messages()[0].find("message Error||" + Path(message)), std::string::npos)
        << prompter_.Messages()[0];
    EXPECT_FALSE(
        std::filesystem::exists(Path(std::filesystem::path(name).stem().string() + ".the")))
        << name;
  }
  prompter_.Calls.clear();
  EXPECT_FALSE(Import(Path("missing.ttl")).Made);
  EXPECT_EQ(prompter_.Messages(),
            Strings{"message Error||Cannot open file " + Path("missing.ttl") + "|OK"});
  // The six are a.ttl to f.ttl from the table. The missing file adds nothing, and no partial
  // thesaurus is left over.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Path("")),
                          std::filesystem::directory_iterator()),
            6);  // the inputs, nothing beside them
}

TEST_F(SkosImportTest, SettingsAndOverrides) {
  // Settings with BT/NT and RT of their own numbers, USE without its UF: UF and NOTE come after
  // the highest, UF as USE's reciprocal.
  {
    // The block closes the settings thesaurus before the import reads it.
    auto th = Open("set");
    th->SetReciprocal(10, 11);
    th->SetReciprocal(12, 12);
    // The lower-case "bt" must be recognised as BT and keep its spelling in the new file, as the
    // table below shows.
    th->SetMnemonic(10, "bt");
    th->SetMnemonic(11, "NT");
    th->SetMnemonic(12, "RT");
    th->SetMnemonic(20, "SN");
    th->SetMnemonic(30, "USE");
  }
  options_.SettingsPath = Path("set.the");
  std::string error;
  ASSERT_TRUE(options_.SetOverrides(
      {{"skos:related", "-"}, {"skos:definition", "DEF"}, {"skos:hiddenLabel", "-"}}, error));
  const TSkosImportResult result = Import(Write("in.ttl", Fixture()));
  ASSERT_TRUE(result.Made);
  auto th = OpenFile(result.NewPath);
  // The highest number in the settings is 30, so the added linktypes are 31 for UF, 32 for NOTE
  // and 33 for DEF.
  EXPECT_EQ(LinktypeTable(*th), (Strings{"bt=10/11", "NT=11/10", "RT=12/12", "SN=20/0", "USE=30/31",
                                         "UF=31/30", "NOTE=32/0", "DEF=33/0"}));
  // The relation to DOGS is gone with skos:related, and the definition now stands under DEF and no
  // longer with the general notes.
  EXPECT_EQ(LinksOf(*th, "CATS"), (Strings{"10:TIERE", "20:Domestic cats only", "31:FELINES",
                                           "31:PUSSYCATS", "33:Small felines"}));
  EXPECT_EQ(LinksOf(*th, "FELINES"), Strings{"30:CATS"});
  // skos:hiddenLabel was mapped to "-", so "Kats" does not become a label leading to CATS.
  EXPECT_EQ(LinksOf(*th, "KATS"), Strings{"<none>"});

  for (const auto& [property, mnemonic, message] :
       std::vector<std::tuple<std::string, std::string, std::string>>{
           {"broader", "BT", "not a property: broader"},
           {"skos:prefLabel", "X", "the heading's property cannot be mapped: skos:prefLabel"},
           {"skos:note", "", "no mnemonic for skos:note"}}) {
    // Each case starts from fresh options, so no earlier override can influence which error is
    // reported.
    TSkosImportOptions options;
    EXPECT_FALSE(options.SetOverrides({{property, mnemonic}}, error));
    EXPECT_EQ(error, message);
  }
}

// A random thesaurus made through the model, exported and imported back: the same terms and
// links. Headings up to the 241-byte key limit, notes up to 255 bytes with accented letters.
TEST_F(SkosImportTest, RandomRoundTrip) {
  // The seed is fixed, so that a failure can be repeated with the same build.
  std::mt19937 random(19);
  const auto text = [&](size_t length, const std::string& alphabet) {
    std::string s;
    for (size_t i = 0; i < length; ++i) s += alphabet[random() % alphabet.size()];
    return s;
  };
  // "+" is left out because it would make a compound term, which the import skips as a heading.
  // There are no small letters, since headings come back in capitals.
  const std::string headingLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 -&'(),./";
  // The last six are cp1252 bytes. 0x80 and 0x93 matter most: they stand for U+20AC and U+201C, so
  // simply widening the byte to a code point would not bring them back.
  const std::string noteLetters = "abcxyz ABC.,;\xe9\xe8\xfc\xc7\x80\x93";
  {
    auto th = Open("random");
    UsualLinktypes(*th);
    std::vector<std::string> headings;
    for (int i = 0; i < 300; ++i) {
      // The first heading has the full 241 bytes, the second is the single letter T, and the rest
      // have 1 to 30 bytes.
      const size_t length = i == 0 ? 241 : i == 1 ? 1 : 1 + random() % 30;
      // Only the last byte can change, since Z ends the loop at once; the length stays the same,
      // so the first heading remains at the limit.
      std::string heading = "T" + text(length - 1, headingLetters);
      while (heading.back() == ' ') heading.back() = 'Z';
      headings.push_back(heading);
      th->AddTerm(heading);
    }
    const auto any = [&] { return headings[random() % headings.size()]; };
    for (int i = 0; i < 600; ++i) {
      const std::string from = any();
      const std::string to = any();
      // 4 to 6 are BT, NT and RT.
      const int16_t linktype = static_cast<int16_t>(4 + random() % 3);
      // A term is not linked to itself, because the import skips such a relation and RoundTrip
      // expects nothing to be skipped.
      if (from != to) th->SetLink(linktype, from, to);
    }
    for (int i = 0; i < 60; ++i) {
      // Labels begin with L and all headings with T, so a label can never be the heading of
      // another concept, which the import would refuse. The closing Z keeps a space from coming
      // last.
      th->SetLink(2, "L" + text(1 + random() % 20, headingLetters) + "Z", any());
    }
    for (int i = 0; i < 200; ++i) {
      // The first note has the full 255 bytes that the import accepts; the leading "n" added below
      // is part of the length.
      const size_t length = i == 0 ? 255 : 1 + random() % 80;
      th->SetLink(static_cast<int16_t>(random() % 2 == 0 ? 1 : 7), any(),
                  "n" + text(length - 1, noteLetters));
    }
  }
  const std::string source = Path("random.the");
  for (const char* syntax : {"turtle", "rdfxml"})
    EXPECT_EQ(Dump(RoundTrip(source, syntax)), Dump(source)) << syntax;
}

TEST_F(SkosImportTest, RealThesauriRoundTrip) {
  const std::filesystem::path data = SharedData();
  if (data.empty()) GTEST_SKIP() << "no shared data";
  std::string settings;
  {
    auto th = Open("usual");
    UsualLinktypes(*th);
    settings = th->FileName();
  }
  for (const char* name : {"unesco-small", "stw-small"}) {
    std::filesystem::copy_file(data / "thesauri" / (std::string(name) + ".txt"),
                               Path(std::string(name) + ".txt"));
    // The settings give the source the usual linktypes, so its mnemonics are ones that the export
    // and the import both map.
    const TConversionResult source = ConvertDelimitedFile(Path(std::string(name) + ".txt"), '!',
                                                          settings, prompter_, report_, lists_);
    ASSERT_TRUE(source.Made) << name;
    const std::map<std::string, Strings> before = Dump(source.NewPath);
    EXPECT_EQ(Dump(RoundTrip(source.NewPath, "turtle")), before) << name;
  }
}

TEST_F(SkosImportTest, PublishersSkosFiles) {
  const std::filesystem::path data = SharedData();
  if (data.empty()) GTEST_SKIP() << "no shared data";
  struct TCase {
    const char* File;
    int64_t Concepts;
    // These are samples and not the whole file, but for each term named here the list of links
    // must be complete.
    std::map<std::string, Strings> Terms;  // a few terms and their links
  };
  for (const TCase& c : std::vector<TCase>{
           {"unesco/unesco-thesaurus.ttl",
            4420,
            {{"EDUCATIONAL SYSTEMS",
              {"NT:ADULT EDUCATION", "NT:MASS EDUCATION", "NT:PRIVATE EDUCATION",
               "NT:PUBLIC EDUCATION", "NT:TRADITIONAL EDUCATION", "NT:WOMENS EDUCATION",
               "RT:ALTERNATIVE EDUCATION", "RT:COMPARATIVE EDUCATION",
               "RT:EDUCATIONAL INSTITUTIONS", "RT:EDUCATIONAL LEVELS", "RT:FORMAL EDUCATION",
               "RT:NONFORMAL EDUCATION", "RT:RURAL EDUCATION",
               "SN:Arrangement into an organic whole of the interdependent institutions and "
               "programmes providing formal and nonformal education.",
               "UF:NATIONAL EDUCATIONAL SYSTEMS"}},
             {"NATIONAL EDUCATIONAL SYSTEMS", {"USE:EDUCATIONAL SYSTEMS"}}}},
           {"stw/stw-skos.ttl",
            6244,
            {{"INFLATION",
              {"BT:PRICE LEVEL", "BT:V.05.03  INFLATION", "NT:CORE INFLATION", "NT:HYPERINFLATION",
               "NT:STAGFLATION", "RT:ANTI-INFLATION POLICY", "RT:INFLATION RATE",
               "RT:INFLATION THEORY", "RT:WAGE-PRICE SPIRAL"}},
             {"HYPERINFLATION", {"BT:INFLATION", "BT:V.05.03  INFLATION"}}}}}) {
    const std::string input = Path(std::filesystem::path(c.File).filename().string());
    // The new thesaurus is made beside its input, so the import works on a copy and the shared
    // data stays as it is.
    std::filesystem::copy_file(data / "skos" / c.File, input);
    const TSkosImportResult result = Import(input);
    ASSERT_TRUE(result.Made) << c.File;
    EXPECT_EQ(result.Concepts, c.Concepts) << c.File;
    // No two concepts of these files may fold to one heading; a number here would mean that
    // different labels had become the same key.
    EXPECT_EQ(result.Numbered, 0) << c.File;
    EXPECT_TRUE(VerifiesClean(result.NewPath));
    const std::map<std::string, Strings> dump = Dump(result.NewPath);
    // at() throws when a sampled heading was not imported, which fails the test instead of
    // comparing with an empty list.
    for (const auto& [heading, links] : c.Terms) EXPECT_EQ(dump.at(heading), links) << heading;
  }
}

}  // namespace
}  // namespace ravo::testing
