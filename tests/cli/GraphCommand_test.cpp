// Tests of `ravo graph`, run as the real program on a scratch thesaurus: the worked layouts, the
// window commands, the SVG picture and the refusals of bad input.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "support/RunProgram.h"
#include "support/TestFiles.h"

namespace ravo::testing {
namespace {

using Lines = std::vector<std::string>;

// The boxes of a graph as `ravo graph` prints them: "N X Y" per node, with X and Y in pitches.
struct TBox {
  int Node;
  int Col;
  int Row;
};

class GraphCommand : public ScratchDir {
 protected:
  void SetUp() override {
    ScratchDir::SetUp();
    file_ = Path("graphs.the");
    // NT (arrow style 5, the from-node the parent) and its reciprocal BT pass 80 of a weight, so
    // that an explosion from a heading ranks it first, its neighbours next in term order and
    // theirs after them, and the links it passes are exactly the NT links walked down.
    const std::string script =
        "linktype 1 --mnemonic BT --reciprocal 2 --weight 80\n"
        "linktype 2 --mnemonic NT --weight 80 --arrow-style 5\n"
        "linktype 9 --mnemonic SN --weight 80 --arrow-style 5\n"
        "link NT T1 T2\nlink NT T1 T3\nlink NT T2 T4\n"
        "link NT S1 S2\nlink NT S1 S3\nlink NT S1 S4\nlink NT S1 S5\n"
        "link NT C1 C2\nlink NT C2 C3\n"
        "link NT P1 P2\n"
        "link SN NOTED \"The Retrieval of Information\"\n"
        "link SN MARKUP \"Caf\xC3\xA9 & <b>\"\n";
    const TRun run = RunProgram(RAVO_BIN, {"run", file_, "-"}, dir_, script);
    ASSERT_EQ(run.Status, 0) << run.Err;
  }

  TRun Ravo(const Lines& args) { return RunProgram(RAVO_BIN, args, dir_); }

  // The lines of standard output that begin with `kind` and a tab, split at tabs.
  static std::vector<Lines> Rows(const std::string& out, const std::string& kind) {
    std::vector<Lines> rows;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
      Lines fields;
      std::istringstream parts(line);
      for (std::string field; std::getline(parts, field, '\t');) fields.push_back(field);
      if (!fields.empty() && fields[0] == kind) rows.push_back(fields);
    }
    return rows;
  }

  // The names in the scratch folder but the captured output of the runs.
  Lines Files() const {
    Lines names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
      const std::string name = entry.path().filename().string();
      if (!name.starts_with(".run-")) names.push_back(name);
    }
    return names;
  }

  std::string file_;
};

TEST_F(GraphCommand, TheWorkedLayoutsComeOutInPitchesUnderTwoCharacterSizes) {
  const struct {
    const char* term;
    const char* style;
    std::vector<const char*> more;  // further options
    std::vector<TBox> boxes;
  } cases[] = {
      // A tree 1->2, 1->3, 2->4: depth first with the first child on its parent's row, or in
      // index order with node 4 on node 3's row.
      {"T1", "untangled", {}, {{1, 0, 0}, {2, 1, 0}, {3, 1, 1}, {4, 2, 0}}},
      {"T1", "hierarchical", {}, {{1, 0, 0}, {2, 1, 0}, {3, 1, 1}, {4, 2, 1}}},
      // A chain shares one row.
      {"C1", "hierarchical", {}, {{1, 0, 0}, {2, 1, 0}, {3, 2, 0}}},
      // A star around node 1: left, up, right, down; on a ring of 4 positions at one pitch.
      {"S1", "spreading", {}, {{1, 1, 1}, {2, 0, 1}, {3, 1, 0}, {4, 2, 1}, {5, 1, 2}}},
      {"S1", "ring", {}, {{1, 1, 1}, {2, 2, 1}, {3, 1, 2}, {4, 0, 1}, {5, 1, 0}}},
      // Two nodes: the to-node directly above, or right of the from-node with the preference.
      {"P1", "watanabe", {}, {{1, 0, 1}, {2, 0, 0}}},
      {"P1", "unchecked", {}, {{1, 0, 1}, {2, 0, 0}}},
      {"P1", "watanabe", {"--direction", "5:10,0"}, {{1, 0, 0}, {2, 1, 0}}},
  };
  for (const auto& [cw, lh] : {std::pair{7, 13}, std::pair{9, 16}}) {
    // The pitches of boxes 12 characters by 2 lines.
    const int column = 12 * cw * 6 / 5 + 2 * cw;
    const int row = 2 * lh * 4 / 3 + 2 * lh;
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.term) + " " + c.style + " " + std::to_string(cw));
      Lines args{"graph",
                 file_,
                 c.term,
                 "--style",
                 c.style,
                 "--char-size",
                 std::to_string(cw) + "," + std::to_string(lh)};
      args.insert(args.end(), c.more.begin(), c.more.end());
      const TRun run = Ravo(args);
      ASSERT_EQ(run.Status, 0) << run.Err;
      const std::vector<Lines> nodes = Rows(run.Out, "node");
      ASSERT_EQ(nodes.size(), c.boxes.size());
      for (const TBox& box : c.boxes) {
        const Lines& node = nodes[static_cast<size_t>(box.Node - 1)];
        EXPECT_EQ(node[3], std::to_string(box.Col * column)) << "node " << box.Node;
        EXPECT_EQ(node[4], std::to_string(box.Row * row)) << "node " << box.Node;
        EXPECT_EQ(node[5], std::to_string(12 * cw));
      }
    }
  }
}

