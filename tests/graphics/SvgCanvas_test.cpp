// Tests of the SVG canvas and of word wrapping on a canvas: the elements written, escaping,
// patterns, clipping, and the picture of a graph.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/GraphView.h"
#include "graphics/RecordingCanvas.h"
#include "graphics/SvgCanvas.h"
#include "platform/CodePage1252.h"
#include "platform/Utf8.h"

namespace ravo {
namespace {

// The document's body: what lies between the page's opening group and its end.
std::string Body(TSvgCanvas& canvas) {
  const std::string svg = canvas.Finish();
  // The opening group's tag carries the font-size and ends its line, so the body starts after the
  // next newline. If "font-size" were absent, npos + 1 would wrap to 0 and the result would begin
  // at the XML header.
  const size_t start = svg.find("font-size");
  const size_t open = svg.find('\n', start) + 1;
  return svg.substr(open, svg.rfind("</g>") - open);
}

// Every pen draws the same three shapes, so the cases differ only in the stroke attributes. A
// Clear pen still writes its elements, with stroke "none", and the filled shapes keep their fill.
TEST(SvgCanvas, WritesOneElementPerCallWithIntegerCoordinatesAndThePensPattern) {
  const struct {
    TPenStyle pen;
    const char* stroke;
  } pens[] = {
      {TPenStyle::Solid, " stroke=\"#0000ff\""},
      {TPenStyle::Dash, " stroke=\"#0000ff\" stroke-dasharray=\"18,6\""},
      {TPenStyle::Dot, " stroke=\"#0000ff\" stroke-dasharray=\"3,3\""},
      {TPenStyle::DashDot, " stroke=\"#0000ff\" stroke-dasharray=\"9,6,3,6\""},
      {TPenStyle::DashDotDot, " stroke=\"#0000ff\" stroke-dasharray=\"9,3,3,3,3,3\""},
      {TPenStyle::Clear, " stroke=\"none\""},
  };
  for (const auto& p : pens) {
    TSvgCanvas canvas(300, 200, 7, 13);
    canvas.PenColor = kBlue;
    canvas.PenStyle = p.pen;
    // The corners come in reverse order: (84, 26) and (3, 0) must give x 3, y 0, width 84 - 3 = 81
    // and height 26. The line below keeps its direction and its negative coordinate.
    canvas.Rectangle(84, 26, 3, 0);
    canvas.Line(1, 2, -3, 4);
    // The arguments are the circle's bounding box: 30 to 34 both ways gives centre 32 and radius
    // 2.
    canvas.Circle(30, 30, 34, 34);
    const std::string s = p.stroke;
    EXPECT_EQ(Body(canvas), "<rect x=\"3\" y=\"0\" width=\"81\" height=\"26\" fill=\"#ffffff\"" +
                                s + "/>\n" + "<line x1=\"1\" y1=\"2\" x2=\"-3\" y2=\"4\"" + s +
                                "/>\n" + "<circle cx=\"32\" cy=\"32\" r=\"2\" fill=\"#ffffff\"" +
                                s + "/>\n");
  }
}

TEST(SvgCanvas, TheDocumentIsThePageSizeOnWhite) {
  TSvgCanvas canvas(390, 270, 7, 13);
  const std::string svg = canvas.Finish();
  // The white page rectangle stands before the first group, which is why Body leaves it out.
  EXPECT_EQ(svg.substr(0, svg.find("<g")),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"390\" "
            "height=\"270\">\n<rect x=\"0\" y=\"0\" width=\"390\" height=\"270\" "
            "fill=\"#ffffff\"/>\n");
  EXPECT_TRUE(svg.ends_with("</g>\n</svg>\n"));
}

// Input is cp1252, so a single byte can become several in the output: 0xE9 gives two, 0x96 and
// 0x80 three each. The control-byte case passes its length of 6 because a plain literal would end
// at the NUL; the tab counts as a control byte too. Empty text still writes an element.
TEST(SvgCanvas, TextIsUtf8WithMarkupEscapedAndControlBytesAsQuestionMarks) {
  const struct {
    std::string_view text;
    const char* written;
  } cases[] = {
      {"A & B", "A &amp; B"},
      {"<b>\"q\"", "&lt;b&gt;&quot;q&quot;"},
      {"Caf\xE9 \x96 \x80", "Caf\xC3\xA9 \xE2\x80\x93 \xE2\x82\xAC"},
      {std::string_view("a\0b\x1F\tc", 6), "a?b??c"},
      {"", ""},
  };
  for (const auto& c : cases) {
    TSvgCanvas canvas(300, 200, 7, 13);
    canvas.FontColor = kBlue;
    canvas.TextLine(10, 20, c.text, 0, 0, 300, 200);
    // SVG places text by its baseline, the canvas by the top of the line: 20 + 13 - 13 / 4 = 30 in
    // integer division.
    EXPECT_EQ(Body(canvas),
              "<text x=\"10\" y=\"30\" fill=\"#0000ff\">" + std::string(c.written) + "</text>\n");
  }
}

TEST(SvgCanvas, ALineOverrunningItsRectangleIsClippedToIt) {
  TSvgCanvas canvas(300, 200, 7, 13);
  // Six bytes are 42 pixels: in a 40-pixel rectangle the line runs over, in 42 it fits.
  canvas.TextLine(10, 20, "ABCDEF", 10, 20, 50, 33);
  // A nested viewport has its own origin, so the clipped text is written at 0 and 30 - 20 = 10.
  // This second call fits exactly, 52 - 10 = 42 pixels, and must stay without a viewport.
  canvas.TextLine(10, 20, "ABCDEF", 10, 20, 52, 33);
  EXPECT_EQ(Body(canvas),
            "<svg x=\"10\" y=\"20\" width=\"40\" height=\"13\"><text x=\"0\" y=\"10\" "
            "fill=\"#000000\">ABCDEF</text></svg>\n"
            "<text x=\"10\" y=\"30\" fill=\"#000000\">ABCDEF</text>\n");
}

// At 7 pixels a character "ALPHA BETA" takes exactly 70, so it fits in 70 and breaks in 69. Spaces
// at a break or at the end are dropped, while leading spaces and those inside a line stay. Even
// width 0 puts a word on a line, so wrapping always moves on.
TEST(CanvasWrapping, BreaksAtSpacesAndLetsALongerWordStandAlone) {
  const struct {
    std::string_view text;
    int width;
    std::vector<std::string_view> lines;
  } cases[] = {
      {"ALPHA BETA GAMMA", 70, {"ALPHA BETA", "GAMMA"}},
      {"ALPHA BETA GAMMA", 69, {"ALPHA", "BETA", "GAMMA"}},
      {"SUPERCALIFRAGILISTIC X", 70, {"SUPERCALIFRAGILISTIC", "X"}},
      {"X SUPERCALIFRAGILISTIC", 70, {"X", "SUPERCALIFRAGILISTIC"}},
      {"A  B", 70, {"A  B"}},
      {"A   B", 7, {"A", "B"}},
      {"TRAILING ", 70, {"TRAILING"}},
      {" LEAD", 70, {" LEAD"}},
      {"", 70, {}},
      {"WORD", 0, {"WORD"}},
  };
  for (const auto& c : cases) {
    TRecordingCanvas canvas(7, 13);
    EXPECT_EQ(canvas.WrapLines(c.width, c.text), c.lines) << c.text << " in " << c.width;
    // Empty text has no lines, hence height 0 rather than one line height.
    EXPECT_EQ(canvas.WrappedHeight(c.width, c.text), 13 * static_cast<int>(c.lines.size()));
  }
}

TEST(SvgPicture, DrawsEveryBoxEdgeAndTheStatusTextInTheScrollRange) {
  TGraph graph;
  graph.CharWidth = 7;
  graph.LineHeight = 13;
  for (int i = 1; i <= 3; ++i) {
    graph.AddNode(i, "N" + std::to_string(i));
    // Boxes start at 0, 114 and 228, so the last one ends at 228 + 84 = 312.
    graph.Node(i) = {i, 0, "N" + std::to_string(i), 114 * (i - 1), 0, 84, 26};
  }
  graph.AddEdge(1, 2, 5);
  graph.AddEdge(2, 3, 0);  // no arrow: not drawn
  graph.StatusText = "1.15740740740741E-5";
  const uint8_t flags = 0;
  TGraphView view(graph, flags);
  view.ResetView();
  view.SelectNode(1);
  const std::string svg = SvgPicture(view);
  const auto count = [&](std::string_view element) {
    size_t n = 0;
    for (size_t at = svg.find(element); at != std::string::npos; at = svg.find(element, at + 1))
      ++n;
    return n;
  };
  EXPECT_NE(svg.find("width=\"462\" height=\"176\""), std::string::npos);  // 312 + 150, 26 + 150
  EXPECT_EQ(count("<rect"), 4u);                                           // the page and 3 boxes
  EXPECT_EQ(count("<line"), 3u);                                           // an edge and its head
  // The position is 50 pixels in from the right and bottom: 462 - 50 = 412, and 176 - 50 = 126
  // plus the ascent of 10 gives 136.
  EXPECT_NE(svg.find("<text x=\"412\" y=\"136\" fill=\"#000000\">1.15740740740741E-5</text>"),
            std::string::npos);
  // The selected node has both its box and its label in blue. Searching for the two as one string
  // also checks that the label directly follows its box.
  EXPECT_NE(svg.find("stroke=\"#0000ff\"/>\n<text x=\"7\" y=\"16\" fill=\"#0000ff\">N1</text>"),
            std::string::npos);
}

// The SVG's text back in cp1252: the entities undone, UTF-8 decoded.
std::string XmlTextToCp1252(std::string text) {
  // "&amp;" must be undone last: "&amp;lt;" stands for the text "&lt;" and would otherwise end up
  // as "<". Searching on from at + 1 keeps a restored "&" from being read again as the start of an
  // entity.
  for (const auto& [entity, c] : {std::pair{"&lt;", "<"}, std::pair{"&gt;", ">"},
                                  std::pair{"&quot;", "\""}, std::pair{"&amp;", "&"}})
    for (size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1))
      text.replace(at, std::string_view(entity).size(), c);
  std::string bytes;
  // NextUtf8 moves i forward itself, so the loop has no increment.
  for (size_t i = 0; i < text.size();) bytes += UnicodeToCp1252(NextUtf8(text, i));
  return bytes;
}

// Random graphs (fixed seeds) of every size, boxes from 1 pixel to far out, and labels of any
// bytes: the picture holds exactly the boxes, lines and texts that the recording canvas, the
// plain model of the drawing, was given, each where it was drawn.
TEST(SvgPicture, HoldsExactlyWhatTheDrawingDrewOnRandomGraphs) {
  for (unsigned seed = 1; seed <= 60; ++seed) {
    std::mt19937 random(seed);
    // All values come from one generator, so adding or reordering a draw changes every graph that
    // follows for the same seed.
    const auto uniform = [&](int low, int high) {
      return std::uniform_int_distribution<int>(low, high)(random);
    };
    TGraph graph;
    graph.CharWidth = uniform(1, 12);
    graph.LineHeight = uniform(1, 20);
    // Seeds 1 and 2 pin the smallest and the largest graph; the others draw their size.
    const int nodes = seed == 1 ? 1 : seed == 2 ? kMaxGraphNodes : uniform(1, kMaxGraphNodes);
    const int far = seed % 3 == 0 ? 1'000'000 : 2000;
    for (int i = 1; i <= nodes; ++i) {
      std::string text(static_cast<size_t>(uniform(0, 40)), ' ');
      // At least a quarter of the bytes are spaces, which gives the labels places to wrap.
      for (char& c : text) c = static_cast<char>(uniform(0, 3) == 0 ? ' ' : uniform(0, 255));
      graph.AddNode(i, text);
      GraphNode& node = graph.Node(i);
      node.level = static_cast<uint8_t>(uniform(0, 5));
      node.X = uniform(0, far);
      node.Y = uniform(0, far);
      node.W = uniform(1, 300);
      node.H = uniform(1, 100);
    }
    for (int k = 0; k < uniform(0, kMaxGraphEdges); ++k)
      graph.AddEdge(uniform(1, nodes), uniform(1, nodes), static_cast<uint8_t>(uniform(0, 9)));
    graph.StatusText = "1.15740740740741E-5";
    const uint8_t flags = static_cast<uint8_t>(uniform(0, 7));
    TGraphView view(graph, flags);
    view.ResetView();
    view.SelectNode(uniform(1, nodes));

    // What must be there: each call of the drawing, keyed by its kind and coordinates.
    TRecordingCanvas model(graph.CharWidth, graph.LineHeight);
    view.PaintPicture(model);
    // Counting per key keeps duplicates apart from single calls; the drawing order is not
    // compared.
    std::map<std::string, int> expected;
    for (const std::string& call : model.Calls) {
      std::istringstream fields(call);
      std::string kind;
      int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
      fields >> kind >> x1 >> y1;
      if (kind == "text") {
        std::string colour;
        fields >> colour;
        // The label is cut from the raw call, after the colour and one space, because reading it
        // with >> would lose its leading and repeated spaces.
        std::string text = call.substr(call.find(colour, 5) + colour.size() + 1);
        for (char& c : text)
          if (static_cast<uint8_t>(c) < 0x20) c = '?';
        ++expected["text " + std::to_string(x1) + " " + std::to_string(y1) + " " + text];
      } else {
        fields >> x2 >> y2;
        // The SVG writes a rectangle from its top-left corner and size.
        if (kind == "rect") {
          // Both sizes are taken before x1 and y1 are overwritten: corners (84, 26) and (3, 0)
          // become "3 0 81 26".
          const int w = std::abs(x2 - x1), h = std::abs(y2 - y1);
          x1 = std::min(x1, x2);
          y1 = std::min(y1, y2);
          x2 = w;
          y2 = h;
        }
        ++expected[kind + " " + std::to_string(x1) + " " + std::to_string(y1) + " " +
                   std::to_string(x2) + " " + std::to_string(y2)];
      }
    }

    // What is there: the elements of the picture, nested viewports' offsets added back.
    const std::string svg = SvgPicture(view);
    std::map<std::string, int> found;
    // Groups 1 and 2 hold the offset of a clipping viewport, 3 the kind, 4 to 7 a rectangle, 8 to
    // 11 a line, 12 and 13 a text's position and 14 its content. The rectangle's alternative must
    // precede the text's, which would also match its x and y and leave the size out.
    static const std::regex kElement(
        R"re((?:<svg x="(-?\d+)" y="(-?\d+)"[^>]*>)?<(rect|line|text) (?:x="(-?\d+)" y="(-?\d+)" width="(\d+)" height="(\d+)"|x1="(-?\d+)" y1="(-?\d+)" x2="(-?\d+)" y2="(-?\d+)"|x="(-?\d+)" y="(-?\d+)")[^>]*>(?:([^<]*)</text>)?)re");
    const int ascent = graph.LineHeight - graph.LineHeight / 4;
    bool page = true;
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), kElement);
         it != std::sregex_iterator(); ++it) {
      const std::smatch& m = *it;
      // Without a viewport the group is empty, and std::stoi would throw on it.
      const int dx = m[1].matched ? std::stoi(m[1]) : 0;
      const int dy = m[2].matched ? std::stoi(m[2]) : 0;
      if (m[3] == "rect") {
        if (page) {
          page = false;  // the white page under the drawing
          continue;
        }
        ++found["rect " + m[4].str() + " " + m[5].str() + " " + m[6].str() + " " + m[7].str()];
      } else if (m[3] == "line") {
        ++found["line " + m[8].str() + " " + m[9].str() + " " + m[10].str() + " " + m[11].str()];
      } else {
        // Undoes the viewport's offset and the baseline: a clipped text at (0, 10) in a viewport
        // at (10, 20), with ascent 10, comes back as (10, 20).
        ++found["text " + std::to_string(std::stoi(m[12]) + dx) + " " +
                std::to_string(std::stoi(m[13]) + dy - ascent) + " " +
                XmlTextToCp1252(m[14].str())];
      }
    }
    EXPECT_EQ(found, expected) << "seed " << seed;
    // Every "&" begins an entity, and text holds no quotation mark or ">" of its own.
    static const std::regex kBareMarkup(R"re(&(?!amp;|lt;|gt;|quot;)|<text[^>]*>[^<]*[">])re");
    // The comparison above cannot notice this, since a bare "&" or ">" passes through
    // XmlTextToCp1252 unchanged and still equals the model's text.
    EXPECT_FALSE(std::regex_search(svg, kBareMarkup)) << "seed " << seed;
  }
}

}  // namespace
}  // namespace ravo
