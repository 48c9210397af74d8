// ravo32: the desktop program's start-up: splash, the windows in their order, the command line.
#include <memory>
#include <string>
#include <utility>

#include "thesaurus/WordLists.h"
#include "ui/CommandLine.h"
#include "ui/RavoApplication.h"
#include "ui/RavoDBusService.h"
#include "ui/RavoWindows.h"
#include "ui/TAncForm.h"
#include "ui/TIDBForm.h"
#include "ui/TIDBNewForm.h"
#include "ui/TTheAboutForm.h"
#include "ui/TTheChkForm.h"
#include "ui/TTheClipForm.h"
#include "ui/TTheIncForm.h"
#include "ui/TTheLtpForm.h"
#include "ui/TTheProForm.h"
#include "ui/TTheSplForm.h"
#include "ui/TTheTermForm.h"
#include "ui/TTheTraForm.h"
#include "ui/Travoform.h"
#include "ui/Tthelinform.h"
#include "ui/analysis/TTheExpForm.h"
#include "ui/analysis/TTheSpeForm.h"
#include "ui/graphics/TGraDisForm.h"
#include "ui/graphics/TGraOptForm.h"
#include "ui/output/TTheAscForm.h"
#include "ui/output/TTheOptForm.h"
#include "ui/output/TThePreForm.h"
#include "ui/output/TTheRepForm.h"
#include "ui/output/TTheSkoForm.h"
#include "ui/output/TTheTxtForm.h"
#include "ui/output/TTheXMLForm.h"

namespace {

// Creates one of the program's windows and enters it in the registry.
template <typename Window, typename... Arguments>
std::unique_ptr<Window> Create(Window*& entry, Arguments&&... arguments) {
  auto window = std::make_unique<Window>(std::forward<Arguments>(arguments)...);
  entry = window.get();
  return window;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace ravo;
  TRavoApplication app(argc, argv);  // takes the toolkit's own options out of argv
  app.QuitOnTerminationSignals();

  auto splash = std::make_unique<TTheSplForm>();
  splash->repaint();
  TRavoApplication::processEvents();

  // The stop and suffix lists of the run: TAncForm loads them, every thesaurus uses them.
  TAncillaryLists wordLists;
  TQtPrompter& prompter = app.Prompter();
  TRavoWindows windows;

  // In the order of creation. Every other window is a child of the main one, so that closing the
  // main window ends the program, and each is destroyed before it.
  Travoform ravoform(windows, prompter, wordLists);
  windows.ravoform = &ravoform;
  auto ancForm = Create(windows.AncForm, wordLists, &ravoform);
  auto optForm = Create(windows.TheOptForm, ravoform, &ravoform);
  auto preForm = Create(windows.ThePreForm, ravoform, &ravoform);
  auto thelinform = Create(windows.thelinform, ravoform, &ravoform);
  auto clipForm = Create(windows.TheClipForm, ravoform, &ravoform);
  auto termForm = Create(windows.TheTermForm, &ravoform);
  auto aboutForm = Create(windows.TheAboutForm, prompter, &ravoform);
  auto ltpForm = Create(windows.TheLtpForm, ravoform, &ravoform);
  auto expForm = Create(windows.TheExpForm, ravoform, &ravoform);
  auto incForm = Create(windows.TheIncForm, ravoform, &ravoform);
  auto repForm = Create(windows.TheRepForm, ravoform, &ravoform);
  auto graOptForm = Create(windows.GraOptForm, &ravoform);
  auto graDisForm = Create(windows.GraDisForm, ravoform, graOptForm->Options(), &ravoform);
  auto ascForm = Create(windows.TheAscForm, ravoform, &ravoform);
  auto speForm = Create(windows.TheSpeForm, ravoform, &ravoform);
  auto traForm = Create(windows.TheTraForm, ravoform, &ravoform);
  auto proForm = Create(windows.TheProForm, &ravoform);
  prompter.SetProgressWindow(proForm.get());
  auto idbForm = Create(windows.IDBForm, &ravoform);
  auto txtForm = Create(windows.TheTxtForm, ravoform, &ravoform);
  auto xmlForm = Create(windows.TheXMLForm, ravoform, &ravoform);
  auto idbNewForm = Create(windows.IDBNewForm, prompter, &ravoform);
  auto chkForm = Create(windows.TheChkForm, ravoform, &ravoform);
  auto skoForm = Create(windows.TheSkoForm, ravoform, &ravoform);

  // Other programs reach the main window's remote commands once every window exists; without a
  // session bus the program runs without them.
  TRavoDBusService remoteCommands(ravoform);
  remoteCommands.Register(QDBusConnection::sessionBus());

  splash.reset();
  ravoform.show();
  ravoform.raise();
  ravoform.activateWindow();

  // One optional argument, the thesaurus to open; an option such as "/p" is no file.
  if (argc > 1 && ravo::IsThesaurusArgument(argv[1])) {
    const std::string path = argv[1];
    Guarded([&] { ravoform.OpenThesaurus(path); })();
  }
  return app.Run();
}