TEST_F(GraphCommand, PrintsNodesEdgesTheCurrentNodeAndTheStatusLast) {
  const TRun run = Ravo({"graph", file_, "T1", "--style", "untangled"});
  ASSERT_EQ(run.Status, 0) << run.Err;
  // The untangled tree: node 1 spans two rows, the others one, each less a line.
  EXPECT_EQ(Rows(run.Out, "node"),
            (std::vector<Lines>{{"node", "1", "T1", "0", "0", "84", "107", "0", "T1"},
                                {"node", "2", "T2", "114", "0", "84", "47", "0", "T2"},
                                {"node", "3", "T3", "114", "60", "84", "47", "0", "T3"},
                                {"node", "4", "T4", "228", "0", "84", "47", "1", "T4"}}));
  EXPECT_EQ(Rows(run.Out, "edge"),
            (std::vector<Lines>{
                {"edge", "1", "2", "5"}, {"edge", "1", "3", "5"}, {"edge", "2", "4", "5"}}));
  // The heading's node (id 0) is current when the window is shown.
  EXPECT_EQ(Rows(run.Out, "current"), (std::vector<Lines>{{"current", "1"}}));
  const std::string last = run.Out.substr(run.Out.rfind('\n', run.Out.size() - 2) + 1);
  EXPECT_EQ(last.substr(0, 7), "status\t");
}

TEST_F(GraphCommand, LabelsAreCompactedAndTheWindowCommandsRunInOrder) {
  TRun run = Ravo({"graph", file_, "NOTED", "--omit", "--initials", "--speedwriting"});
  ASSERT_EQ(run.Status, 0) << run.Err;
  ASSERT_EQ(Rows(run.Out, "node").size(), 2u);
  EXPECT_EQ(Rows(run.Out, "node")[1][2], "The Retrieval of Information");
  EXPECT_EQ(Rows(run.Out, "node")[1][8], "R of I");

  // Untangled tree, boxes 84 × 26 at pitches 114 × 60; node 1 current. next makes node 2
  // current; its local stretch doubles it and moves node 4, right of it, by 84; a click on node
  // 4 makes it current; a move drags it; a resize to the left of its corner changes nothing.
  run = Ravo({"graph", file_, "T1", "--style", "untangled", "--do",
              "next,local-hstretch,click:350:10,move:-5:7,resize:-500:0"});
  ASSERT_EQ(run.Status, 0) << run.Err;
  const std::vector<Lines> nodes = Rows(run.Out, "node");
  ASSERT_EQ(nodes.size(), 4u);
  EXPECT_EQ((Lines{nodes[1][3], nodes[1][5]}), (Lines{"114", "168"}));
  EXPECT_EQ((Lines{nodes[3][3], nodes[3][4], nodes[3][5]}), (Lines{"307", "7", "84"}));
  EXPECT_EQ(Rows(run.Out, "current")[0][1], "4");

  // Show full texts widens every box to 16 characters; a global shrink below one character
  // changes nothing.
  run = Ravo({"graph", file_, "P1", "--box-width", "1", "--do", "global-hshrink,full-texts"});
  ASSERT_EQ(run.Status, 0) << run.Err;
  for (const Lines& node : Rows(run.Out, "node")) EXPECT_EQ(node[5], "112");
}

