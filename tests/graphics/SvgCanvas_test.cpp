// Tests of the SVG canvas and of word wrapping on a canvas: the elements written, escaping,
// patterns, clipping, and the picture of a graph.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "graphics/GraphView.h"
#include "graphics/RecordingCanvas.h"
#include "graphics/SvgCanvas.h"

namespace ravo {
namespace {

// The document's body: what lies between the page's opening group and its end.
std::string Body(TSvgCanvas& canvas) {
  const std::string svg = canvas.Finish();
  const size_t start = svg.find("font-size");
  const size_t open = svg.find('\n', start) + 1;
  return svg.substr(open, svg.rfind("</g>") - open);
}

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
    canvas.Rectangle(84, 26, 3, 0);
    canvas.Line(1, 2, -3, 4);
    canvas.Circle(30, 30, 34, 34);
    const std::string s = p.stroke;
    EXPECT_EQ(Body(canvas),
              "<rect x=\"3\" y=\"0\" width=\"81\" height=\"26\" fill=\"#ffffff\"" + s + "/>\n" +
                  "<line x1=\"1\" y1=\"2\" x2=\"-3\" y2=\"4\"" + s + "/>\n" +
                  "<circle cx=\"32\" cy=\"32\" r=\"2\" fill=\"#ffffff\"" + s + "/>\n");
  }
}

TEST(SvgCanvas, TheDocumentIsThePageSizeOnWhite) {
  TSvgCanvas canvas(390, 270, 7, 13);
  const std::string svg = canvas.Finish();
  EXPECT_EQ(svg.substr(0, svg.find("<g")),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"390\" "
            "height=\"270\">\n<rect x=\"0\" y=\"0\" width=\"390\" height=\"270\" "
            "fill=\"#ffffff\"/>\n");
  EXPECT_TRUE(svg.ends_with("</g>\n</svg>\n"));
}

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
    EXPECT_EQ(Body(canvas),
              "<text x=\"10\" y=\"30\" fill=\"#0000ff\">" + std::string(c.written) + "</text>\n");
  }
}

TEST(SvgCanvas, ALineOverrunningItsRectangleIsClippedToIt) {
  TSvgCanvas canvas(300, 200, 7, 13);
  // Six bytes are 42 pixels: in a 40-pixel rectangle the line runs over, in 42 it fits.
  canvas.TextLine(10, 20, "ABCDEF", 10, 20, 50, 33);
  canvas.TextLine(10, 20, "ABCDEF", 10, 20, 52, 33);
  EXPECT_EQ(Body(canvas),
            "<svg x=\"10\" y=\"20\" width=\"40\" height=\"13\"><text x=\"0\" y=\"10\" "
            "fill=\"#000000\">ABCDEF</text></svg>\n"
            "<text x=\"10\" y=\"30\" fill=\"#000000\">ABCDEF</text>\n");
}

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
    EXPECT_EQ(canvas.WrappedHeight(c.width, c.text), 13 * static_cast<int>(c.lines.size()));
  }
}

TEST(SvgPicture, DrawsEveryBoxEdgeAndTheStatusTextInTheScrollRange) {
  TGraph graph;
  graph.CharWidth = 7;
  graph.LineHeight = 13;
  for (int i = 1; i <= 3; ++i) {
    graph.AddNode(i, "N" + std::to_string(i));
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
  EXPECT_EQ(count("<rect"), 4u);                                          // the page and 3 boxes
  EXPECT_EQ(count("<line"), 3u);                                          // an edge and its head
  EXPECT_NE(svg.find("<text x=\"412\" y=\"136\" fill=\"#000000\">1.15740740740741E-5</text>"),
            std::string::npos);
  EXPECT_NE(svg.find("stroke=\"#0000ff\"/>\n<text x=\"7\" y=\"16\" fill=\"#0000ff\">N1</text>"),
            std::string::npos);
}

}  // namespace
}  // namespace ravo
