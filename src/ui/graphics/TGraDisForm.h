// TGraDisForm: the graphic display window, which shows a laid-out graph and edits its boxes.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QMenuBar>
#include <QScrollArea>

#include <functional>

#include "graphics/Graph.h"
#include "graphics/GraphOptions.h"
#include "graphics/GraphView.h"

class QAction;

namespace ravo {

class Travoform;

// Shown modally by a layout. A scroll area holds the drawing area, on which the graph is painted
// through a QPainter canvas, with the current box's handles (Marker resizes it, Marker2 moves it)
// and BottomRightLabel with the layout's time. The logic of every command is the view's; the
// window hands it the sizes and the mouse, and shows what it holds.
class TGraDisForm : public QDialog {
 public:
  // `main` and `options` must outlive the window; the options' text compaction is drawn.
  TGraDisForm(Travoform& main, const TGraphOptions& options, QWidget* parent = nullptr);

  TGraph& Graph() { return graph_; }
  TGraphView& View() { return view_; }

  // The display step of a layout: the view reset with node 1 current, then the window, modally.
  void ShowGraph();
  // Writes what the window shows at scroll 0: SVG for a name ending in ".svg", else PNG. A
  // failure raises EInOutError with its reason and leaves nothing at `path`.
  void SavePicture(const QString& path);
  // The action of a menu item by its name ("Nextnode1", "Horizontalshrink2", ...).
  QAction* Item(const char* name) const;

  QMenuBar* const MainMenu;
  QScrollArea* const ScrollArea;
  QWidget* const DrawArea;
  QWidget* const Marker;
  QWidget* const Marker2;
  QLabel* const BottomRightLabel;

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildMenu();
  QAction* AddItem(QMenu* menu, const char* name, const char* caption, const QKeySequence& shortcut,
                   std::function<void()> command);
  // Runs a command of the view with the window's present sizes, then shows its result.
  void Run(const std::function<void()>& command);
  void Sync();
  // Paint, clicks and tooltips of the drawing area.
  bool DrawAreaEvent(QEvent* event);
  void Refresh1Click();
  // Asks the main window for Graphics > Term once this window's modal loop is over.
  void PostGraphicsTerm();
  void Savepictureas1Click();
  // A drag of one handle: the mouse's moves since the last event go to `move`.
  bool HandleDrag(QEvent* event, const std::function<void()>& down,
                  const std::function<void(int, int)>& move, const std::function<void()>& up);

  Travoform& main_;
  TGraph graph_;
  TGraphView view_;
  QPoint dragFrom_;       // the mouse's last position in a drag, on the screen
  bool syncing_ = false;  // the scroll bars are being set from the view
  bool showing_ = false;  // inside the modal loop of ShowGraph
};

}  // namespace ravo
