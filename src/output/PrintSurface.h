// TPrintSurface: the printer page that printing draws on, and word wrapping on top of it.
#pragma once

#include <string_view>
#include <vector>

namespace ravo {

struct TPrintFont {
  int Points = 10;
  bool Bold = false;
  bool Italic = false;
  bool operator==(const TPrintFont&) const = default;
};

// The port a printer implements: positions and sizes in device pixels of the page, text in
// cp1252 bytes. The desktop program implements it with QPainter on a QPrinter; tests record.
// Word wrapping is done here, the same on every surface, from the measurements.
class TPrintSurface {
 public:
  virtual ~TPrintSurface() = default;

  virtual void BeginDocument() = 0;
  virtual void EndDocument() = 0;
  virtual void NewPage() = 0;
  virtual int PageWidth() const = 0;
  virtual int PageHeight() const = 0;
  virtual void SetFont(const TPrintFont& font) = 0;
  virtual int TextWidth(std::string_view text) = 0;
  // Ascent plus descent of the current font.
  virtual int TextHeight(std::string_view text) = 0;
  // Draws one line of text with its top-left corner at (x, y).
  virtual void DrawText(int x, int y, std::string_view text) = 0;

  // The lines of `text` word-wrapped into the width between `left` and `right`: broken at
  // spaces and line breaks; a word wider than the whole width is broken where it reaches the
  // right edge (at least one byte a line), so that no text runs past it.
  std::vector<std::string_view> WrapLines(int left, int right, std::string_view text);
  // The height of the wrapped text: its lines times the line height (one line when empty).
  int WrappedHeight(int left, int right, std::string_view text);
  // Draws the wrapped text with its first line's top at `top`; returns its height.
  int DrawWrapped(int left, int top, int right, std::string_view text);
};

}  // namespace ravo
