// TTheAboutForm: the version lines, two drawn pictures, the program's name and the OK button.
#include "ui/TTheAboutForm.h"

#include <QPainter>
#include <QShowEvent>

#include <functional>
#include <optional>
#include <utility>

#include "platform/Prompter.h"
#include "platform/VersionInfo.h"
#include "ui/DesignScale.h"
#include "ui/WidgetText.h"

namespace ravo {

namespace {

// Lays out the about box at fixed positions given in design pixels, which Scaled converts for the
// screen. The two pictures are not image files: a TPicture holds a paint function and calls it at
// each repaint with a painter already scaled to design units, so the drawing code works with the
// design size alone. The version text is not set by the constructor but in showEvent, each time
// the box is opened, from the modification time of builtFile_.
constexpr int kClientWidth = 217;
constexpr int kClientHeight = 237;
const QColor kMaroon(128, 0, 0);
const QColor kPaper(255, 248, 236);

// A picture drawn by `paint` onto its own client area, in design pixels stretched to the area.
class TPicture : public QWidget {
 public:
  // The unscaled size is kept in design_ while the widget itself takes the scaled one; paintEvent
  // needs both to work out its factor.
  TPicture(QWidget* parent, const char* name, const QRect& geometry,
           std::function<void(QPainter&, const QRectF&)> paint)
      : QWidget(parent), design_(geometry.size()), paint_(std::move(paint)) {
    setObjectName(QString::fromLatin1(name));
    setGeometry(Scaled(*this, geometry));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A picture designed 56 wide and shown 84 wide is drawn at a factor of 1.5, pen widths
    // included.
    painter.scale(width() / static_cast<double>(design_.width()),
                  height() / static_cast<double>(design_.height()));
    // Drawing is inset by half a unit on each side to leave room for the outline, which is centred
    // on the edge: a 56 by 56 picture gets an area from 0.5 to 55.5.
    paint_(painter, QRectF(QPointF(0, 0), design_).adjusted(0.5, 0.5, -0.5, -0.5));
  }

 private:
  QSize design_;
  std::function<void(QPainter&, const QRectF&)> paint_;
};

// Places the box by its centre: 18 by 11 around (28, 28) starts at (19, 22.5). Pen and brush stay
// changed for the caller.
void DrawTermBox(QPainter& painter, const QPointF& centre, double width, double height,
                 const QColor& fill) {
  painter.setPen(QPen(kMaroon, 1.2));
  painter.setBrush(fill);
  painter.drawRoundedRect(QRectF(centre.x() - width / 2, centre.y() - height / 2, width, height), 3,
                          3);
}

// A tile with a heading term in the middle and four linked terms around it.
void PaintProgramIcon(QPainter& painter, const QRectF& area) {
  painter.setPen(QPen(kMaroon, 1.5));
  painter.setBrush(kPaper);
  painter.drawRoundedRect(area, 8, 8);
  const QPointF centre = area.center();
  // For the 56 by 56 icon the area is 55 wide, so the outer terms lie 16.5 from the centre at 28,
  // at 11.5 and 44.5.
  const double dx = area.width() * 0.3;
  const double dy = area.height() * 0.3;
  const QPointF around[] = {centre + QPointF(0, -dy), centre + QPointF(0, dy),
                            centre + QPointF(-dx, 0), centre + QPointF(dx, 0)};
  painter.setPen(QPen(kMaroon, 1.2));
  // All lines are drawn before the boxes, whose fill then covers the line ends.
  for (const QPointF& point : around) painter.drawLine(centre, point);
  for (const QPointF& point : around) DrawTermBox(painter, point, 12, 8, Qt::white);
  DrawTermBox(painter, centre, 18, 11, QColor(230, 180, 160));
}

// A broader term above three narrower ones, joined as a tree.
void PaintHierarchy(QPainter& painter, const QRectF& area) {
  const QPointF top(area.center().x(), area.top() + 9);
  const double bottom = area.bottom() - 9;
  // For the 112 by 62 picture the area is 111 wide and the spread 37, which puts the leaves at x =
  // 19, 56 and 93. Their boxes are 0.8 of that, 29.6 wide, so a gap of 7.4 remains between
  // neighbours.
  const double spread = area.width() / 3;
  painter.setPen(QPen(kMaroon, 1.2));
  // The height of the crossbar, halfway between the box centres: (9.5 + 52.5) / 2 = 31.
  const double joint = (top.y() + bottom) / 2;
  painter.drawLine(top, QPointF(top.x(), joint));
  painter.drawLine(QPointF(top.x() - spread, joint), QPointF(top.x() + spread, joint));
  for (int i = -1; i <= 1; ++i) {
    const QPointF leaf(top.x() + i * spread, bottom);
    painter.drawLine(QPointF(leaf.x(), joint), leaf);
    DrawTermBox(painter, leaf, spread * 0.8, 14, Qt::white);
  }
  // Drawn last, so that it covers the start of the stem.
  DrawTermBox(painter, top, spread * 1.1, 16, QColor(230, 180, 160));
}

QLabel* Label(QWidget* parent, const char* name, const QString& text, const QRect& geometry) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setGeometry(Scaled(*label, geometry));
  // Keeps Qt from guessing whether a text is markup.
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return label;
}

QLabel* NameLabelOf(QWidget* parent) {
  QLabel* label = Label(parent, "NameLabel", QStringLiteral("Ravo32"), QRect(8, 112, 201, 28));
  QFont font = label->font();
  font.setPixelSize(Scaled(*label, 22));
  font.setBold(true);
  label->setFont(font);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, kMaroon);
  label->setPalette(palette);
  return label;
}

}  // namespace

TTheAboutForm::TTheAboutForm(TPrompter& prompter, QWidget* parent, std::filesystem::path builtFile)
    : QDialog(parent),
      VersionLabel(Label(this, "VersionLabel", QString(), QRect(8, 8, 138, 100))),
      ProgramIcon(new TPicture(this, "ProgramIcon", QRect(153, 10, 56, 56), PaintProgramIcon)),
      NameLabel(NameLabelOf(this)),
      DescriptionLabel(Label(this, "DescriptionLabel",
                             QStringLiteral("Thesaurus management package"),
                             QRect(8, 142, 201, 18))),
      HierarchyImage(new TPicture(this, "HierarchyImage", QRect(8, 166, 112, 62), PaintHierarchy)),
      OKButton(new QPushButton(QStringLiteral("OK"), this)),
      prompter_(prompter),
      builtFile_(std::move(builtFile)) {
  setObjectName(QStringLiteral("TheAboutForm"));
  setWindowTitle(QStringLiteral("About Ravo32"));
  // The controls have fixed geometry and no layout to move them, so the window cannot be resized.
  setFixedSize(Scaled(*this, QSize(kClientWidth, kClientHeight)));
  OKButton->setObjectName(QStringLiteral("OKButton"));
  OKButton->setGeometry(Scaled(*OKButton, QRect(134, 203, 75, 25)));
  OKButton->setDefault(true);
  connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
}

void TTheAboutForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The window system sends spontaneous show events; only those from the program's own show
  // refresh the version.
  if (event->spontaneous()) return;  // restored from minimised: not a new use
  const std::optional<TLocalTime> built = ModificationTime(builtFile_);
  if (!built) {
    prompter_.Message(TMsgKind::Information, "", "Could not get file version info",
                      TMsgButtons::OK);
    // On a first showing that fails, the label stays empty, as it was created.
    return;
  }
  VersionLabel->setText(FromCp1252(VersionText(ProgramVersion(), *built)));
}

}  // namespace ravo
