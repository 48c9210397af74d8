// The graphic display window: the drawing area, its handles, the menus and the keys.
#include "ui/graphics/TGraDisForm.h"

#include <QAction>
#include <QBuffer>
#include <QFileDialog>
#include <QHelpEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <exception>
#include <string>
#include <string_view>
#include <utility>

#include "output/FileReplace.h"
#include "ui/RavoApplication.h"
#include "ui/RemoteMessages.h"
#include "ui/Travoform.h"
#include "ui/WidgetText.h"
#include "ui/graphics/PainterCanvas.h"

namespace ravo {
namespace {

// Shows the explosion graph in a modal window and turns menu, key, mouse and wheel input into
// calls on the graph view. The view holds the scroll position, scaling and current node; the
// widgets only mirror it. Run is the usual path: it gives the view the window's sizes, carries out
// a command and lets Sync copy the result back to the widgets. The drawing area and its two
// handles are plain widgets, so their painting and mouse input are handled in the event filter.
QWidget* NewChild(const char* name, QWidget* parent) {
  auto* widget = new QWidget(parent);
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

// A handle's place; a box narrower than half a character leaves Marker2 no width.
QRect Geometry(const TViewRect& rect) {
  return QRect(rect.X, rect.Y, std::max(0, rect.W), std::max(0, rect.H));
}

// The node whose box holds graph point `point`, the first in index order, or 0.
int NodeAt(const TGraph& graph, QPoint point) {
  // Nodes count from 1, which leaves 0 free for a miss. Right and bottom edges are outside the
  // box: X = 10 and W = 5 covers 10 to 14.
  for (int i = 1; i <= graph.NodeCount; ++i) {
    const GraphNode& node = graph.Node(i);
    if (node.X <= point.x() && point.x() < node.X + node.W && node.Y <= point.y() &&
        point.y() < node.Y + node.H)
      return i;
  }
  return 0;
}

}  // namespace

TGraDisForm::TGraDisForm(Travoform& main, const TGraphOptions& options, QWidget* parent)
    : QDialog(parent),
      MainMenu(new QMenuBar(this)),
      ScrollArea(new QScrollArea(this)),
      DrawArea(NewChild("DrawArea", ScrollArea)),
      Marker(NewChild("Marker", DrawArea)),
      Marker2(NewChild("Marker2", DrawArea)),
      BottomRightLabel(new QLabel(QStringLiteral("_|"), DrawArea)),
      main_(main),
      view_(graph_, options.CompactionFlags) {
  setObjectName(QStringLiteral("GraDisForm"));
  setWindowTitle(QStringLiteral("Graphic display"));
  resize(544, 375);
  // The character width and line height of the layouts are those of "A" in the window's font.
  graph_.CharWidth = fontMetrics().horizontalAdvance(QLatin1Char('A'));
  graph_.LineHeight = fontMetrics().height();

  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  white.setColor(QPalette::Base, Qt::white);
  setPalette(white);
  setAutoFillBackground(true);
  ScrollArea->setObjectName(QStringLiteral("ScrollArea"));
  ScrollArea->setWidget(DrawArea);
  // Sync sizes DrawArea to the view's range; a resizable widget would be fitted to the viewport
  // instead.
  ScrollArea->setWidgetResizable(false);
  ScrollArea->setFrameShape(QFrame::NoFrame);
  // Without focus the scroll area cannot take Page Up or Page Down for itself, and the keys reach
  // keyPressEvent.
  ScrollArea->setFocusPolicy(Qt::NoFocus);
  ScrollArea->setBackgroundRole(QPalette::Base);
  DrawArea->setAutoFillBackground(true);
  DrawArea->setBackgroundRole(QPalette::Base);
  BottomRightLabel->setObjectName(QStringLiteral("BottomRightLabel"));
  Marker->setCursor(Qt::SizeFDiagCursor);
  Marker2->setCursor(Qt::DragMoveCursor);
  for (QObject* watched :
       {static_cast<QObject*>(DrawArea), static_cast<QObject*>(Marker),
        static_cast<QObject*>(Marker2), static_cast<QObject*>(ScrollArea->viewport())})
    watched->installEventFilter(this);
  for (QScrollBar* bar : {ScrollArea->horizontalScrollBar(), ScrollArea->verticalScrollBar()})
    connect(bar, &QScrollBar::valueChanged, this, [this] {
      // Sync moves the bars one after the other, and each move fires this signal. With the view at
      // 100, 50 and both bars at 0, setting the horizontal bar would send 100, 0 back to the view
      // before the vertical bar had been set.
      if (syncing_) return;
      view_.ScrollTo(ScrollArea->horizontalScrollBar()->value(),
                     ScrollArea->verticalScrollBar()->value());
    });

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setMenuBar(MainMenu);
  layout->addWidget(ScrollArea);
  BuildMenu();
}

// The object name is the key by which Item finds the action again, so it must be unique within the
// window. The command is wrapped by Guarded before it is connected.
QAction* TGraDisForm::AddItem(QMenu* menu, const char* name, const char* caption,
                              const QKeySequence& shortcut, std::function<void()> command) {
  QAction* action = menu->addAction(QString::fromLatin1(caption));
  action->setObjectName(QString::fromLatin1(name));
  action->setShortcut(shortcut);
  connect(action, &QAction::triggered, this, Guarded(std::move(command)));
  return action;
}

// Gives null when no action has that name.
QAction* TGraDisForm::Item(const char* name) const {
  return findChild<QAction*>(QString::fromLatin1(name));
}

void TGraDisForm::BuildMenu() {
  // Makes a menu command from a scaling method and its two factors, where 1 leaves that direction
  // as it is. The factors and the method pointer are captured by value because the command is
  // called long after BuildMenu has returned.
  const auto scaling = [this](void (TGraphView::*scale)(double, double), double h, double v) {
    return [this, scale, h, v] { Run([this, scale, h, v] { (view_.*scale)(h, v); }); };
  };
  const auto key = [](QKeyCombination combination) { return QKeySequence(combination); };

  QMenu* navigate = MainMenu->addMenu(QStringLiteral("&Navigate"));
  AddItem(navigate, "Centercurrentnode1", "&Center current node", key(Qt::Key_Backspace),
          [this] { Run([this] { view_.CenterCurrentNode(); }); });
  AddItem(navigate, "Nextnode1", "&Next node", key(Qt::Key_Tab),
          [this] { Run([this] { view_.NextNode(); }); });
  AddItem(navigate, "Refresh1", "&Refresh", key(Qt::CTRL | Qt::Key_R), [this] { Refresh1Click(); });

  QMenu* global = MainMenu->addMenu(QStringLiteral("&Global scaling"));
  AddItem(global, "Horizontalshrink1", "&Horizontal shrink", key(Qt::CTRL | Qt::Key_7),
          scaling(&TGraphView::ScaleGlobal, 0.5, 1));
  AddItem(global, "Horizontalstretch1", "H&orizontal stretch", key(Qt::CTRL | Qt::Key_1),
          scaling(&TGraphView::ScaleGlobal, 2, 1));
  AddItem(global, "Verticalshrink1", "&Vertical shrink", key(Qt::CTRL | Qt::Key_9),
          scaling(&TGraphView::ScaleGlobal, 1, 0.5));
  AddItem(global, "Verticalstretch1", "V&ertical stretch", key(Qt::CTRL | Qt::Key_3),
          scaling(&TGraphView::ScaleGlobal, 1, 2));

  // The digits are the same as for global scaling, without Ctrl: Ctrl+7 halves the width of the
  // whole drawing, 7 alone applies the same factor through ScaleLocal.
  QMenu* local = MainMenu->addMenu(QStringLiteral("&Local scaling"));
  AddItem(local, "Horizontalshrink2", "&Horizontal shrink", key(Qt::Key_7),
          scaling(&TGraphView::ScaleLocal, 0.5, 1));
  AddItem(local, "Horizontalstretch2", "H&orizontal stretch", key(Qt::Key_1),
          scaling(&TGraphView::ScaleLocal, 2, 1));
  AddItem(local, "Verticalshrink2", "&Vertical shrink", key(Qt::Key_9),
          scaling(&TGraphView::ScaleLocal, 1, 0.5));
  AddItem(local, "Verticalstretch2", "V&ertical stretch", key(Qt::Key_3),
          scaling(&TGraphView::ScaleLocal, 1, 2));

  QMenu* other = MainMenu->addMenu(QStringLiteral("&Other"));
  AddItem(other, "Showfulltexts1", "Show &full texts", QKeySequence(), [this] {
    Run([this] {
      // Measuring text needs an active painter, and outside a paint event there is none for the
      // window. A one-pixel image supplies it; it gets the window's font so that the widths are
      // measured in the font DrawArea paints with.
      QImage scratch(1, 1, QImage::Format_RGB32);
      QPainter painter(&scratch);
      painter.setFont(font());
      TPainterCanvas measure(painter);
      view_.ShowFullTexts(measure);
    });
  });
  AddItem(other, "Savepictureas1", "Save picture as...", QKeySequence(),
          [this] { Savepictureas1Click(); });
}

// Returns only when the window has closed, so a caller can read the current node afterwards. The
// view is reset before node 1 is selected, so each graph starts without the previous one's view
// state.
void TGraDisForm::ShowGraph() {
  view_.ResetView();
  Run([this] { view_.SelectNode(1); });
  showing_ = true;
  // Clears showing_ on every way out of exec, an exception included. PostGraphicsTerm keeps
  // posting itself while the flag is set, so a flag left on would hold the rebuild back for good.
  struct TShowing {
    bool& flag;
    ~TShowing() { flag = false; }
  } showing{showing_};
  exec();
}

// The sizes go in first because the view works from these copies and a command such as centring
// depends on them. If the command throws, Sync is skipped and the widgets keep their former state
// until the next Run.
void TGraDisForm::Run(const std::function<void()>& command) {
  view_.ClientWidth = ScrollArea->viewport()->width();
  view_.ClientHeight = ScrollArea->viewport()->height();
  view_.WindowWidth = width();
  view_.WindowHeight = height();
  command();
  Sync();
}

// Copies the view's state to the widgets; nothing flows back while syncing_ is set.
void TGraDisForm::Sync() {
  syncing_ = true;
  DrawArea->resize(std::max(1, view_.RangeX()), std::max(1, view_.RangeY()));
  QScrollBar* horizontal = ScrollArea->horizontalScrollBar();
  QScrollBar* vertical = ScrollArea->verticalScrollBar();
  // The bar covers what does not fit: a range of 900 in a viewport of 500 gives 0 to 400, and a
  // drawing that fits gives 0 to 0. Ranges come before values because setValue clamps to the range
  // in force.
  horizontal->setRange(0, std::max(0, view_.RangeX() - ScrollArea->viewport()->width()));
  vertical->setRange(0, std::max(0, view_.RangeY() - ScrollArea->viewport()->height()));
  horizontal->setValue(view_.ScrollX());
  vertical->setValue(view_.ScrollY());
  const GraphNode* current = view_.CurrentNode();
  Marker->setVisible(current != nullptr);
  Marker2->setVisible(current != nullptr);
  Marker->setGeometry(Geometry(view_.Marker()));
  Marker2->setGeometry(Geometry(view_.Marker2()));
  // Marker2 is a widget of its own on top of DrawArea, so it carries the current term as its own
  // tooltip.
  Marker2->setToolTip(current ? FromCp1252(current->text) : QString());
  BottomRightLabel->setText(FromCp1252(graph_.StatusText));
  BottomRightLabel->adjustSize();
  BottomRightLabel->move(view_.LabelX(), view_.LabelY());
  DrawArea->update();
  Marker2->update();
  syncing_ = false;
}

void TGraDisForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  Run([this] { view_.FormActivate(); });
}

void TGraDisForm::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // The empty command still hands the new sizes to the view and places the widgets again.
  Run([] {});
}

