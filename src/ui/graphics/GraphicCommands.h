// The main window's graphic commands: the graphic of the heading term, of the latest explosion,
// and the graphic options.
#pragma once

namespace ravo {

class Travoform;

// Graphics > Term: explodes the heading term for a graphic and shows the graph of the result;
// "No heading term to start from" when there is no heading (or no thesaurus). When the display
// closes, its current node's term becomes the heading.
void GraphicOfTerm(Travoform& main);
// Graphics > Explosion: the graph of the latest explosion's ranked terms; nothing when there
// are none.
void GraphicOfExplosion(Travoform& main);
// Other > Graphic options, modal.
void ShowGraphicOptions(Travoform& main);

}  // namespace ravo