TEST_F(GraphCommand, TheSvgPictureIsWellFormedAndRenders) {
  const std::string svg = Path("markup.svg");
  const TRun run = Ravo({"graph", file_, "MARKUP", "--svg", svg});
  ASSERT_EQ(run.Status, 0) << run.Err;
  std::ifstream in(svg, std::ios::binary);
  const std::string picture((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The note's label in UTF-8 with the markup characters escaped; one <rect> per box after the
  // page's own.
  EXPECT_NE(picture.find(">Caf\xC3\xA9 &amp; &lt;b&gt;</text>"), std::string::npos) << picture;
  size_t rects = 0;
  for (size_t at = picture.find("<rect"); at != std::string::npos;
       at = picture.find("<rect", at + 1))
    ++rects;
  EXPECT_EQ(rects, 3u);
  const std::string quiet = " >/dev/null 2>&1";
  if (std::system(("command -v xmllint" + quiet).c_str()) == 0) {
    EXPECT_EQ(std::system(("xmllint --noout " + ShellQuoted(svg) + quiet).c_str()), 0);
  }
  if (std::system(("command -v rsvg-convert" + quiet).c_str()) != 0)
    GTEST_SKIP() << "rsvg-convert is not installed (Debian librsvg2-bin)";
  const std::string png = Path("markup.png");
  EXPECT_EQ(std::system(("rsvg-convert -o " + ShellQuoted(png) + " " + ShellQuoted(svg)).c_str()),
            0);
  EXPECT_GT(std::filesystem::file_size(png), 0u);
}

TEST_F(GraphCommand, BadInputIsRefusedWithItsMessageAndWritesNothing) {
  const std::string svg = Path("out.svg");
  const struct {
    Lines args;
    int status;
    const char* message;
  } cases[] = {
      {{"graph", Path("missing.the"), "T1", "--svg", svg}, 1, "missing.the: no such file"},
      {{"graph", file_, "", "--svg", svg}, 1, "No heading term to start from"},
      {{"graph", file_, "T1", "--explosion", "--threshold", "101", "--svg", svg},
       1,
       "Cannot display graphic - no nodes"},
      {{"graph", file_, "T1", "--svg", Path("none/out.svg")}, 1, "none/out.svg"},
      {{"graph", file_, "T1", "--threshold", "x1", "--svg", svg}, 1, "'x1' is not a valid integer"},
      {{"graph", file_, "T1", "T2", "--svg", svg}, 2, "takes one TERM"},
      {{"graph", file_, "T1", "--colour", "red", "--svg", svg}, 2, "--colour"},
      {{"graph", file_, "T1", "--style", "round", "--svg", svg}, 2, "--style"},
      {{"graph", file_, "T1", "--extent", "most", "--svg", svg}, 2, "--extent"},
      {{"graph", file_, "T1", "--nodes", "0", "--svg", svg}, 2, "--nodes"},
      {{"graph", file_, "T1", "--nodes", "101", "--svg", svg}, 2, "--nodes"},
      {{"graph", file_, "T1", "--box-width", "256", "--svg", svg}, 2, "--box-width"},
      {{"graph", file_, "T1", "--box-height", "0", "--svg", svg}, 2, "--box-height"},
      {{"graph", file_, "T1", "--direction", "8:0,0", "--svg", svg}, 2, "--direction"},
      {{"graph", file_, "T1", "--direction", "2:16,0", "--svg", svg}, 2, "--direction"},
      {{"graph", file_, "T1", "--direction", "2:0,-17", "--svg", svg}, 2, "--direction"},
      {{"graph", file_, "T1", "--direction", "2:0", "--svg", svg}, 2, "--direction"},
      {{"graph", file_, "T1", "--char-size", "0,13", "--svg", svg}, 2, "--char-size"},
      {{"graph", file_, "T1", "--char-size", "7", "--svg", svg}, 2, "--char-size"},
      {{"graph", file_, "T1", "--do", "next,jump", "--svg", svg}, 2, "\"jump\""},
      {{"graph", file_, "T1", "--do", "click:1", "--svg", svg}, 2, "\"click:1\""},
      {{"graph", file_, "T1", "--do", "move:a:2", "--svg", svg}, 2, "\"move:a:2\""},
  };
  const auto before = std::filesystem::last_write_time(file_);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[2] + " " + (c.args.size() > 3 ? c.args[3] : ""));
    const TRun run = Ravo(c.args);
    EXPECT_EQ(run.Status, c.status);
    EXPECT_NE(run.Err.find(c.message), std::string::npos) << run.Err;
    EXPECT_EQ(run.Out.find("node\t"), std::string::npos);
    EXPECT_EQ(Files(), (Lines{"graphs.the"}));
  }
  EXPECT_EQ(std::filesystem::last_write_time(file_), before);
}

