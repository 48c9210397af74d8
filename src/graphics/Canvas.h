// TCanvas: the drawing surface of the graphic display, and word wrapping on top of it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ravo {

// A colour as 0xRRGGBB.
using TColor = uint32_t;
inline constexpr TColor kBlack = 0x000000;
inline constexpr TColor kBlue = 0x0000FF;
inline constexpr TColor kWhite = 0xFFFFFF;

// The pen patterns of lines and box outlines; Clear draws nothing.
enum class TPenStyle : uint8_t { Solid, Dash, Dot, DashDot, DashDotDot, Clear };

// The lengths of the dashes and gaps of a pattern in pixels, dash first; empty for a solid or
// clear pen. Every surface draws the same patterns from these.
std::span<const int> PenPattern(TPenStyle style);

// The port the graph is drawn through: positions in pixels of the surface, text in cp1252 bytes.
// The desktop program implements it with QPainter on a widget or an image, the core with an SVG
// writer, and tests record. Pen and font colours and the pen pattern are state, as on a Delphi
// canvas; word wrapping is done here, the same on every surface, from the measurements.
class TCanvas {
 public:
  virtual ~TCanvas() = default;

  TColor PenColor = kBlack;
  TPenStyle PenStyle = TPenStyle::Solid;
  TColor FontColor = kBlack;

  // A rectangle from corner (x1, y1) to (x2, y2), filled white and outlined with the pen.
  virtual void Rectangle(int x1, int y1, int x2, int y2) = 0;
  virtual void Line(int x1, int y1, int x2, int y2) = 0;
  // The circle inside the square from (x1, y1) to (x2, y2), outlined with the pen.
  virtual void Circle(int x1, int y1, int x2, int y2) = 0;
  // One line of text with its top-left corner at (x, y), in the font colour, clipped to the
  // rectangle from (left, top) to (right, bottom) it is drawn in.
  virtual void TextLine(int x, int y, std::string_view text, int left, int top, int right,
                        int bottom) = 0;
  virtual int TextWidth(std::string_view text) = 0;
  virtual int LineHeight() = 0;

  // The lines of `text` wrapped into `width`: broken at spaces, a word wider than the width
  // standing alone on its line; no line for an empty text.
  std::vector<std::string_view> WrapLines(int width, std::string_view text);
  // The height of the wrapped text: its lines times the line height.
  int WrappedHeight(int width, std::string_view text);
  // Draws the wrapped text from the top-left corner of the rectangle, clipped to it; the lines
  // that start below its bottom are left out.
  void DrawWrapped(int left, int top, int right, int bottom, std::string_view text);
};

// A canvas whose text is one character width per byte and one line height per line: the SVG
// writer and the recording, whose layouts can be worked out by hand.
class TFixedPitchCanvas : public TCanvas {
 public:
  TFixedPitchCanvas(int charWidth, int lineHeight)
      : charWidth_(charWidth), lineHeight_(lineHeight) {}

  int TextWidth(std::string_view text) override {
    return static_cast<int>(text.size()) * charWidth_;
  }
  int LineHeight() override { return lineHeight_; }
  int CharWidth() const { return charWidth_; }

 private:
  int charWidth_;
  int lineHeight_;
};

}  // namespace ravo
