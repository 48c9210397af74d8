// TPainterCanvas: the graphic display's TCanvas on a QPainter (a widget or an image).
#pragma once

#include <QPainter>

#include <string_view>

#include "graphics/Canvas.h"

namespace ravo {

// Draws with the painter's font; text is measured in it. Rectangles and circles end one pixel
// short of their right and bottom corners, as on the canvas the drawing was made for.
class TPainterCanvas : public TCanvas {
 public:
  // `painter` must be active and outlive the canvas.
  explicit TPainterCanvas(QPainter& painter) : painter_(painter) {}

  void Rectangle(int x1, int y1, int x2, int y2) override;
  void Line(int x1, int y1, int x2, int y2) override;
  void Circle(int x1, int y1, int x2, int y2) override;
  void TextLine(int x, int y, std::string_view text, int left, int top, int right,
                int bottom) override;
  int TextWidth(std::string_view text) override;
  int LineHeight() override;

 private:
  void UsePen();

  QPainter& painter_;
};

}  // namespace ravo
