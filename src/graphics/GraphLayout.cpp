// LayOutAndShow: the style dispatch, normalising and the timing around a layout.
#include "graphics/GraphLayout.h"

#include <algorithm>
#include <chrono>

#include "graphics/FloatText.h"
#include "graphics/GridLayout.h"
#include "graphics/HierarchicalLayout.h"
#include "graphics/LayoutQuantities.h"
#include "graphics/RingLayout.h"
#include "graphics/SpreadingLayout.h"
#include "graphics/UntangledLayout.h"

namespace ravo {

namespace {

// `clock` and `start` matter only to the grid layout; the other styles work from the graph and the
// quantities alone.
void RunStyle(TGraph& graph, const TGraphOptions& options, const TLayoutQuantities& quantities,
              TClock& clock, TClock::TimePoint start) {
  switch (options.GraphStyle) {
    case TGraphStyle::Spreading:
      LayOutSpreading(graph, quantities);
      break;
    case TGraphStyle::Ring:
      LayOutRing(graph, quantities);
      break;
    case TGraphStyle::Hierarchical:
      LayOutHierarchical(graph, quantities);
      break;
    case TGraphStyle::Untangled:
      LayOutUntangled(graph, quantities);
      break;
    case TGraphStyle::Watanabe:
    case TGraphStyle::Unchecked:
      // Both grid styles share one layout, and the last field is true only for Watanabe.
      LayOutGrid(
          graph, quantities,
          {options.DirectionPreference, clock, start, options.GraphStyle == TGraphStyle::Watanabe});
      break;
  }
}

// Moves the graph so that the smallest X and the smallest Y are 0.
void Normalise(TGraph& graph) {
  // Reads node 1 without a check, so the graph must not be empty; LayOutAndShow returns early in
  // that case.
  int32_t left = graph.Node(1).X;
  int32_t top = graph.Node(1).Y;
  for (int i = 2; i <= graph.NodeCount; ++i) {
    left = std::min(left, graph.Node(i).X);
    top = std::min(top, graph.Node(i).Y);
  }
  // A second pass is needed because the minimum is known only after every node has been seen. X
  // values 30, -10 and 5 become 40, 0 and 15.
  for (int i = 1; i <= graph.NodeCount; ++i) {
    graph.Node(i).X -= left;
    graph.Node(i).Y -= top;
  }
}

}  // namespace

bool LayOutAndShow(TGraph& graph, const TGraphOptions& options, TClock& clock, TPrompter& prompter,
                   const TShowGraph& show) {
  if (graph.NodeCount == 0) {
    prompter.Message(TMsgKind::Warning, "", "Cannot display graphic - no nodes", TMsgButtons::OK);
    return false;
  }
  const TLayoutQuantities quantities = LayoutQuantities(graph, options);
  {
    // The inner block ends the busy scope before show() runs, so the display is not opened while
    // it is still active.
    TBusyScope busy(prompter);
    // Heights are set before the style runs, so each layout starts with them in place.
    for (int i = 1; i <= graph.NodeCount; ++i) graph.Node(i).H = quantities.BoxHeight;
    const TClock::TimePoint start = clock.Now();
    RunStyle(graph, options, quantities, clock, start);
    // Must follow the layout, which may leave boxes at any offset, and precede show(), which gets
    // the final positions. Its time is counted in the status text too.
    Normalise(graph);
    // The ratio 86400 makes one unit a day of 86400 seconds, so a layout of one second is written
    // as "1.15740740740741E-5".
    const std::chrono::duration<double, std::ratio<86400>> days = clock.Now() - start;
    graph.StatusText = FloatToStr(days.count());
  }
  show(graph);
  return true;
}

}  // namespace ravo
