// TRavoApplication: catches what an event handler throws and reports it through the prompter.
#include "ui/RavoApplication.h"

#include "ui/Cp1252.h"

namespace ravo {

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
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& error) {
    ReportError(error);
    return false;
  }
}

}  // namespace ravo
