// LayOutAndShow: lays a graph out in the style of the graphic options and hands it to a display.
#pragma once

#include <functional>

#include "graphics/Graph.h"
#include "graphics/GraphOptions.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"

namespace ravo {

// Shows a laid-out graph: the display window modally, or `ravo graph` printing it. It may set
// the graph's CurrentNode and move boxes.
using TShowGraph = std::function<void(TGraph&)>;

// Warns "Cannot display graphic - no nodes" for an empty graph and returns false. Otherwise
// gives every box the options' size, runs the selected style, moves the graph so that its
// top-left-most box starts at 0, writes the layout's time in days into the status text, shows
// the graph and returns true when the display is done.
bool LayOutAndShow(TGraph& graph, const TGraphOptions& options, TClock& clock, TPrompter& prompter,
                   const TShowGraph& show);

}  // namespace ravo
