// The graphic display's commands and drawing over a TGraph.
#include "graphics/GraphView.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "graphics/CompactLabel.h"
#include "graphics/SvgCanvas.h"

namespace ravo {
namespace {

// The nearest integer, halves to the even neighbour (the default rounding mode).
double Nearest(double value) {
  return std::nearbyint(value);
}

// Working on doubles lets callers test a result before it is narrowed to int. A NaN fails the
// comparison and so counts as outside the limit.
bool WithinLimit(double value) {
  return std::fabs(value) <= TGraphView::kMaxGraphCoordinate;
}

// The new boxes of a scaling, given only when every edge stays within the limit.
bool CommitBoxes(TGraph& graph, const std::vector<TViewRect>& boxes) {
  // Every box is checked before the first one is written, so a refused scaling leaves the whole
  // graph as it was. The callers have already checked X, Y, W and H; this adds the right and
  // bottom edges.
  for (const TViewRect& box : boxes)
    if (!WithinLimit(static_cast<double>(box.X) + box.W) ||
        !WithinLimit(static_cast<double>(box.Y) + box.H))
      return false;
  for (int i = 1; i <= graph.NodeCount; ++i) {
    GraphNode& node = graph.Node(i);
    // Nodes count from 1, the vector from 0.
    const TViewRect& box = boxes[static_cast<size_t>(i - 1)];
    node.X = box.X;
    node.Y = box.Y;
    node.W = box.W;
    node.H = box.H;
  }
  return true;
}

// A coordinate of local scaling: unchanged before the box, stretched inside it, moved by the
// box's change after it.
double LocalCoordinate(double u, double start, double size, double factor) {
  // With start 100, size 50 and factor 2, 90 stays 90, 120 becomes 140, and 300 becomes 350. Both
  // formulas agree at the far edge (150 becomes 200), so neighbours do not jump there.
  if (u < start) return u;
  if (u < start + size) return u + Nearest((factor - 1) * (u - start));
  return u + Nearest((factor - 1) * size);
}

// A value already checked to lie within the limit, as a coordinate.
int Coordinate(double value) {
  return static_cast<int>(value);
}

// The two ends of an edge along one axis when the boxes do not overlap on it: from the side of
// box a that faces box b to the side of b that faces a.
void FacingSides(int aStart, int aSize, int bStart, int bSize, int& from, int& to) {
  // With a at 0 to 10 and b starting at 30, the line runs from 10 to 30; with the two swapped,
  // from 30 to 10. Equal starts take the second branch.
  if (bStart > aStart) {
    from = aStart + aSize;
    to = bStart;
  } else {
    from = aStart;
    to = bStart + bSize;
  }
}

TPenStyle LevelPen(uint8_t level) {
  switch (level) {
    case 1:
      return TPenStyle::Dash;
    case 2:
      return TPenStyle::Dot;
    case 3:
      return TPenStyle::DashDot;
    case 4:
      return TPenStyle::DashDotDot;
    default:
      return TPenStyle::Solid;
  }
}

}  // namespace

// Returns null for an empty graph or a current index out of range, so callers test the result
// before using it.
const GraphNode* TGraphView::CurrentNode() const {
  const int current = graph_.CurrentNode;
  if (current < 1 || current > graph_.NodeCount) return nullptr;
  return &graph_.Node(current);
}

void TGraphView::ClampScroll() {
  // The inner max keeps the upper bound from dropping below 0, which std::clamp requires. A graph
  // narrower than the window is thus pinned at 0.
  scrollX_ = std::clamp(scrollX_, 0, std::max(0, rangeX_ - ClientWidth));
  scrollY_ = std::clamp(scrollY_, 0, std::max(0, rangeY_ - ClientHeight));
}

void TGraphView::ScrollTo(int x, int y) {
  scrollX_ = x;
  scrollY_ = y;
  ClampScroll();
}

void TGraphView::ScrollInView(const TViewRect& rect) {
  const auto axis = [](int& position, int start, int size, int client) {
    // A rectangle starting at 600 with size 8, seen through a client of 544 at position 0, moves
    // the position by 8 + 600 - 544 = 64, just enough to show its end. One larger than the client
    // is aligned by its start instead, because min(size, client) cancels the client size.
    const int left = start - position;
    if (left < 0) {
      position += left;
    } else if (left + size > client) {
      position += std::min(size, client) + left - client;
    }
  };
  axis(scrollX_, rect.X, rect.W, ClientWidth);
  axis(scrollY_, rect.Y, rect.H, ClientHeight);
  ClampScroll();
}

void TGraphView::ResetView() {
  UpdateScrollRange();
  scrollX_ = 0;
  scrollY_ = 0;
}

void TGraphView::FormActivate() {
  for (int i = 1; i <= graph_.NodeCount; ++i) {
    if (graph_.Node(i).id == 0) {
      graph_.CurrentNode = i;
      break;
    }
  }
  // The range must be current before SelectNode, whose scrolling is clamped against it.
  UpdateScrollRange();
  SelectNode(graph_.CurrentNode);
  resizing_ = false;
  moving_ = false;
}

// The label and the range follow from the furthest box edges: a right edge at 500 puts the label
// at 600 and the range at 650. The maxima start at 0, so an empty graph still gets a range of 150.
// Call this after any change to the boxes, since the scroll positions, the label and the picture
// size depend on it.
void TGraphView::UpdateScrollRange() {
  int right = 0;
  int bottom = 0;
  for (int i = 1; i <= graph_.NodeCount; ++i) {
    const GraphNode& node = graph_.Node(i);
    right = std::max(right, node.X + node.W);
    bottom = std::max(bottom, node.Y + node.H);
  }
  labelX_ = right + 100;
  labelY_ = bottom + 100;
  rangeX_ = right + 150;
  rangeY_ = bottom + 150;
  ClampScroll();
}

void TGraphView::SelectNode(int index) {
  if (index < 1 || index > graph_.NodeCount) return;
  graph_.CurrentNode = index;
  const GraphNode& node = graph_.Node(index);
  const int halfChar = graph_.CharWidth / 2;
  // The handle's top-left corner sits exactly on the box's lower right corner; MarkerMouseUp
  // relies on this to read the new size from the handle's position.
  marker_ = {node.X + node.W, node.Y + node.H, kMarkerSize, kMarkerSize};
  // The outline starts half a character in, where DrawNode draws the left side of the rectangle.
  marker2_ = {node.X + halfChar, node.Y, node.W - halfChar, node.H};
  ScrollInView(marker_);
  // Coming second, the outline wins when the window cannot show both it and the handle.
  ScrollInView(marker2_);
  const bool visible = node.X >= scrollX_ && node.Y >= scrollY_ &&
                       node.X + node.W <= scrollX_ + ClientWidth &&
                       node.Y + node.H <= scrollY_ + ClientHeight;
  if (!visible) CenterCurrentNode();
}

void TGraphView::NextNode() {
  SelectNode(graph_.CurrentNode < graph_.NodeCount ? graph_.CurrentNode + 1 : 1);
}

void TGraphView::CenterCurrentNode() {
  const GraphNode* node = CurrentNode();
  if (!node) return;
  ScrollTo(node->X + node->W / 2 - WindowWidth / 2, node->Y + node->H / 2 - WindowHeight / 2);
}

// The new boxes are collected first and stored together, so one unsuitable box cancels the scaling
// for all of them.
void TGraphView::ScaleGlobal(double h, double v) {
  std::vector<TViewRect> boxes;
  for (int i = 1; i <= graph_.NodeCount; ++i) {
    const GraphNode& node = graph_.Node(i);
    // The unrounded sizes are compared: with a character width of 8, a box 12 wide and a factor of
    // 0.5, 6 is below 8 and nothing changes.
    if (node.W * h < graph_.CharWidth || node.H * v < graph_.LineHeight) return;
    const double x = Nearest(node.X * h);
    const double y = Nearest(node.Y * v);
    const double w = Nearest(node.W * h);
    const double height = Nearest(node.H * v);
    if (!WithinLimit(x) || !WithinLimit(y) || !WithinLimit(w) || !WithinLimit(height)) return;
    boxes.push_back({Coordinate(x), Coordinate(y), Coordinate(w), Coordinate(height)});
  }
  if (!CommitBoxes(graph_, boxes)) return;
  UpdateScrollRange();
  // Selecting the same node again places the handles on the scaled box.
  SelectNode(graph_.CurrentNode);
}

void TGraphView::ScaleLocal(double h, double v) {
  const GraphNode* current = CurrentNode();
  if (!current) return;
  const double x0 = current->X;
  const double y0 = current->Y;
  const double w0 = current->W;
  const double h0 = current->H;
  std::vector<TViewRect> boxes;
  for (int i = 1; i <= graph_.NodeCount; ++i) {
    const GraphNode& node = graph_.Node(i);
    const double x = LocalCoordinate(node.X, x0, w0, h);
    const double y = LocalCoordinate(node.Y, y0, h0, v);
    // The width is the distance between the two mapped edges, so a box only partly beside the
    // current one stretches partly. With the current box at 100, 50 wide, and a factor of 2, a box
    // from 120 to 220 becomes 140 to 270, 130 wide. The floor of 1 keeps a shrinking box from
    // vanishing.
    const double w =
        std::max(1.0, LocalCoordinate(static_cast<double>(node.X) + node.W, x0, w0, h) - x);
    const double height =
        std::max(1.0, LocalCoordinate(static_cast<double>(node.Y) + node.H, y0, h0, v) - y);
    if (!WithinLimit(x) || !WithinLimit(y) || !WithinLimit(w) || !WithinLimit(height)) return;
    boxes.push_back({Coordinate(x), Coordinate(y), Coordinate(w), Coordinate(height)});
  }
  if (!CommitBoxes(graph_, boxes)) return;
  UpdateScrollRange();
  SelectNode(graph_.CurrentNode);
}

void TGraphView::ShowFullTexts(TCanvas& measure) {
  const int remembered = graph_.CurrentNode;
  const int charWidth = graph_.CharWidth;
  const int lineHeight = graph_.LineHeight;
  for (int i = 1; i <= graph_.NodeCount; ++i) {
    // ScaleLocal works on the current node, so each node is made current before it is measured.
    SelectNode(i);
    const GraphNode& node = graph_.Node(i);
    // Widening comes first because the wrapped height depends on the width. A box 40 wide with
    // 8-pixel characters gets the factor 128 / 40 = 3.2. The max(1, ...) guards the division.
    if (node.W < 16 * charWidth) ScaleLocal(16.0 * charWidth / std::max(1, node.W), 1);
    // The margins match DrawNode: one character at each side, and the line height added below is
    // half a line above and below the text.
    const int height = measure.WrappedHeight(node.W - 2 * charWidth, Label(i));
    if (node.H < height + lineHeight)
      ScaleLocal(1, static_cast<double>(height + lineHeight) / std::max(1, node.H));
  }
  SelectNode(remembered);
}

void TGraphView::FormMouseDown(int x, int y) {
  for (int i = 1; i <= graph_.NodeCount; ++i) {
    const GraphNode& node = graph_.Node(i);
    // The right and bottom edges are exclusive. The lowest index wins where boxes overlap, and a
    // click outside them keeps the current node.
    if (node.X <= x && x < node.X + node.W && node.Y <= y && y < node.Y + node.H) {
      SelectNode(i);
      return;
    }
  }
}

void TGraphView::MarkerMouseDown() {
  resizing_ = true;
}

// Only the handle moves with each step; the boxes keep their sizes until MarkerMouseUp.
void TGraphView::MarkerMouseMove(int dx, int dy) {
  if (!resizing_) return;
  marker_.X += dx;
  marker_.Y += dy;
}

void TGraphView::MarkerMouseUp() {
  if (!resizing_) return;
  resizing_ = false;
  const GraphNode* node = CurrentNode();
  if (!node) return;
  // The handle's offset from the box's corner is the wanted size: for a box at 100, 50 wide, a
  // handle dropped at 175 gives 75 and a factor of 1.5. An offset of zero or less changes no box
  // and puts the handle back.
  const int bx = marker_.X - node->X;
  const int by = marker_.Y - node->Y;
  if (bx > 0 && by > 0)
    ScaleLocal(static_cast<double>(bx) / node->W, static_cast<double>(by) / node->H);
  else
    SelectNode(graph_.CurrentNode);
}

void TGraphView::Marker2MouseDown() {
  // Requiring a current node here lets Marker2MouseUp use the current index without testing it
  // again.
  moving_ = CurrentNode() != nullptr;
}

void TGraphView::Marker2MouseMove(int dx, int dy) {
  if (!moving_) return;
  marker2_.X += dx;
  marker2_.Y += dy;
}

void TGraphView::Marker2MouseUp() {
  if (!moving_) return;
  moving_ = false;
  GraphNode& node = graph_.Node(graph_.CurrentNode);
  // The outline's half-character offset is taken off again, leaving the box's old position plus
  // the distance dragged. A move past the limit is dropped, and SelectNode then returns the
  // outline to the box.
  const double x = static_cast<double>(node.X) + (marker2_.X - (node.X + graph_.CharWidth / 2));
  const double y = static_cast<double>(node.Y) + (marker2_.Y - node.Y);
  if (WithinLimit(x + node.W) && WithinLimit(x) && WithinLimit(y + node.H) && WithinLimit(y)) {
    node.X = Coordinate(x);
    node.Y = Coordinate(y);
  }
  // The scroll range grows with a box moved past it, so that the box can still be reached.
  UpdateScrollRange();
  SelectNode(graph_.CurrentNode);
}

std::string TGraphView::Label(int index) const {
  return CompactLabel(graph_.Node(index).text, compactionFlags_);
}

void TGraphView::Paint(TCanvas& canvas) const {
  for (int i = 1; i <= graph_.NodeCount; ++i) DrawNode(canvas, i);
  for (int k = 1; k <= graph_.EdgeCount; ++k) {
    const GraphEdge& edge = graph_.Edge(k);
    DrawEdge(canvas, edge.from, edge.to, edge.style);
  }
}

void TGraphView::PaintPicture(TCanvas& canvas) const {
  Paint(canvas);
  // The label is as wide as its text; what passes the scroll range is outside the picture.
  canvas.FontColor = kBlack;
  canvas.TextLine(labelX_, labelY_, graph_.StatusText, labelX_, labelY_,
                  labelX_ + canvas.TextWidth(graph_.StatusText), labelY_ + canvas.LineHeight());
}

void TGraphView::DrawNode(TCanvas& canvas, int index) const {
  const GraphNode& node = graph_.Node(index);
  // The canvas's pen and font settings are saved here and restored at the end, so one node's
  // colours and dashes do not reach what is drawn next.
  const TColor penColor = canvas.PenColor;
  const TPenStyle penStyle = canvas.PenStyle;
  const TColor fontColor = canvas.FontColor;
  const TColor color = index == graph_.CurrentNode ? kBlue : kBlack;
  canvas.PenColor = color;
  canvas.FontColor = color;
  canvas.PenStyle = LevelPen(node.level);
  const int charWidth = graph_.CharWidth;
  const int lineHeight = graph_.LineHeight;
  canvas.Rectangle(node.X + charWidth / 2, node.Y, node.X + node.W, node.Y + node.H);
  canvas.DrawWrapped(node.X + charWidth, node.Y + lineHeight / 2, node.X + node.W - charWidth,
                     node.Y + node.H - lineHeight / 2, Label(index));
  canvas.PenColor = penColor;
  canvas.PenStyle = penStyle;
  canvas.FontColor = fontColor;
}

void TGraphView::DrawEdge(TCanvas& canvas, int from, int to, int style) const {
  if (style < 1 || style > 7) return;
  const GraphNode& a = graph_.Node(from);
  const GraphNode& b = graph_.Node(to);
  int x1 = 0;
  int y1 = 0;
  int x2 = 0;
  int y2 = 0;
  // The comparisons include equality, so boxes that merely touch count as overlapping.
  const bool overlapX = a.X <= b.X + b.W && b.X <= a.X + a.W;
  const bool overlapY = a.Y <= b.Y + b.H && b.Y <= a.Y + a.H;
  if (overlapX) {
    // A straight vertical line runs through the middle of the shared span: boxes spanning 0 to 100
    // and 60 to 200 are joined at x = (60 + 100) / 2 = 80. This case also takes boxes that overlap
    // on both axes.
    x1 = x2 = (std::max(a.X, b.X) + std::min(a.X + a.W, b.X + b.W)) / 2;
    FacingSides(a.Y, a.H, b.Y, b.H, y1, y2);
  } else if (overlapY) {
    y1 = y2 = (std::max(a.Y, b.Y) + std::min(a.Y + a.H, b.Y + b.H)) / 2;
    FacingSides(a.X, a.W, b.X, b.W, x1, x2);
  } else {
    // Without overlap on either axis, the line joins the two nearest corners.
    FacingSides(a.X, a.W, b.X, b.W, x1, x2);
    FacingSides(a.Y, a.H, b.Y, b.H, y1, y2);
  }
  const TPenStyle penStyle = canvas.PenStyle;
  const TColor penColor = canvas.PenColor;
  canvas.PenColor = kBlack;
  canvas.PenStyle = style == 1 || style == 7   ? TPenStyle::Dot
                    : style == 2 || style == 3 ? TPenStyle::Dash
                                               : TPenStyle::Solid;
  // The style also decides the direction: 2, 5 and 7 put the head at `to`, while 1, 3 and 4 swap
  // the ends to put it at `from`. Style 6 has a head at both ends, the second drawn without
  // repeating the line.
  switch (style) {
    case 2:
    case 5:
    case 7:
      DrawArrowLine(canvas, x1, y1, x2, y2);
      break;
    case 1:
    case 3:
    case 4:
      DrawArrowLine(canvas, x2, y2, x1, y1);
      break;
    case 6:
      DrawArrowLine(canvas, x1, y1, x2, y2);
      DrawArrowHead(canvas, x2, y2, x1, y1);
      break;
    default:
      break;
  }
  canvas.PenStyle = penStyle;
  canvas.PenColor = penColor;
}

void TGraphView::DrawArrowLine(TCanvas& canvas, int x1, int y1, int x2, int y2) {
  canvas.Line(x1, y1, x2, y2);
  DrawArrowHead(canvas, x1, y1, x2, y2);
}

void TGraphView::DrawArrowHead(TCanvas& canvas, int x1, int y1, int x2, int y2) {
  const double dx = x1 - x2;
  const double dy = y1 - y2;
  const double length = std::sqrt(dx * dx + dy * dy);
  // Coinciding ends give no direction and would divide by zero below.
  if (length == 0) return;
  // (ux, uy) points back along the line, about 4 pixels long. For a line from (0, 0) to (100, 0)
  // it is (-4, 0), so both strokes start at (96, 0) and end at (84, -4) and (84, 4).
  const int ux = static_cast<int>(Nearest(4 * dx / length));
  const int uy = static_cast<int>(Nearest(4 * dy / length));
  const TPenStyle penStyle = canvas.PenStyle;
  canvas.PenStyle = TPenStyle::Solid;
  const int tipX = x2 + ux;
  const int tipY = y2 + uy;
  canvas.Line(tipX, tipY, x2 + 4 * ux - uy, y2 + 4 * uy + ux);
  canvas.Line(tipX, tipY, x2 + 4 * ux + uy, y2 + 4 * uy - ux);
  canvas.PenStyle = penStyle;
}

std::string SvgPicture(const TGraphView& view) {
  // The ranges are 0 until UpdateScrollRange has run, so the view needs that call before its
  // picture is taken.
  TSvgCanvas canvas(view.RangeX(), view.RangeY(), view.Graph().CharWidth, view.Graph().LineHeight);
  view.PaintPicture(canvas);
  return canvas.Finish();
}

}  // namespace ravo
