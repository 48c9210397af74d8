// The recording of TRecordingCanvas.
#include "graphics/RecordingCanvas.h"

#include <cstdio>

namespace ravo {
namespace {

// Turns drawing calls into lines of text appended to Calls in the order they arrive. Shape and
// TextLine read the pen and font state at the moment of the call, so later changes leave earlier
// entries alone.
const char* PenName(TPenStyle style) {
  switch (style) {
    case TPenStyle::Solid:
      return "solid";
    case TPenStyle::Dash:
      return "dash";
    case TPenStyle::Dot:
      return "dot";
    case TPenStyle::DashDot:
      return "dashdot";
    case TPenStyle::DashDotDot:
      return "dashdotdot";
    case TPenStyle::Clear:
      return "clear";
  }
  return "?";
}

std::string ColourName(TColor color) {
  if (color == kBlack) return "black";
  if (color == kBlue) return "blue";
  if (color == kWhite) return "white";
  char hex[12];
  // Zeros pad the value to six digits, so 0x1a2b is recorded as 001a2b.
  std::snprintf(hex, sizeof hex, "%06x", static_cast<unsigned>(color));
  return hex;
}

}  // namespace

void TRecordingCanvas::Shape(const char* kind, int x1, int y1, int x2, int y2) {
  Calls.push_back(std::string(kind) + ' ' + std::to_string(x1) + ' ' + std::to_string(y1) + ' ' +
                  std::to_string(x2) + ' ' + std::to_string(y2) + ' ' + PenName(PenStyle) + ' ' +
                  ColourName(PenColor));
}

// The four unnamed bounds are ignored, so text that overruns its rectangle is still recorded
// whole.
void TRecordingCanvas::TextLine(int x, int y, std::string_view text, int, int, int, int) {
  Calls.push_back("text " + std::to_string(x) + ' ' + std::to_string(y) + ' ' +
                  ColourName(FontColor) + ' ' + std::string(text));
}

}  // namespace ravo
