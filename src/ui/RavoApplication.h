// TRavoApplication: the desktop program's QApplication, with the general error report.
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
 public:
  // Names the application "Ravo32". REQUIRES: no other TRavoApplication exists.
  TRavoApplication(int& argc, char** argv);
  ~TRavoApplication() override;
  TRavoApplication(const TRavoApplication&) = delete;
  TRavoApplication& operator=(const TRavoApplication&) = delete;

  // REQUIRES: a TRavoApplication exists.
  static TRavoApplication& Instance() { return *instance_; }

  TQtPrompter& Prompter() { return prompter_; }

  // The general error report: the exception's text (cp1252, like every text of the core) in an
  // error box with an OK button, titled with the application's name.
  void ReportError(const std::exception& error);

  // Reports what an event handler throws. This is the last net: Qt's own frames are built without
  // cleanups for exceptions, so one that unwinds through them (a slot called from a widget's
  // event code) leaks what they held; commands are connected through Guarded instead.
  bool notify(QObject* receiver, QEvent* event) override;

 private:
  static TRavoApplication* instance_;
  TQtPrompter prompter_;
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
