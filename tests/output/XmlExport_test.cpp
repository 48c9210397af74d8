// The XML export: the worked example, the rules' cases, the text functions, a random thesaurus
// against a model, and every output valid by xmllint against the shipped DTD.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>

#include "output/ExportFixture.h"
#include "output/XmlExport.h"
#include "platform/Utf8.h"
#include "support/RunProgram.h"

namespace ravo::testing {
namespace {

// Exports small thesauri to XML and compares the whole file, byte for byte, with expected lines.
// Export() runs the export, has the result validated and returns its text; File() puts the
// expected term lines into the header that belongs to Settings(), so the two must be changed
// together. Validation uses the DTD found here relative to this source file, and is passed over
// where xmllint is missing. The last tests build a random thesaurus beside a model of it and make
// a missing xmllint visible.
const std::filesystem::path kDtd =
    std::filesystem::path(__FILE__).parent_path() / "../../share/vocload.dtd";

class XmlExportTest : public ExportTest {
 protected:
  std::string Export(TThesaur& th, const TXmlExportSettings& settings) {
    // Opening and filling the thesaurus may have left calls; from here on the messages are those
    // of the export alone.
    prompter_.Calls.clear();
    EXPECT_TRUE(ExportXml(th, settings, Path("out.xml"), prompter_));
    ExpectValid("out.xml");
    return Text("out.xml");
  }
  static TXmlExportSettings Settings(std::vector<std::string> rules = kDefaultXmlRules) {
    TXmlExportSettings settings;
    settings.WorkNum = settings.DisplayTitle = "test";
    settings.Rules = std::move(rules);
    return settings;
  }
  // The file with these term lines between the header of Settings() and the closing lines.
  static std::string File(const Strings& terms) {
    Strings lines = {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
                     "<!DOCTYPE VocLoadFile SYSTEM \"vocload.dtd\">",
                     "<VocLoadFile>",
                     "<SrcVocab>",
                     "<SVHeader>",
                     "<workNum>test</workNum>",
                     "<UIDprefix></UIDprefix>",
                     "<displayTitle>test</displayTitle>",
                     "</SVHeader>"};
    lines.insert(lines.end(), terms.begin(), terms.end());
    lines.insert(lines.end(), {"</SrcVocab>", "</VocLoadFile>"});
    return CrLf(lines);
  }
  void ExpectValid(const std::string& name) {
    const std::string xmllint = ProgramOnPath("xmllint");
    if (xmllint.empty()) return;  // the byte comparisons still run; the check says it skipped
    // --dtdvalid names the DTD to check against, so the "vocload.dtd" in the file need not exist
    // beside it, and --nonet keeps xmllint off the network. The file name is relative to the
    // folder given last.
    const TRun run =
        RunProgram(xmllint, {"--noout", "--nonet", "--dtdvalid", kDtd.string(), name}, dir_);
    EXPECT_EQ(run.Status, 0) << run.Err;
  }
};

TEST_F(XmlExportTest, WritesTheWorkedExample) {
  auto th = Open();
  Record(*th, "CATS", {{4, "ANIMALS"}, {6, "PETS"}, {1, "Domestic breeds"}});
  Record(*th, "DOGS", {{2, "CANINES"}});
  Record(*th, "MICE", {{7, "X"}, {5, "Y"}});
  // Under the default rules a link of linktype 2 or 7 leaves its whole term out, so DOGS and MICE
  // are missing, the latter despite its other link. The lines of CATS follow the order of its
  // links, not that of the rules.
  EXPECT_EQ(Export(*th, Settings()),
            File({"<SVTerm UID=\"_CATS\">", "<label>CATS</label>", "<parent UREF=\"_ANIMALS\"/>",
                  "<relatedTerm UREF=\"_PETS\"/>", "<note>Domestic breeds</note>", "</SVTerm>"}));
  EXPECT_EQ(prompter_.Messages(), Strings{});
}

TEST_F(XmlExportTest, WritesEachCaseOfTheRules) {
  const struct {
    const char* Case;
    std::vector<std::string> Rules;
    std::function<void(TThesaur&)> Make;
    Strings Terms;
  } kCases[] = {
      {"markup in a note as _, a quote kept in the label but _ in the UID",
       kDefaultXmlRules,
       [](TThesaur& th) {
         Record(th, "SAY \"HI\"", {{1, "<b>bold</b> & more"}});
       },
       {"<SVTerm UID=\"_SAY__HI_\">", "<label>SAY \"HI\"</label>",
        "<note>_b_bold_/b_ _ more</note>", "</SVTerm>"}},
      {"a keyword entry's final 0 byte as _ in label and UID; digits and Z-headings",
       kDefaultXmlRules,
       [](TThesaur& th) {
         // The length is given because the string would otherwise end before the 0 byte. "3D" and
         // " SPACE" must not appear: only headings that begin with A to Z are exported.
         th.AddTerm(std::string("CAT\0", 4));
         th.AddTerm("3D");
         th.AddTerm("ZYGOTE");
         th.AddTerm(" SPACE");
       },
       {"<SVTerm UID=\"_CAT_\">", "<label>CAT_</label>", "</SVTerm>", "<SVTerm UID=\"_ZYGOTE\">",
        "<label>ZYGOTE</label>", "</SVTerm>"}},
      {"3:unknownkind passed over for 3:alt; 4:Parent passed over; 1: is not 10:",
       {"3:unknownkind", "3:alt", "4:Parent", "10:note", "2:exclude ", "6:typedRelation"},
       [](TThesaur& th) {
         // B takes the second rule for 3, as the first names no known kind. C gets no line because
         // kinds are case-sensitive, and D none because no rule is for 1. "exclude" with a space
         // after it does not exclude, so the link to F leaves A in the file.
         Record(th, "A", {{3, "B"}, {4, "C"}, {1, "D"}, {10, "E"}, {2, "F"}, {6, "HOUSE CATS"}});
       },
       {"<SVTerm UID=\"_A\">", "<label>A</label>", "<alt>B</alt>", "<note>E</note>",
        "<typedRelation UREF=\"_HOUSE_CATS\" CTYPE=\":6\"/>", "</SVTerm>"}},
      {"an exclude line anywhere for the linktype leaves the term out",
       {"5:child", "5:exclude"},
       [](TThesaur& th) {
         // A is left out although the child rule for 5 comes first. B stays: no rule names 4,
         // which costs it the line but not the term.
         Record(th, "A", {{5, "B"}});
         Record(th, "B", {{4, "A"}});
       },
       {"<SVTerm UID=\"_B\">", "<label>B</label>", "</SVTerm>"}},
      {"cp1252 as the UTF-8 declared",
       kDefaultXmlRules,
       [](TThesaur& th) {
         // Labels and notes become UTF-8, so C9 turns into C3 89 and 80 into E2 82 AC. In a UID
         // each such byte is one "_".
         Record(th, "CAF\xC9", {{1, "\x80 5"}, {5, "NA\xCFVE"}});
       },
       {"<SVTerm UID=\"_CAF_\">", "<label>CAF\xC3\x89</label>", "<note>\xE2\x82\xAC 5</note>",
        "<child UREF=\"_NA_VE\"/>", "</SVTerm>"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.Case);
    // The index of the case gives each one a thesaurus of its own, so no terms carry over.
    auto th = Open("case" + std::to_string(&c - kCases));
    c.Make(*th);
    EXPECT_EQ(Export(*th, Settings(c.Rules)), File(c.Terms));
  }
}

TEST_F(XmlExportTest, EscapesTheTypedHeader) {
  auto th = Open("R&D");
  TXmlExportSettings settings;
  settings.WorkNum = XmlWorkName(th->FileName());
  // Header texts arrive as UTF-8 and get real entities, unlike terms and notes, where markup
  // becomes "_". In the DTD address a quote is written as %22, since it would end the quoted
  // literal.
  settings.DisplayTitle = "<T\xC3\xA9> & \"Co\"";
  settings.DtdUrl = "dtd/\"v\".dtd";
  ExportXml(*th, settings, Path("out.xml"), prompter_);
  const std::string text = Text("out.xml");
  EXPECT_NE(text.find("<!DOCTYPE VocLoadFile SYSTEM \"dtd/%22v%22.dtd\">\r\n"), std::string::npos);
  EXPECT_NE(text.find("<workNum>R&amp;D</workNum>\r\n"), std::string::npos);
  EXPECT_NE(text.find("<displayTitle>&lt;T\xC3\xA9&gt; &amp; \"Co\"</displayTitle>\r\n"),
            std::string::npos);
  settings.DtdUrl = kDtd.string();
  ExportXml(*th, settings, Path("out.xml"), prompter_);
  ExpectValid("out.xml");

  EXPECT_EQ(XmlWorkName("/data/thes/MAIN.THE"), "MAIN");
  // Too short to hold an extension, so nothing is left.
  EXPECT_EQ(XmlWorkName("ab"), "");
  EXPECT_EQ(MakeUid("HOUSE CATS"), "_HOUSE_CATS");
  // Letters, digits, "-", ".", ":" and "_" stay and other bytes become "_", after a leading "_".
  EXPECT_EQ(MakeUid("a-b.c:9_\xC9"), "_a-b.c:9__");
  // Seven bytes with the 0 inside, hence the length. The tab, the 0 and the markup each become one
  // "_"; the quote stays.
  EXPECT_EQ(EscapeXml(std::string("<a\t\"&\0>", 7)), "_a_\"___");
}

TEST_F(XmlExportTest, CannotCreateTheFile) {
  auto th = Open();
  // A folder of that name makes creating the file fail, whoever runs the test.
  std::filesystem::create_directory(Path("out.xml"));
  prompter_.Calls.clear();
  EXPECT_FALSE(ExportXml(*th, Settings(), Path("out.xml"), prompter_));
  EXPECT_EQ(prompter_.Messages(),
            Strings{"message Error||Could not create file " + Path("out.xml") + "|OK"});
}

// A random thesaurus with the default rules against a model of the terms' lines.
TEST_F(XmlExportTest, WritesARandomThesaurusAsTheModelSays) {
  auto th = Open();
  std::mt19937 random(7);
  // The map's byte order is also the order in which the terms are expected in the file.
  std::map<std::string, std::vector<std::pair<int, std::string>>> model;
  const auto word = [&] {
    // Half of the first characters, "3" and "_", keep a term out of the export; the rest mixes in
    // spaces, markup and an accented letter.
    std::string w(1, "A3Z_"[random() % 4]);
    for (size_t n = random() % 5; n > 0; --n) w += "AB &<\xE9"[random() % 6];
    return w;
  };
  for (int i = 0; i < 300; ++i) {
    auto& links = model[word()];
    // A word may come up twice; the later links then replace the earlier ones, and each term is
    // recorded once, after the loop.
    links.clear();
    for (size_t n = random() % 4; n > 0; --n)
      links.emplace_back(static_cast<int>(1 + random() % 9), word());
  }
  for (const auto& [term, links] : model) Record(*th, term, links);

  // What the default rules make of each linktype. 9 has no entry and gives no line; 2 and 7 are
  // missing because they drop the whole term below.
  const std::map<int, std::string> kind = {{1, "note"},  {3, "syn"},         {4, "parent"},
                                           {5, "child"}, {6, "relatedTerm"}, {8, "syn"}};
  Strings terms;
  for (const auto& [term, links] : model) {
    if (term[0] < 'A' || term[0] > 'Z') continue;
    if (std::any_of(links.begin(), links.end(),
                    [](const auto& link) { return link.first == 2 || link.first == 7; }))
      continue;
    terms.push_back("<SVTerm UID=\"" + MakeUid(EscapeXml(term)) + "\">");
    terms.push_back("<label>" + Cp1252ToUtf8(EscapeXml(term)) + "</label>");
    for (const auto& [linktype, target] : links) {
      if (!kind.count(linktype)) continue;
      const std::string& name = kind.at(linktype);
      // These three point to another term by its UID; the others carry the text itself.
      if (linktype == 4 || linktype == 5 || linktype == 6)
        terms.push_back("<" + name + " UREF=\"" + MakeUid(EscapeXml(target)) + "\"/>");
      else
        terms.push_back("<" + name + ">" + Cp1252ToUtf8(EscapeXml(target)) + "</" + name + ">");
    }
    terms.push_back("</SVTerm>");
  }
  // Makes sure that the comparison is not won by a nearly empty file.
  ASSERT_GT(terms.size(), 100u);
  EXPECT_EQ(Export(*th, Settings()), File(terms));
}

// ExpectValid() returns silently without xmllint, so this test reports the gap as a skip.
TEST_F(XmlExportTest, XmllintIsThere) {
  if (ProgramOnPath("xmllint").empty())
    GTEST_SKIP() << "xmllint (libxml2-utils) is not installed: the exports were not validated";
}

}  // namespace
}  // namespace ravo::testing
