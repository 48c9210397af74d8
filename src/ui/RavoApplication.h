// TRavoApplication: the QApplication, with the error report, command ends and quitting on signals.
#pragma once

#include <QApplication>

#include <exception>
#include <utility>

#include "ui/QtPrompter.h"

namespace ravo {

// Owns the program's one TQtPrompter, so that windows created after it can be given it. An
// exception a command leaves uncaught ends only that command: the general error report shows its
// text, and the program goes on.
class TRavoApplication : public QApplication {
  Q_OBJECT

 public:
  // Names the application "Ravo32". REQUIRES: no other TRavoApplication exists.
  TRavoApplication(int& argc, char** argv);
  ~TRavoApplication() override;
  TRavoApplication(const TRavoApplication&) = delete;
  TRavoApplication& operator=(const TRavoApplication&) = delete;

  // REQUIRES: a TRavoApplication exists.
  static TRavoApplication& Instance() { return *instance_; }

  TQtPrompter& Prompter() { return prompter_; }

  // From now on SIGTERM, SIGINT and SIGHUP end the program as closing the main window does: every
  // event loop ends, Run returns 0 and the windows, with the open thesaurus, are freed as main
  // returns. A signal the program was started with ignored (nohup) stays ignored. Call once.
  void QuitOnTerminationSignals();
  // Runs the event loop until the main window closes or such a signal arrives, even one that
  // came during start-up; returns the loop's result, 0 after a signal.
  int Run();

  // The general error report: the exception's text (cp1252, like every text of the core) in an
  // error box with an OK button, titled with the application's name.
  void ReportError(const std::exception& error);

  // Reports what an event handler throws. This is the last net: Qt's own frames are built without
  // cleanups for exceptions, so one that unwinds through them (a slot called from a widget's
  // event code) leaks what they held; commands are connected through Guarded instead.
  // Every command, whatever started it (a key, a click, a menu, a remote call), runs inside one
  // event of the loop: CommandStarted is emitted before that outermost event is delivered and
  // CommandFinished when it is over.
  bool notify(QObject* receiver, QEvent* event) override;

 signals:
  // The event in which a command may have run is over, as are the modal loops it opened; what
  // the command changed is to be complete in the file now. Receivers connect through Guarded.
  void CommandFinished();
  // An outermost event, in which a command may run, is about to be delivered.
  void CommandStarted();

 private:
  static TRavoApplication* instance_;
  TQtPrompter prompter_;
  int eventDepth_ = 0;  // the events being delivered, one inside another
  bool quitSignalled_ = false;
};

// Wraps a command for connecting to a signal: the signal's arguments are ignored, and what the
// command throws is given to the general error report before it can reach Qt's frames.
template <typename Command>
auto Guarded(Command command) {
  return [command = std::move(command)](auto&&...) {
    try {
      command();
    } catch (const std::exception& error) {
      TRavoApplication::Instance().ReportError(error);
    }
  };
}

}  // namespace ravo
