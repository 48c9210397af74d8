// TGraphView: the graphic display window's logic over a laid-out graph, without the window.
#pragma once

#include <cstdint>
#include <string>

#include "graphics/Canvas.h"
#include "graphics/Graph.h"

namespace ravo {

// A rectangle by its top-left corner and size, in graph coordinates.
struct TViewRect {
  int X = 0;
  int Y = 0;
  int W = 0;
  int H = 0;
  bool operator==(const TViewRect&) const = default;
};

// The current node, the handles on its box (Marker, the resize handle at its lower right corner;
// Marker2, the outline that moves it), the scroll positions and ranges, and every command of the
// window that changes them or the boxes. The window tells the view its sizes and shows what the
// view holds after each command; positions are graph coordinates, which the window's scrolled
// drawing area shows minus the scroll positions.
//
// No scaling puts a box edge more than kMaxGraphCoordinate pixels from the origin, and local
// scaling keeps every box at least one pixel wide and high, so that coordinates never overflow
// and no box becomes one that global scaling or Show full texts cannot work with.
class TGraphView {
 public:
  static constexpr int kMarkerSize = 8;
  static constexpr int kMaxGraphCoordinate = 10'000'000;

  // `graph` must outlive the view. `compactionFlags` are the label compactions of the drawing.
  TGraphView(TGraph& graph, const uint8_t& compactionFlags)
      : graph_(graph), compactionFlags_(compactionFlags) {}

  TGraph& Graph() const { return graph_; }
  int Current() const { return graph_.CurrentNode; }
  // The node whose term becomes the heading when the window closes, or nothing.
  const GraphNode* CurrentNode() const;

  // The window's drawing area (client) and outer size.
  int ClientWidth = 544;
  int ClientHeight = 375;
  int WindowWidth = 544;
  int WindowHeight = 375;

  int ScrollX() const { return scrollX_; }
  int ScrollY() const { return scrollY_; }
  int RangeX() const { return rangeX_; }
  int RangeY() const { return rangeY_; }
  // Scrolls to (x, y), kept within the ranges.
  void ScrollTo(int x, int y);
  void ScrollBy(int dx, int dy) { ScrollTo(scrollX_ + dx, scrollY_ + dy); }

  TViewRect Marker() const { return marker_; }
  TViewRect Marker2() const { return marker2_; }
  // Marker2's pen: clear, except dotted while it is dragged.
  bool Marker2Shown() const { return moving_; }
  bool Resizing() const { return resizing_; }
  bool Moving() const { return moving_; }
  // Where BottomRightLabel stands; it shows the graph's status text.
  int LabelX() const { return labelX_; }
  int LabelY() const { return labelY_; }

  // After a new layout: the scroll range from the boxes, both scroll positions 0, node 1 current.
  void ResetView();
  // When the window is shown: the node of id 0 (the heading of a graphic of a term), if any,
  // becomes current; the drags end.
  void FormActivate();
  void UpdateScrollRange();
  // Makes node `index` current (ignored unless 1 to the node count), puts the handles on its box
  // and scrolls them into view, centring the box when it is not then wholly visible.
  void SelectNode(int index);
  // The node after the current one, node 1 after the last.
  void NextNode();
  void CenterCurrentNode();
  // Every box scaled by the factors, unless one would become narrower than a character or lower
  // than a line, or an edge would pass kMaxGraphCoordinate.
  void ScaleGlobal(double h, double v);
  // The current box scaled by the factors, what lies right of or below it moved by the change.
  void ScaleLocal(double h, double v);
  // Widens every box to 16 characters and heightens it to hold its wrapped label and a line,
  // as `measure` measures text.
  void ShowFullTexts(TCanvas& measure);
  // A click on the background at graph point (x, y): the first box holding it becomes current.
  void FormMouseDown(int x, int y);

  // Dragging Marker resizes the current box: its lower right corner lands on the handle.
  void MarkerMouseDown();
  void MarkerMouseMove(int dx, int dy);
  void MarkerMouseUp();
  // Dragging Marker2 moves the current box by the distance the outline was dragged.
  void Marker2MouseDown();
  void Marker2MouseMove(int dx, int dy);
  void Marker2MouseUp();

  // The node's label as drawn: its term compacted.
  std::string Label(int index) const;
  // FormPaint: every box in index order, then every edge in table order.
  void Paint(TCanvas& canvas) const;
  // What the window shows at scroll 0: the boxes, the edges and the status text where
  // BottomRightLabel stands (the picture that is saved).
  void PaintPicture(TCanvas& canvas) const;
  void DrawNode(TCanvas& canvas, int index) const;
  void DrawEdge(TCanvas& canvas, int from, int to, int style) const;
  // The line from (x1, y1) to (x2, y2) with an arrowhead at (x2, y2) in a solid pen.
  static void DrawArrowLine(TCanvas& canvas, int x1, int y1, int x2, int y2);
  // The arrowhead alone, at (x2, y2), pointing away from (x1, y1).
  static void DrawArrowHead(TCanvas& canvas, int x1, int y1, int x2, int y2);

 private:
  // Moves the scroll positions so that `rect` is visible, as much of it as fits.
  void ScrollInView(const TViewRect& rect);
  void ClampScroll();

  TGraph& graph_;
  const uint8_t& compactionFlags_;
  int scrollX_ = 0;
  int scrollY_ = 0;
  int rangeX_ = 0;
  int rangeY_ = 0;
  int labelX_ = 0;
  int labelY_ = 0;
  TViewRect marker_;
  TViewRect marker2_;
  bool resizing_ = false;
  bool moving_ = false;
};

// The picture PaintPicture draws, as an SVG document the size of the scroll range, its text one
// character width of the graph per byte and one line height per line.
std::string SvgPicture(const TGraphView& view);

}  // namespace ravo
