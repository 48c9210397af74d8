// TTheSplForm: a raised panel with a drawing of linked terms and the program's two labels.
#include "ui/TTheSplForm.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

#include <cmath>

#include "ui/DesignScale.h"

namespace ravo {

namespace {

const QColor kMaroon(128, 0, 0);
constexpr int kClientWidth = 325;
constexpr int kClientHeight = 248;

// A heading term in the middle with a broader term above, two narrower ones below and two related
// ones beside it: the picture of what the program maintains.
class TLinkedTermsPanel : public QFrame {
 public:
  explicit TLinkedTermsPanel(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Raised);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient background(0, 0, 0, height());
    background.setColorAt(0, QColor(255, 251, 243));
    background.setColorAt(1, QColor(235, 222, 204));
    painter.fillRect(contentsRect(), background);
    // The picture is drawn in design pixels, stretched to the panel.
    painter.scale(width() / static_cast<double>(kClientWidth),
                  height() / static_cast<double>(kClientHeight));

    const QRectF heading = Node(162, 132, 88, 28);
    const QRectF broader = Node(162, 80, 66, 22);
    const QRectF narrower[] = {Node(92, 182, 66, 22), Node(232, 182, 66, 22)};
    const QRectF related[] = {Node(52, 124, 60, 22), Node(272, 124, 60, 22)};

    painter.setPen(QPen(QColor(128, 0, 0, 70), 1, Qt::DotLine));
    painter.drawLine(related[0].center(), narrower[0].center());
    painter.drawLine(related[1].center(), narrower[1].center());
    Link(painter, heading, broader, Qt::SolidLine);
    for (const QRectF& node : narrower) Link(painter, heading, node, Qt::SolidLine);
    for (const QRectF& node : related) Link(painter, heading, node, Qt::DashLine);

    DrawTerm(painter, heading, kMaroon, QColor(255, 236, 228));
    for (const QRectF* node : {&broader, &narrower[0], &narrower[1], &related[0], &related[1]}) {
      DrawTerm(painter, *node, Qt::white, QColor(150, 130, 120));
    }

    painter.resetTransform();
    painter.setRenderHint(QPainter::Antialiasing, false);
    drawFrame(&painter);
  }

 private:
  static QRectF Node(double centreX, double centreY, double width, double height) {
    return QRectF(centreX - width / 2, centreY - height / 2, width, height);
  }

  // Where the line from the centre of `from` to the centre of `to` enters `to`.
  static QPointF EdgePoint(const QRectF& from, const QRectF& to) {
    const QPointF d = to.center() - from.center();
    const double tx = d.x() == 0 ? INFINITY : to.width() / 2 / std::abs(d.x());
    const double ty = d.y() == 0 ? INFINITY : to.height() / 2 / std::abs(d.y());
    return to.center() - d * std::min(tx, ty);
  }

  // A link from the heading to a term, with an arrowhead where it meets the term.
  static void Link(QPainter& painter, const QRectF& from, const QRectF& to, Qt::PenStyle style) {
    const QPointF tip = EdgePoint(from, to);
    painter.setPen(QPen(kMaroon, 1.5, style));
    painter.drawLine(from.center(), tip);
    const QPointF d = to.center() - from.center();
    const double angle = std::atan2(d.y(), d.x());
    QPainterPath head(tip);
    head.lineTo(tip - QPointF(std::cos(angle - 0.4), std::sin(angle - 0.4)) * 9);
    head.lineTo(tip - QPointF(std::cos(angle + 0.4), std::sin(angle + 0.4)) * 9);
    head.closeSubpath();
    painter.fillPath(head, kMaroon);
  }

  // A term: a rounded box with two strokes standing for its words.
  static void DrawTerm(QPainter& painter, const QRectF& box, const QColor& fill,
                       const QColor& words) {
    painter.setPen(QPen(kMaroon, 1.5));
    painter.setBrush(fill);
    painter.drawRoundedRect(box, 6, 6);
    painter.setPen(QPen(words, 3, Qt::SolidLine, Qt::RoundCap));
    const double left = box.left() + box.width() * 0.2;
    const double y = box.center().y();
    painter.drawLine(QPointF(left, y), QPointF(left + box.width() * 0.32, y));
    painter.drawLine(QPointF(left + box.width() * 0.4, y),
                     QPointF(box.right() - box.width() * 0.2, y));
  }
};

QLabel* MaroonLabel(QWidget* parent, const QString& text, int pixelSize, int top, int height) {
  auto* label = new QLabel(text, parent);
  QFont font(QStringLiteral("Sans Serif"));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(Scaled(*parent, pixelSize));
  label->setFont(font);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, kMaroon);
  label->setPalette(palette);
  label->setAlignment(Qt::AlignCenter);
  // No background of its own: transparent.
  label->setGeometry(Scaled(*parent, QRect(0, top, kClientWidth, height)));
  return label;
}

}  // namespace

TTheSplForm::TTheSplForm(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint),
      BevelPanel(new TLinkedTermsPanel(this)),
      TitleLabel(MaroonLabel(BevelPanel, QStringLiteral("Ravo32"), 32, 10, 42)),
      TaglineLabel(
          MaroonLabel(BevelPanel, QStringLiteral("Thesaurus maintenance package"), 13, 216, 20)) {
  setFixedSize(Scaled(*this, QSize(kClientWidth, kClientHeight)));
  BevelPanel->setGeometry(rect());
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    move(screen->availableGeometry().center() - rect().center());
  }
  show();
}

}  // namespace ravo
