// TRecordingCanvas: a TCanvas with fixed metrics that records what is drawn.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "graphics/Canvas.h"

namespace ravo {

// Text measures one character width per byte and one line height per line. Records each call as
// a line: "rect X1 Y1 X2 Y2 PEN COLOUR", "line X1 Y1 X2 Y2 PEN COLOUR", "circle X1 Y1 X2 Y2 PEN
// COLOUR" and "text X Y COLOUR TEXT", PEN being solid, dash, dot, dashdot, dashdotdot or clear
// and COLOUR black, blue, white or six hex digits ("line 10 26 10 52 dot black").
class TRecordingCanvas : public TFixedPitchCanvas {
 public:
  TRecordingCanvas(int charWidth, int lineHeight) : TFixedPitchCanvas(charWidth, lineHeight) {}

  std::vector<std::string> Calls;

  void Rectangle(int x1, int y1, int x2, int y2) override { Shape("rect", x1, y1, x2, y2); }
  void Line(int x1, int y1, int x2, int y2) override { Shape("line", x1, y1, x2, y2); }
  void Circle(int x1, int y1, int x2, int y2) override { Shape("circle", x1, y1, x2, y2); }
  void TextLine(int x, int y, std::string_view text, int left, int top, int right,
                int bottom) override;

 private:
  void Shape(const char* kind, int x1, int y1, int x2, int y2);
};

}  // namespace ravo
