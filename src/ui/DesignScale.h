// DesignScale: the windows' design lengths, drawn for an 8-point font of 13-pixel lines, scaled
// to the font a widget actually shows; the room a text needs where a design length is too small.
#pragma once

#include <QRect>
#include <QSize>

class QAbstractItemView;
class QFont;
class QPushButton;
class QString;
class QWidget;

namespace ravo {

// How many times a line of `font` is higher than the 13 pixels the designs were drawn for; never
// below 1, so that a smaller font keeps the design's own sizes.
double DesignScale(const QFont& font);

// A design length, size or rectangle in pixels of `widget`'s font.
int Scaled(const QWidget& widget, int length);
QSize Scaled(const QWidget& widget, QSize size);
QRect Scaled(const QWidget& widget, const QRect& rect);

// The whole pixels `text` takes in `font`: its fractional advance rounded up, since a text laid
// out in a rectangle narrower than that is cut or elided.
int TextWidth(const QFont& font, const QString& text);
// The width that shows a push button's caption whole, with what its style puts around it.
int CaptionWidth(const QPushButton& button);
// What an item view's cells leave beside their text, both sides together.
int ItemTextMargin(const QAbstractItemView& view);

}  // namespace ravo
