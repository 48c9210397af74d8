// BuildExplosionGraph: the graph of the latest explosion's ranked terms and the links between them.
#pragma once

#include <optional>
#include <string>

#include "analysis/Explosion.h"
#include "graphics/Graph.h"
#include "graphics/GraphLayout.h"
#include "graphics/GraphOptions.h"
#include "thesaurus/Thesaurus.h"

namespace ravo {

// Refills the graph with the ranked terms (all, or the options' node count when the extent is
// selective; at most 100) as nodes whose level grows as their weight falls, and the explosion's
// links between them as edges with their linktypes' arrow styles. False, with the graph left as
// it was, when there is no ranked term.
bool FillExplosionGraph(TGraph& graph, const TExplosion& explosion, const TThesaur& thesaurus,
                        const TGraphOptions& options);

// Fills the graph, lays it out and shows it; then the term of the node current when the display
// closed, which the caller makes the heading. Nothing when there was no ranked term.
std::optional<std::string> BuildExplosionGraph(TGraph& graph, const TExplosion& explosion,
                                               const TThesaur& thesaurus,
                                               const TGraphOptions& options, TClock& clock,
                                               TPrompter& prompter, const TShowGraph& show);

}  // namespace ravo
