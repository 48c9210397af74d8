// The graphic commands, from the explosion to the display window and back to the heading.
#include "ui/graphics/GraphicCommands.h"

#include <QLineEdit>

#include <optional>
#include <string>

#include "graphics/ExplosionGraph.h"
#include "platform/Clock.h"
#include "ui/Travoform.h"
#include "ui/WidgetText.h"
#include "ui/graphics/TGraDisForm.h"
#include "ui/graphics/TGraOptForm.h"

namespace ravo {
namespace {

// Builds, lays out and shows the graph of the main window's explosion with the busy cursor up
// until the window appears; then makes the term of the node current at its closing the heading.
void ShowExplosionGraph(Travoform& main) {
  TGraOptForm* options = main.Windows().GraOptForm;
  TGraDisForm* display = main.Windows().GraDisForm;
  if (!options || !display || !main.Thesaurus()) return;
  TPrompter& prompter = main.Prompter();
  bool busy = true;
  prompter.BeginBusy();
  const auto endBusy = [&] {
    if (busy) prompter.EndBusy();
    busy = false;
  };
  std::optional<std::string> heading;
  try {
    heading = BuildExplosionGraph(display->Graph(), main.Analysis().Explosion, *main.Thesaurus(),
                                  options->Options(), SystemClock(), prompter, [&](TGraph&) {
                                    endBusy();
                                    display->ShowGraph();
                                  });
  } catch (...) {
    endBusy();
    throw;
  }
  endBusy();
  main.ExplosionChanged();
  if (heading) main.ShowHeading(*heading);
}

}  // namespace

void GraphicOfTerm(Travoform& main) {
  TGraOptForm* options = main.Windows().GraOptForm;
  if (!options) return;
  if (!main.IsOpen()) {
    // With no thesaurus there is no heading term either.
    main.Prompter().Message(TMsgKind::Warning, "", "No heading term to start from",
                            TMsgButtons::OK);
    return;
  }
  const std::string heading = ToCp1252(main.HeadTermEdit->text());
  if (!main.Analysis().Explosion.ExplodeHeadingForGraphic(*main.Thesaurus(), heading,
                                                          options->Options().SelectiveNodes()))
    return;
  ShowExplosionGraph(main);
}

void GraphicOfExplosion(Travoform& main) {
  ShowExplosionGraph(main);
}

void ShowGraphicOptions(Travoform& main) {
  if (main.Windows().GraOptForm) main.Windows().GraOptForm->exec();
}

}  // namespace ravo