void TGraDisForm::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_PageUp:
      Run([this] { view_.ScrollBy(0, -100); });
      return;
    case Qt::Key_PageDown:
      Run([this] { view_.ScrollBy(0, 100); });
      return;
    case Qt::Key_Home:
      Run([this] { view_.ScrollBy(-100, 0); });
      return;
    case Qt::Key_End:
      Run([this] { view_.ScrollBy(100, 0); });
      return;
    default:
      // Other keys keep their dialog meaning, such as Escape closing the window.
      QDialog::keyPressEvent(event);
  }
}

// Turns the mouse events of a handle into down, move and up calls. It returns true for presses,
// moves and releases of any button, so that they do not pass on to DrawArea and count as a click
// on the graph.
bool TGraDisForm::HandleDrag(QEvent* event, const std::function<void()>& down,
                             const std::function<void(int, int)>& move,
                             const std::function<void()>& up) {
  if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseMove &&
      event->type() != QEvent::MouseButtonRelease)
    return false;
  const auto* mouse = static_cast<QMouseEvent*>(event);
  // Global positions are used because the handle moves with the mouse, which would shift positions
  // measured from its own corner.
  const QPoint at = mouse->globalPosition().toPoint();
  if (event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
    dragFrom_ = at;
    down();
  } else if (event->type() == QEvent::MouseMove && (mouse->buttons() & Qt::LeftButton)) {
    // Each move reports the step since the last event, not since the press: from 300 to 305 and
    // then 312 gives 5 and 7.
    const QPoint by = at - dragFrom_;
    dragFrom_ = at;
    move(by.x(), by.y());
    // During the drag only the handles follow; the drawing is brought up to date by Run on
    // release.
    Marker->setGeometry(Geometry(view_.Marker()));
    Marker2->setGeometry(Geometry(view_.Marker2()));
    Marker2->update();
  } else if (event->type() == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton) {
    Run(up);
  }
  return true;
}

