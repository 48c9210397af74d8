// The HTML export: the worked example, the templates' cases, file names, target lists, pages that
// cannot be made, a random thesaurus against a model and its pages read by a headless browser.
#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>
#include <map>
#include <random>
#include <regex>
#include <set>

#include "output/ExportFixture.h"
#include "output/HtmlExport.h"
#include "support/RunProgram.h"
#include "thesaurus/TermWalk.h"

namespace ravo::testing {
namespace {

namespace fs = std::filesystem;

// Checks the pages that ExportHtml writes by comparing them with expected text and, for random
// data, with a model of the range. A test fills a thesaurus, sets its format with Main, builds
// options with Split and runs Export, then reads the results through Files and Text. SetUp makes
// the scratch folder the current folder, so relative pathnames in the options and the files the
// tests read meet in the same place. The prompter's record is cleared at each Export, so messages
// belong to the latest run.
class HtmlExportTest : public ExportTest {
 protected:
  void SetUp() override {
    // The base SetUp runs first because dir_ has to exist before it can become the current folder.
    ExportTest::SetUp();
    cwd_ = fs::current_path();
    fs::current_path(dir_);  // the pathname is relative to the current folder
  }
  void TearDown() override {
    // The process leaves the scratch folder before the base class tears down, so the next test
    // starts from the folder this one found.
    fs::current_path(cwd_);
    ExportTest::TearDown();
  }
  THtmlResult Export(TThesaur& th, TPrintOptions options = {}) {
    prompter_.Calls.clear();
    return ExportHtml(th, options, prompter_);
  }
  // By default one level is shown and only linktype 5 is followed. Linktypes are added to the set,
  // so a case can widen the format afterwards.
  static void Main(TThesaur& th, int levels = 1, std::initializer_list<int> followed = {5}) {
    th.FormatName = "MAIN";
    th.Levels = static_cast<uint8_t>(levels);
    for (const int linktype : followed) th.Followed.Add(linktype);
  }
  // The number is how many leading characters of a heading choose its page: 1 puts ANIMALS and
  // APES together on the page of A, and 0 puts everything on one page.
  static TPrintOptions Split(int n, std::string pathname = "out.htm") {
    TPrintOptions options;
    options.Split = n;
    options.Pathname = std::move(pathname);
    return options;
  }
  // The page out.htm of a one-page export with these entry lines.
  static std::string OnePage(const Strings& entries) {
    // With a single page the prefix is empty, which leaves the space at the end of the title.
    // Nothing stands between the two rules because this page has no home link at its top.
    Strings lines = {
        "<html>", "<head>", "<title>Thesaurus MAIN </title>", "<body>", "<h1>Thesaurus MAIN </h1>",
        "<hr>",   "<hr>"};
    lines.insert(lines.end(), entries.begin(), entries.end());
    lines.insert(lines.end(), {"<hr>", "<a href=\"out.htm\">Home</a>", "</body>", "</html>"});
    return CrLf(lines);
  }

