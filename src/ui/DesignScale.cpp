// DesignScale: the factor from the font's line height, the lengths multiplied by it, and the
// widths texts need as the style measures them.
#include "ui/DesignScale.h"

#include <QFontMetrics>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableView>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace ravo {

namespace {

constexpr double kDesignLineHeight = 13;

int ScaledBy(double scale, int length) {
  return static_cast<int>(std::lround(length * scale));
}

}  // namespace

double DesignScale(const QFont& font) {
  return std::max(1.0, QFontMetrics(font).height() / kDesignLineHeight);
}

int Scaled(const QWidget& widget, int length) {
  return ScaledBy(DesignScale(widget.font()), length);
}

QSize Scaled(const QWidget& widget, QSize size) {
  const double scale = DesignScale(widget.font());
  return {ScaledBy(scale, size.width()), ScaledBy(scale, size.height())};
}

QRect Scaled(const QWidget& widget, const QRect& rect) {
  const double scale = DesignScale(widget.font());
  // The edges are scaled, not the extent, so that neighbouring controls stay neighbours.
  const int left = ScaledBy(scale, rect.left());
  const int top = ScaledBy(scale, rect.top());
  return {left, top, ScaledBy(scale, rect.left() + rect.width()) - left,
          ScaledBy(scale, rect.top() + rect.height()) - top};
}

int TextWidth(const QFont& font, const QString& text) {
  return static_cast<int>(std::ceil(QFontMetricsF(font).horizontalAdvance(text)));
}

int CaptionWidth(const QPushButton& button) {
  QStyleOptionButton option;
  option.initFrom(&button);
  const int margins = button.style()
                          ->sizeFromContents(QStyle::CT_PushButton, &option, QSize(0, 0), &button)
                          .width();
  return TextWidth(button.font(), QString(button.text()).remove(QLatin1Char('&'))) + margins;
}

int ItemTextMargin(const QAbstractItemView& view) {
  // The style's item delegate keeps the focus frame's margin and one pixel on either side, and a
  // table's grid line takes the last pixel of each cell.
  const auto* table = qobject_cast<const QTableView*>(&view);
  const int gridLine = table != nullptr && table->showGrid() ? 1 : 0;
  return 2 * (view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1) +
         gridLine;
}

}  // namespace ravo
