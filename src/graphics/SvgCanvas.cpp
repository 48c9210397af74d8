// The SVG writer behind TSvgCanvas.
#include "graphics/SvgCanvas.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "platform/CodePage1252.h"
#include "platform/Utf8.h"

namespace ravo {
namespace {

// Text as XML character data: cp1252 bytes in UTF-8, the markup characters escaped, and the
// control bytes, which XML 1.0 cannot hold, as "?".
void AppendXmlText(std::string& out, std::string_view text) {
  for (const char c : text) {
    const auto byte = static_cast<uint8_t>(c);
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        if (byte < 0x20)
          out += '?';
        else if (byte < 0x80)
          out += c;
        else
          AppendUtf8(out, Cp1252ToUnicode(byte));
    }
  }
}

}  // namespace

TSvgCanvas::TSvgCanvas(int width, int height, int charWidth, int lineHeight)
    : TFixedPitchCanvas(charWidth, lineHeight) {
  // A monospace glyph is about 0.6 em wide: the font that gives one character width per byte.
  const int fontSize = std::max(1, std::min(lineHeight, charWidth * 5 / 3));
  out_ = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\"";
  out_ += " version=\"1.1\"";
  Number("width", width);
  Number("height", height);
  out_ += ">\n<rect x=\"0\" y=\"0\"";
  Number("width", width);
  Number("height", height);
  out_ += " fill=\"#ffffff\"/>\n<g font-family=\"monospace\" xml:space=\"preserve\"";
  Number("font-size", fontSize);
  out_ += ">\n";
}

void TSvgCanvas::Number(std::string_view name, int value) {
  char digits[16];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out_ += ' ';
  out_ += name;
  out_ += "=\"";
  out_.append(digits, end);
  out_ += '"';
}

void TSvgCanvas::Colour(std::string_view name, TColor color) {
  static constexpr char kHex[] = "0123456789abcdef";
  out_ += ' ';
  out_ += name;
  out_ += "=\"#";
  for (int shift = 20; shift >= 0; shift -= 4) out_ += kHex[(color >> shift) & 0xF];
  out_ += '"';
}

void TSvgCanvas::Stroke() {
  if (PenStyle == TPenStyle::Clear) {
    out_ += " stroke=\"none\"";
    return;
  }
  Colour("stroke", PenColor);
  const std::span<const int> pattern = PenPattern(PenStyle);
  if (pattern.empty()) return;
  out_ += " stroke-dasharray=\"";
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (i > 0) out_ += ',';
    out_ += std::to_string(pattern[i]);
  }
  out_ += '"';
}

void TSvgCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  out_ += "<rect";
  Number("x", std::min(x1, x2));
  Number("y", std::min(y1, y2));
  Number("width", std::abs(x2 - x1));
  Number("height", std::abs(y2 - y1));
  out_ += " fill=\"#ffffff\"";
  Stroke();
  out_ += "/>\n";
}

void TSvgCanvas::Line(int x1, int y1, int x2, int y2) {
  out_ += "<line";
  Number("x1", x1);
  Number("y1", y1);
  Number("x2", x2);
  Number("y2", y2);
  Stroke();
  out_ += "/>\n";
}

void TSvgCanvas::Circle(int x1, int y1, int x2, int y2) {
  out_ += "<circle";
  Number("cx", (x1 + x2) / 2);
  Number("cy", (y1 + y2) / 2);
  Number("r", std::abs(x2 - x1) / 2);
  out_ += " fill=\"#ffffff\"";
  Stroke();
  out_ += "/>\n";
}

void TSvgCanvas::TextLine(int x, int y, std::string_view text, int left, int top, int right,
                          int bottom) {
  // A line that overruns its rectangle goes into a nested viewport of that rectangle, which
  // clips it; its coordinates are then the viewport's own.
  const bool overruns =
      x < left || y < top || x + TextWidth(text) > right || y + LineHeight() > bottom;
  if (overruns) {
    out_ += "<svg";
    Number("x", left);
    Number("y", top);
    Number("width", std::max(0, right - left));
    Number("height", std::max(0, bottom - top));
    out_ += '>';
    x -= left;
    y -= top;
  }
  out_ += "<text";
  Number("x", x);
  // SVG places text by its baseline, the canvas by its top: the ascent is about three quarters
  // of the line.
  Number("y", y + LineHeight() - LineHeight() / 4);
  Colour("fill", FontColor);
  out_ += '>';
  AppendXmlText(out_, text);
  out_ += overruns ? "</text></svg>\n" : "</text>\n";
}

std::string TSvgCanvas::Finish() {
  out_ += "</g>\n</svg>\n";
  return std::move(out_);
}

}  // namespace ravo