TEST_F(GraphCommand, ADamagedFileGivesItsReadErrorsTheGraphOfWhatWasReadAndStatusOne) {
  // The file cut short at ever more bytes: once a link list of the tree is cut, reading it fails;
  // the graph of what was read is still printed, and the file is never written.
  const Bytes whole = ReadFileBytes(file_);
  const std::string damaged = Path("damaged.the");
  bool seen = false;
  for (size_t size = whole.size() / 2; size > 256 && !seen; size -= 8) {
    const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
    WriteFileBytes(damaged, cut);
    const TRun run = Ravo({"graph", damaged, "T1"});
    EXPECT_EQ(ReadFileBytes(damaged), cut);
    if (run.Status == 0) continue;
    seen = true;
    EXPECT_EQ(run.Status, 1);
    EXPECT_NE(run.Err.find("File read error"), std::string::npos) << run.Err;
    EXPECT_FALSE(Rows(run.Out, "node").empty()) << run.Out;
  }
  EXPECT_TRUE(seen);
}

// The real thesauri, converted from their delimited text, with weights that spread and arrow
// styles: the picture of every 20th term's graph is well formed and holds one box for each node
// printed.
TEST_F(GraphCommand, RealThesauriGiveWellFormedPicturesOfEveryNode) {
  const std::filesystem::path data = SharedData();
  if (data.empty()) GTEST_SKIP() << "no shared data";
  const bool xmllint = std::system("command -v xmllint >/dev/null 2>&1") == 0;
  for (const char* name : {"unesco-small", "stw-small"}) {
    SCOPED_TRACE(name);
    std::filesystem::copy_file(data / "thesauri" / (std::string(name) + ".txt"),
                               Path(std::string(name) + ".txt"));
    ASSERT_EQ(
        Ravo({"convert", "delimited", Path(std::string(name) + ".txt"), "--delimiter", "!"}).Status,
        0);
    const std::string file = Path(std::string(name) + ".the");
    for (const auto& [mnemonic, style] :
         {std::pair{"BT", "4"}, std::pair{"NT", "5"}, std::pair{"RT", "6"}, std::pair{"USE", "3"},
          std::pair{"UF", "2"}})
      Ravo({"linktype", file, mnemonic, "--weight", "50", "--arrow-style", style});
    const TRun terms = Ravo({"terms", file, "--all"});
    ASSERT_EQ(terms.Status, 0) << terms.Err;
    std::istringstream lines(terms.Out);
    int index = 0;
    for (std::string term; std::getline(lines, term); ++index) {
      if (index % 20 != 0) continue;
      const std::string svg = Path("term.svg");
      const TRun run = Ravo({"graph", file, term, "--extent", "full", "--svg", svg});
      ASSERT_EQ(run.Status, 0) << term << ": " << run.Err;
      std::ifstream in(svg, std::ios::binary);
      const std::string picture((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
      const std::vector<Lines> nodes = Rows(run.Out, "node");
      size_t rects = 0;
      for (size_t at = picture.find("<rect"); at != std::string::npos;
           at = picture.find("<rect", at + 1))
        ++rects;
      EXPECT_EQ(rects, nodes.size() + 1) << term;
      if (xmllint) {
        EXPECT_EQ(std::system(("xmllint --noout " + ShellQuoted(svg)).c_str()), 0) << term;
      }
    }
  }
}

}  // namespace
}  // namespace ravo::testing
