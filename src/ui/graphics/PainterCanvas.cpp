// TCanvas drawing through QPainter.
#include "ui/graphics/PainterCanvas.h"

#include <QFontMetrics>
#include <QPen>
#include <QVector>

#include "ui/WidgetText.h"

namespace ravo {
namespace {

// Carries out the canvas's drawing calls on a painter that belongs to the caller. Shapes take
// their outline from the current pen settings at each call, while text uses the font colour and
// the painter's own font.
QColor Colour(TColor color) {
  return QColor::fromRgb(color);
}

}  // namespace

void TPainterCanvas::UsePen() {
  if (PenStyle == TPenStyle::Clear) {
    painter_.setPen(Qt::NoPen);
    return;
  }
  QPen pen(Colour(PenColor));
  pen.setWidth(1);
  // A cosmetic pen stays one pixel wide even if the painter is scaled.
  pen.setCosmetic(true);
  const std::span<const int> pattern = PenPattern(PenStyle);
  if (!pattern.empty()) {
    // Qt counts dash lengths in pen widths; at width 1 the pattern's numbers are pixels.
    QVector<qreal> dashes;
    for (const int length : pattern) dashes.push_back(length);
    pen.setDashPattern(dashes);
  }
  painter_.setPen(pen);
}

void TPainterCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  UsePen();
  // The white fill hides what was drawn beneath the box earlier, such as the end of a line.
  painter_.setBrush(Qt::white);
  painter_.drawRect(QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1)).normalized());
}

void TPainterCanvas::Line(int x1, int y1, int x2, int y2) {
  UsePen();
  painter_.drawLine(x1, y1, x2, y2);
}

void TPainterCanvas::Circle(int x1, int y1, int x2, int y2) {
  UsePen();
  painter_.setBrush(Qt::white);
  painter_.drawEllipse(QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1)).normalized());
}

void TPainterCanvas::TextLine(int x, int y, std::string_view text, int left, int top, int right,
                              int bottom) {
  // Save and restore keep the clip and the text colour from reaching later drawing.
  painter_.save();
  painter_.setClipRect(QRect(left, top, right - left, bottom - top));
  painter_.setPen(Colour(FontColor));
  const QString line = FromCp1252(text);
  painter_.drawText(QRect(x, y, painter_.fontMetrics().horizontalAdvance(line) + 1, LineHeight()),
                    Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, line);
  painter_.restore();
}

int TPainterCanvas::TextWidth(std::string_view text) {
  return painter_.fontMetrics().horizontalAdvance(FromCp1252(text));
}

int TPainterCanvas::LineHeight() {
  return painter_.fontMetrics().height();
}

}  // namespace ravo