bool TGraDisForm::eventFilter(QObject* watched, QEvent* event) {
  // Exceptions must not travel through Qt's event dispatch, so they are reported here and the
  // event counts as handled.
  try {
    if (watched == Marker) {
      if (HandleDrag(
              event, [this] { view_.MarkerMouseDown(); },
              [this](int dx, int dy) { view_.MarkerMouseMove(dx, dy); },
              [this] { view_.MarkerMouseUp(); }))
        return true;
      if (event->type() == QEvent::Paint) {
        QPainter(Marker).fillRect(Marker->rect(), Qt::black);
        return true;
      }
    } else if (watched == Marker2) {
      if (HandleDrag(
              event, [this] { view_.Marker2MouseDown(); },
              [this](int dx, int dy) { view_.Marker2MouseMove(dx, dy); },
              [this] { view_.Marker2MouseUp(); }))
        return true;
      // The outline's pen is clear except while it is dragged, when it is dotted.
      if (event->type() == QEvent::Paint) {
        if (view_.Marker2Shown()) {
          QPainter painter(Marker2);
          painter.setPen(QPen(Qt::blue, 1, Qt::DotLine));
          // An outline one pixel wide reaches one pixel past the rectangle's size. In a widget 20
          // wide the rectangle is made 19 wide, so the right edge falls on column 19 and stays
          // visible.
          painter.drawRect(Marker2->rect().adjusted(0, 0, -1, -1));
        }
        // The paint event is finished even when nothing was drawn, which leaves the node's box
        // showing through.
        return true;
      }
    } else if (watched == DrawArea) {
      return DrawAreaEvent(event);
    } else if (watched == ScrollArea->viewport() && event->type() == QEvent::Wheel) {
      // Ctrl with the wheel stretches or shrinks the whole drawing.
      const auto* wheel = static_cast<QWheelEvent*>(event);
      // Without Ctrl the event goes on to the scroll area, which scrolls as usual.
      if (!(wheel->modifiers() & Qt::ControlModifier)) return false;
      const int notch = wheel->angleDelta().y();
      if (notch != 0) {
        // Only the direction counts: a delta of 120 and one of 240 both double the drawing. A
        // purely sideways turn has a delta of 0 and is swallowed without scaling.
        const double factor = notch > 0 ? 2 : 0.5;
        Run([this, factor] { view_.ScaleGlobal(factor, factor); });
      }
      return true;
    }
  } catch (const std::exception& error) {
    TRavoApplication::Instance().ReportError(error);
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

bool TGraDisForm::DrawAreaEvent(QEvent* event) {
  switch (event->type()) {
    case QEvent::Paint: {
      QPainter painter(DrawArea);
      painter.setFont(font());
      TPainterCanvas canvas(painter);
      view_.Paint(canvas);
      return true;
    }
    case QEvent::MouseButtonPress: {
      // The position is relative to DrawArea, which holds the whole drawing, so it needs no scroll
      // offset.
      const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
      Run([this, at] { view_.FormMouseDown(at.x(), at.y()); });
      return true;
    }
    case QEvent::ToolTip: {
      // The full term of the box under the mouse.
      const auto* help = static_cast<QHelpEvent*>(event);
      const int node = NodeAt(graph_, help->pos());
      if (node == 0)
        QToolTip::hideText();
      else
        QToolTip::showText(help->globalPos(), FromCp1252(graph_.Node(node).text), DrawArea);
      return true;
    }
    default:
      return false;
  }
}

void TGraDisForm::Refresh1Click() {
  // The rebuild is only queued here; accept then ends the modal loop, ShowGraph clears showing_,
  // and the message reaches the main window on a later turn.
  PostGraphicsTerm();
  accept();
}

void TGraDisForm::PostGraphicsTerm() {
  // Posted, so that the new graph is built once this window's modal loop has ended and the
  // heading has become the current node's term; a call that comes while the loop is still
  // winding down waits for the next turn.
  QMetaObject::invokeMethod(
      &main_,
      [this] {
        if (showing_)
          PostGraphicsTerm();
        else
          main_.HandleMessage(kGraphicsTermMessage);
      },
      Qt::QueuedConnection);
}

void TGraDisForm::Savepictureas1Click() {
  const QString path =
      QFileDialog::getSaveFileName(this, QStringLiteral("Save picture as"), QString(),
                                   QStringLiteral("SVG picture (*.svg);;PNG picture (*.png)"));
  // The path is empty when the file dialog was cancelled.
  if (!path.isEmpty()) SavePicture(path);
}

void TGraDisForm::SavePicture(const QString& path) {
  const std::string file = path.toStdString();
  // The ending alone picks the format, whatever filter was chosen: "map.SVG" is written as SVG,
  // while "map.png" and a plain "map" both get PNG data.
  if (path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) {
    ReplaceFile(file, SvgPicture(view_));
    return;
  }
  // The picture takes in the view's whole range, not just the visible part. At least one pixel
  // each way is needed, as a painter cannot draw on an empty image.
  QImage image(std::max(1, view_.RangeX()), std::max(1, view_.RangeY()), QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    // The block ends the painter before the image is encoded.
    QPainter painter(&image);
    painter.setFont(font());
    TPainterCanvas canvas(painter);
    view_.PaintPicture(canvas);
  }
  QByteArray png;
  // The PNG is encoded in memory because ReplaceFile takes the file's contents as one piece, as it
  // does for SVG.
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  ReplaceFile(file, std::string_view(png.constData(), static_cast<size_t>(png.size())));
}

}  // namespace ravo