  fs::path cwd_;
};

TEST_F(HtmlExportTest, WritesTheWorkedExample) {
  auto th = OpenFixture();
  Link(*th, {{"ANIMALS", 5, "CATS"}});
  // A second term under A makes the contents line run from one entry to another, ANIMALS - APES.
  // The page of C has a single entry, which is named at both ends.
  th->AddTerm("APES");
  Main(*th);
  const THtmlResult result = Export(*th, Split(1));
  EXPECT_EQ(Files(), (Strings{"out.htm", "outA.htm", "outC.htm"}));
  // As the first page it links to Next but has no Previous. The reference to CATS names the other
  // page as well as the anchor, since that entry lies in outC.htm.
  EXPECT_EQ(Text("outA.htm"), CrLf({"<html>",
                                    "<head>",
                                    "<title>Thesaurus MAIN A</title>",
                                    "<body>",
                                    "<h1>Thesaurus MAIN A</h1>",
                                    "<hr>",
                                    "<a href=\"out.htm\">Home</a>",
                                    "<hr>",
                                    "<h2><a name=\"ANIMALS\">ANIMALS</a>",
                                    "</h2>",
                                    "<ul>",
                                    "<li>NT",
                                    "<ul>",
                                    "<li><a href=\"outC.htm#CATS\">CATS</a>",
                                    "</ul>",
                                    "</ul>",
                                    "<h2><a name=\"APES\">APES</a>",
                                    "</h2>",
                                    "<ul>",
                                    "</ul>",
                                    "<hr>",
                                    "<a href=\"out.htm\">Home</a>",
                                    "<a href=\"outC.htm\">Next</a>",
                                    "</body>",
                                    "</html>"}));
  // The last page has Previous but no Next. The list under CATS is empty because the link back to
  // ANIMALS has a linktype that is not followed.
  EXPECT_EQ(
      Text("outC.htm"),
      CrLf({"<html>", "<head>", "<title>Thesaurus MAIN C</title>", "<body>",
            "<h1>Thesaurus MAIN C</h1>", "<hr>", "<a href=\"out.htm\">Home</a>",
            "<a href=\"outA.htm\">Previous</a>", "<hr>", "<h2><a name=\"CATS\">CATS</a>", "</h2>",
            "<ul>", "</ul>", "<hr>", "<a href=\"out.htm\">Home</a>", "</body>", "</html>"}));
  EXPECT_EQ(Text("out.htm"),
            CrLf({"<html>", "<head>", "<title>Thesaurus MAIN Contents</title>", "</head>", "<body>",
                  "<h1>Thesaurus MAIN Contents</h1>", "<br><a href=\"outA.htm\">ANIMALS - APES</a>",
                  "<br><a href=\"outC.htm\">CATS - CATS</a>", "</body>", "</html>"}));
  // The pathname was given relative to the current folder, but the result names the full path.
  EXPECT_EQ(result.FileToOpen, (dir_ / "out.htm").string());
  EXPECT_TRUE(result.Written);
  EXPECT_TRUE(result.Complete);
  EXPECT_EQ(prompter_.Messages(), Strings{});
}

TEST_F(HtmlExportTest, WritesEachCaseOfTheTemplates) {
  const struct {
    const char* Case;
    std::function<void(TThesaur&, TPrintOptions&)> Make;
    Strings Entries;  // of the one page out.htm
  } kCases[] = {
      {"n = 0: one page, no home link at its top, its end's home link to itself",
       [](TThesaur& th, TPrintOptions&) {
         Link(th, {{"ANIMALS", 5, "CATS"}});
       },
       {"<h2><a name=\"ANIMALS\">ANIMALS</a>", "</h2>", "<ul>", "<li>NT", "<ul>",
        "<li><a href=\"out.htm#CATS\">CATS</a>", "</ul>", "</ul>", "<h2><a name=\"CATS\">CATS</a>",
        "</h2>", "<ul>", "</ul>"}},
      {"\"&\" and quotes become spaces in anchors and in the references that find them",
       [](TThesaur& th, TPrintOptions&) {
         // Each markup character becomes one space, so the length is kept: the space and the quote
         // before LABS give two spaces. Anchor and reference must change in the same way, or the
         // link would miss its entry.
         Link(th, {{"R&D \"LABS\"", 5, "A<B>"}});
       },
       {"<h2><a name=\"A B \">A B </a>", "</h2>", "<ul>", "</ul>",
        "<h2><a name=\"R D  LABS \">R D  LABS </a>", "</h2>", "<ul>", "<li>NT", "<ul>",
        "<li><a href=\"out.htm#A B \">A B </a>", "</ul>", "</ul>"}},
      {"an excluded term has no entry; a reference to it is its escaped text, unlinked",
       [](TThesaur& th, TPrintOptions&) {
         // R&D holds a link of the excluded linktype 9 and so loses its entry. A link to it would
         // lead nowhere, so only its text is shown.
         Link(th, {{"ANIMALS", 5, "R&D"}, {"R&D", 9, "Note"}});
         th.Excluders.Add(9);
       },
       {"<h2><a name=\"ANIMALS\">ANIMALS</a>", "</h2>", "<ul>", "<li>NT", "<ul>", "<li>R D",
        "</ul>", "</ul>"}},
      {"HEAT+LIGHT: each live part its own link, joined by +",
       [](TThesaur& th, TPrintOptions&) {
         // Record stores the joined targets as they stand, and neither is a term itself. The parts
         // are looked up one by one: HEAT and LIGHT become links, while NOISE is no term and stays
         // text.
         Record(th, "ENERGY", {{5, "HEAT+LIGHT"}, {5, "HEAT+NOISE"}});
         th.AddTerm("HEAT");
         th.AddTerm("LIGHT");
       },
       {"<h2><a name=\"ENERGY\">ENERGY</a>", "</h2>", "<ul>", "<li>NT", "<ul>",
        "<li><a href=\"out.htm#HEAT\">HEAT</a>+<a href=\"out.htm#LIGHT\">LIGHT</a>",
        "<li><a href=\"out.htm#HEAT\">HEAT</a>+NOISE", "</ul>", "</ul>",
        "<h2><a name=\"HEAT\">HEAT</a>", "</h2>", "<ul>", "</ul>",
        "<h2><a name=\"LIGHT\">LIGHT</a>", "</h2>", "<ul>", "</ul>"}},
      {"substitution: the entry shows the joined targets, the anchor stays the heading",
       [](TThesaur& th, TPrintOptions&) {
         // The two targets are joined with nothing between them, so the space in "Felis catus"
         // comes from the end of the first one. The anchor stays CAT, the name that references
         // use.
         Record(th, "CAT", {{5, "KITTEN"}, {9, "Felis "}, {9, "catus"}});
         th.AddTerm("KITTEN");
         th.HtmlSubst = 9;
       },
       {"<h2><a name=\"CAT\">Felis catus</a>", "</h2>", "<ul>", "<li>NT", "<ul>",
        "<li><a href=\"out.htm#KITTEN\">KITTEN</a>", "</ul>", "</ul>",
        "<h2><a name=\"KITTEN\">KITTEN</a>", "</h2>", "<ul>", "</ul>"}},
      {"a reference equal to From is linked; after To, or no live term, it is raw text",
       [](TThesaur& th, TPrintOptions& options) {
         // Four targets, one for each outcome: BIRDS equals From and is linked, CATS & DOGS is no
         // term, GNUS& lies in the range because To works as a prefix, and Z&Z is a term beyond
         // it. The unlinked ones keep their "&", unlike the excluded term in the case above.
         Record(th, "CATS", {{5, "BIRDS"}, {5, "CATS & DOGS"}, {5, "GNUS&"}, {5, "Z&Z"}});
         th.AddTerm("GNUS&");
         th.AddTerm("Z&Z");
         options.From = "BIRDS";
         options.To = "G";
         th.AddTerm("BIRDS");
       },
       {"<h2><a name=\"BIRDS\">BIRDS</a>", "</h2>", "<ul>", "</ul>",
        "<h2><a name=\"CATS\">CATS</a>", "</h2>", "<ul>", "<li>NT", "<ul>",
        "<li><a href=\"out.htm#BIRDS\">BIRDS</a>", "<li>CATS & DOGS",
        "<li><a href=\"out.htm#GNUS \">GNUS </a>", "<li>Z&Z", "</ul>", "</ul>",
        "<h2><a name=\"GNUS \">GNUS </a>", "</h2>", "<ul>", "</ul>"}},
      {"links in record order, a group for each change of linktype, levels nesting",
       [](TThesaur& th, TPrintOptions&) {
         // Linktype 5 comes twice with 6 between, and the second run opens a new NT group instead
         // of joining the first. E is never added as a term, so it stays plain text without a
         // nested list, while D gets an empty one.
         Record(th, "B", {{5, "C"}, {6, "D"}, {5, "E"}});
         Record(th, "C", {{6, "D"}});
         th.AddTerm("D");
         th.Levels = 2;
         th.Followed.Add(6);
       },
       {"<h2><a name=\"B\">B</a>",
        "</h2>",
        "<ul>",
        "<li>NT",
        "<ul>",
        "<li><a href=\"out.htm#C\">C</a>",
        "<ul>",
        "<li>RT",
        "<ul>",
        "<li><a href=\"out.htm#D\">D</a>",
        "</ul>",
        "</ul>",
        "</ul>",
        "<li>RT",
        "<ul>",
        "<li><a href=\"out.htm#D\">D</a>",
        "<ul>",
        "</ul>",
        "</ul>",
        "<li>NT",
        "<ul>",
        "<li>E",
        "</ul>",
        "</ul>",
        "<h2><a name=\"C\">C</a>",
        "</h2>",
        "<ul>",
        "<li>RT",
        "<ul>",
        "<li><a href=\"out.htm#D\">D</a>",
        "<ul>",
        "</ul>",
        "</ul>",
        "</ul>",
        "<h2><a name=\"D\">D</a>",
        "</h2>",
        "<ul>",
        "</ul>"}},
      {"levels 0: headings only",
       [](TThesaur& th, TPrintOptions&) {
         Link(th, {{"ANIMALS", 5, "CATS"}});
         // Without levels even the empty list that otherwise follows a heading is left out.
         th.Levels = 0;
       },
       {"<h2><a name=\"ANIMALS\">ANIMALS</a>", "</h2>", "<h2><a name=\"CATS\">CATS</a>", "</h2>"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.Case);
    // Only the contents are removed, not the folder itself, because it is the current folder of
    // the process.
    for (const auto& entry : fs::directory_iterator(dir_)) fs::remove_all(entry.path());
    auto th = OpenFixture();
    // The format and options are set before the case runs, so a case can change the levels, the
    // linktypes or the range.
    Main(*th);
    TPrintOptions options = Split(0);
    c.Make(*th, options);
    Export(*th, options);
    EXPECT_EQ(Files(), Strings{"out.htm"});
    EXPECT_EQ(Text("out.htm"), OnePage(c.Entries));
  }
}

TEST_F(HtmlExportTest, CutsTheBaseAndNamesPagesByPrefix) {
  auto th = OpenFixture();
  // The last literal is split in two because C is a hex digit and would otherwise be read as part
  // of the escape.
  for (const char* term : {"ANIMALS", "A", "3D FILMS",
                           "\xC9"
                           "COLE"})
    th->AddTerm(term);
  Main(*th);
  // The base is cut to six characters so that the two of the prefix bring the name to eight:
  // thesaurus with AN gives thesauAN.htm.
  TPrintOptions options = Split(2, "thesaurus.htm");
  options.From = "";
  options.To = "";
  Export(*th, options);
  // In a page name the digit of 3D FILMS turns into a hyphen and the accented letter into an
  // underscore. The list is in byte order, which puts the hyphen before the dot and the underscore
  // after the letters.
  EXPECT_EQ(Files(), (Strings{"thesau-D.htm", "thesau.htm", "thesauA-.htm", "thesauAN.htm",
                              "thesau_C.htm"}));
  EXPECT_NE(Text("thesau.htm").find("<br><a href=\"thesau-D.htm\">3D FILMS - 3D FILMS</a>"),
            std::string::npos)
      << "the contents line is the prefix, then the first and last entries";
  EXPECT_EQ(PagePrefix("ANIMALS", 2), "AN");
  // A heading shorter than the prefix is filled up with hyphens, so its page name is as long as
  // the others.
  EXPECT_EQ(PagePrefix("A", 2), "A-");
  EXPECT_EQ(PagePrefix("\xC9"
                       "COLE",
                       2),
            "_C");
  EXPECT_EQ(PagePrefix("ANIMALS", 0), "");
  EXPECT_EQ(PagePrefix("", 3), "---");
}

TEST_F(HtmlExportTest, LinksToTheEntriesOfAnotherExportThroughItsTargetList) {
  auto th = OpenFixture();
  Link(*th, {{"ANIMALS", 5, "CATS"}});
  Main(*th);
  TPrintOptions first = Split(1, "first/a.htm");
  fs::create_directory(dir_ / "first");
  // TargetList2 is the list an export writes and TargetList, used by the second export below, is
  // the one it reads. The lines written name the page without its folder: aA.htm, not
  // first/aA.htm.
  first.TargetList2 = "targets.txt";
  Export(*th, first);
  EXPECT_EQ(Text("targets.txt"),
            CrLf({"\"aA.htm#ANIMALS\",\"ANIMALS\"", "\"aC.htm#CATS\",\"CATS\""}));

  // A hand-written line without the separator is a name of its own, linking to itself.
  std::ofstream(dir_ / "targets.txt", std::ios::app) << "CATS\r\n\"x.htm#CATS\",\"CATS\\old\"\n";
  TPrintOptions second = Split(0);
  second.TargetList = "targets.txt";
  Export(*th, second);
  // Under a heading each outside link has a line of its own. After a reference the first one
  // follows on the same line, the others take their own lines, and an empty line closes them.
  // ANIMALS gets one such link and CATS three.
  EXPECT_EQ(Text("out.htm"),
            OnePage({"<h2><a name=\"ANIMALS\">ANIMALS</a>", "<a href=\"aA.htm#ANIMALS\">==&gt;</a>",
                     "</h2>", "<ul>", "<li>NT", "<ul>",
                     "<li><a href=\"out.htm#CATS\">CATS</a>"
                     "<a href=\"CATS\">==&gt;</a>",
                     "<a href=\"aC.htm#CATS\">==&gt;</a>", "<a href=\"x.htm#CATS\">==&gt;</a>", "",
                     "</ul>", "</ul>", "<h2><a name=\"CATS\">CATS</a>",
                     "<a href=\"CATS\">==&gt;</a>", "<a href=\"aC.htm#CATS\">==&gt;</a>",
                     "<a href=\"x.htm#CATS\">==&gt;</a>", "</h2>", "<ul>", "</ul>"}));
}

TEST_F(HtmlExportTest, ReportsWhatCannotBeWrittenAndKeepsTheRest) {
  auto th = OpenFixture();
  Link(*th, {{"ANIMALS", 5, "CATS"}, {"BIRDS", 5, "CATS"}});
  Main(*th);
  // A folder cannot be opened as a file, so the page of B fails while those of A and C can still
  // be made.
  fs::create_directory(dir_ / "outB.htm");  // a folder where the page of B goes
  TPrintOptions options = Split(1);
  options.TargetList = "missing.txt";
  options.TargetList2 = "no/such/folder.txt";
  const THtmlResult result = Export(*th, options);
  // A target list that cannot be read or created gives a warning and the export goes on. The
  // failed page is an error and makes the result incomplete.
  EXPECT_EQ(prompter_.Messages(),
            (Strings{"message Warning||Could not load target list missing.txt|OK",
                     "message Warning||Could not create target list no/such/folder.txt|OK",
                     "message Error||Could not create file " + Path("outB.htm") + "|OK"}))
      << "once for the page, not once per term";
  EXPECT_FALSE(result.Complete);
  EXPECT_TRUE(result.Written);
  // The chain of pages closes over the gap: A leads to C and C back to A, and the contents page
  // does not name BIRDS, so no link points at the page that was not made.
  EXPECT_NE(Text("outA.htm").find("<a href=\"outC.htm\">Next</a>"), std::string::npos);
  EXPECT_NE(Text("outC.htm").find("<a href=\"outA.htm\">Previous</a>"), std::string::npos);
  EXPECT_EQ(Text("out.htm").find("BIRDS"), std::string::npos);

  // No page at all: nothing to open, and an older first page is not taken for this run's.
  prompter_.Calls.clear();
  // Stands for the output of an earlier run. It must not make the last export below, whose
  // pathname is taken by a folder, report that something was written.
  std::ofstream(dir_ / "old.htm") << "old";
  TPrintOptions missing = Split(0, "no/folder/x.htm");
  EXPECT_FALSE(Export(*th, missing).Written);
  EXPECT_EQ(prompter_.Messages(),
            Strings{"message Error||Could not create file " + Path("no/folder/x.htm") + "|OK"});
  EXPECT_FALSE(Export(*th, Split(0, "")).Written);
  fs::create_directory(dir_ / "old");
  EXPECT_FALSE(Export(*th, Split(0, "old")).Written);
}

// A random thesaurus: each page holds the anchors of its terms' entries, and every link reaches
// a page and an anchor; then the same read back from the pages a headless browser parsed.
TEST_F(HtmlExportTest, EveryLinkReachesAPageAndAnchorOfARandomThesaurus) {
  auto th = OpenFixture();
  // A fixed seed gives the same thesaurus on each run.
  std::mt19937 random(15);
  // Holds the characters that escaping replaces, along with a space, a digit and an underscore, so
  // that anchors and page names have to cope with them.
  const std::string letters = "ABCZ &\"<>3_";
  const auto word = [&] {
    // The first character comes from a separate set, so a word is never empty and never starts
    // with a space or a markup character. Up to five more follow.
    std::string w(1, "ABCZ3"[random() % 5]);
    for (size_t n = random() % 6; n > 0; --n) w += letters[random() % letters.size()];
    return w;
  };
  std::set<std::string> terms;
  for (int i = 0; i < 150; ++i) {
    const std::string from = word(), to = word();
    if (from == to || from.back() == ' ' || to.back() == ' ') continue;
    th->AddTerm(from);
    th->SetLink(static_cast<int16_t>(4 + random() % 3), from, to);
    // A pair whose link was refused is passed over, so the model takes names only from links that
    // were made.
    if (th->LinkResult != 0) continue;
    terms.insert(from);
    terms.insert(to);
  }
  Main(*th, 2, {4, 5, 6});
  TPrintOptions options = Split(2, "t.htm");
  // The narrow range leaves terms out on both sides. References to those must not become links,
  // which the check of each target below would show.
  options.From = "B";
  options.To = "C";
  Export(*th, options);

  // The model: the page of each term of the range, by its escaped name.
  std::map<std::string, std::set<std::string>> model;
  // The name is escaped before its prefix is taken, as the page name depends on the escaped form.
  // Two terms can share one escaped name, for example B& and B<, and then count once, which is why
  // both model and findings are sets.
  for (const std::string& term : terms)
    if (InTermRange(term, "B", "C"))
      model["t" + PagePrefix(EscapeHtml(term), 2) + ".htm"].insert(EscapeHtml(term));
  // The link pattern requires a "#", so the Home, Previous and Next links, which have none, are
  // left out.
  const std::regex anchor("<a name=\"([^\"]*)\">"), link("<a href=\"([^\"#]*)#([^\"]*)\">");
  // The anchor pattern has one group and gives the name. The link pattern has two, and they are
  // joined again as page#name, so one function serves both.
  const auto collect = [](const std::string& text, const std::regex& re, int group) {
    std::set<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator();
         ++it)
      found.insert((*it)[group].str() +
                   ((*it).size() > 2 && group == 1 ? "#" + (*it)[2].str() : ""));
    return found;
  };
  std::map<std::string, std::set<std::string>> anchors;
  std::set<std::string> links;
  for (const auto& [page, names] : model) {
    anchors[page] = collect(Text(page), anchor, 1);
    for (const std::string& target : collect(Text(page), link, 1)) links.insert(target);
  }
  EXPECT_EQ(anchors, model);
  // Without a link the loop below would pass without checking anything.
  ASSERT_FALSE(links.empty());
  for (const std::string& target : links) {
    const size_t hash = target.find('#');
    // Looking up an unknown page in the model adds an empty set, so the count is 0 and the check
    // fails for that target instead of throwing.
    EXPECT_TRUE(model[target.substr(0, hash)].count(target.substr(hash + 1))) << target;
  }

  const std::string browser = ProgramOnPath("chromium-headless-shell");
  // The comparison with the model has already run by now, so a missing browser skips only the
  // second reading.
  if (browser.empty()) GTEST_SKIP() << "chromium-headless-shell is not installed";
  std::map<std::string, std::set<std::string>> parsedAnchors;
  std::set<std::string> parsedLinks;
  for (const auto& [page, names] : model) {
    // The browser parses each page and prints the resulting document, so markup that it reads
    // differently from the patterns above would show as a difference in anchors or links.
    const TRun run = RunProgram(browser,
                                {"--headless", "--no-sandbox", "--disable-gpu", "--dump-dom",
                                 "file://" + (dir_ / page).string()},
                                dir_);
    // Stops the test at the first failed run, because the output of such a run would only add
    // misleading differences.
    ASSERT_EQ(run.Status, 0) << run.Err;
    // The browser writes the attributes back with the markup characters as entities.
    std::string dom = std::regex_replace(run.Out, std::regex("&amp;"), "&");
    parsedAnchors[page] = collect(dom, anchor, 1);
    for (const std::string& target : collect(dom, link, 1)) parsedLinks.insert(target);
  }
  EXPECT_EQ(parsedAnchors, model);
  EXPECT_EQ(parsedLinks, links);
}

}  // namespace
}  // namespace ravo::testing
