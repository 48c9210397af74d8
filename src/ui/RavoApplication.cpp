// TRavoApplication: the error report, the end of each command, the quit on termination signals.
#include "ui/RavoApplication.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <stdexcept>

#include "ui/WidgetText.h"

namespace ravo {

namespace {

// The self-pipe: the handler only writes a byte, the event loop reads it and quits.
int signalPipe[2] = {-1, -1};

extern "C" void NoteTerminationSignal(int signal) {
  const int savedErrno = errno;
  const auto byte = static_cast<unsigned char>(signal);
  [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
  errno = savedErrno;
}

}  // namespace

TRavoApplication* TRavoApplication::instance_ = nullptr;

TRavoApplication::TRavoApplication(int& argc, char** argv) : QApplication(argc, argv) {
  // Only the name, not the display name: Qt would append a display name to every window title.
  setApplicationName(QStringLiteral("Ravo32"));
  instance_ = this;
}

TRavoApplication::~TRavoApplication() {
  instance_ = nullptr;
}

void TRavoApplication::ReportError(const std::exception& error) {
  prompter_.Message(TMsgKind::Error, ToCp1252(applicationName()), error.what(), TMsgButtons::OK);
}

bool TRavoApplication::notify(QObject* receiver, QEvent* event) {
  bool handled = false;
  if (++eventDepth_ == 1) {
    try {
      emit CommandStarted();
    } catch (const std::exception& error) {
      ReportError(error);
    }
  }
  try {
    handled = QApplication::notify(receiver, event);
  } catch (const std::exception& error) {
    ReportError(error);
  }
  if (--eventDepth_ == 0) {
    // Counted as an event, so that a box a receiver shows does not emit again.
    ++eventDepth_;
    emit CommandFinished();
    --eventDepth_;
  }
  return handled;
}

void TRavoApplication::QuitOnTerminationSignals() {
  if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
    throw std::runtime_error("The signal pipe could not be made");
  auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
  connect(notifier, &QSocketNotifier::activated, this, [this] {
    unsigned char bytes[16];
    while (::read(signalPipe[0], bytes, sizeof bytes) > 0) {
    }
    quitSignalled_ = true;
    exit(0);  // ends every running loop, a modal box's too, also before exec (unlike quit)
  });
  struct sigaction action = {};
  action.sa_handler = NoteTerminationSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    struct sigaction old = {};
    if (::sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    ::sigaction(signal, &action, nullptr);
  }
}

int TRavoApplication::Run() {
  // A signal during start-up ended only the loops then running; exec would start afresh.
  return quitSignalled_ ? 0 : exec();
}

}  // namespace ravo
