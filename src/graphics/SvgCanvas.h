// TSvgCanvas: a TCanvas that writes an SVG 1.1 picture, so that a graph can be drawn without a
// window.
#pragma once

#include <string>
#include <string_view>

#include "graphics/Canvas.h"

namespace ravo {

// The picture is `width` × `height` pixels on a white page (the first <rect>); every Rectangle,
// Line, Circle and TextLine is one <rect>, <line>, <circle> or <text> with integer coordinates.
// Pen patterns become stroke-dasharray (none for a solid pen); text is UTF-8 with & < > "
// escaped and control bytes, which XML cannot hold, as "?". A text line is clipped only when it
// overruns its rectangle. Text measures one character width per byte.
class TSvgCanvas : public TFixedPitchCanvas {
 public:
  TSvgCanvas(int width, int height, int charWidth, int lineHeight);

  void Rectangle(int x1, int y1, int x2, int y2) override;
  void Line(int x1, int y1, int x2, int y2) override;
  void Circle(int x1, int y1, int x2, int y2) override;
  void TextLine(int x, int y, std::string_view text, int left, int top, int right,
                int bottom) override;

  // The whole document; nothing may be drawn afterwards.
  std::string Finish();

 private:
  void Number(std::string_view name, int value);
  void Colour(std::string_view name, TColor color);
  void Stroke();

  std::string out_;
};

}  // namespace ravo
