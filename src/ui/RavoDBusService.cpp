// TRavoDBusService: the main window's remote commands on the session bus.
#include "ui/RavoDBusService.h"

#include <QMetaObject>

#include <cstdio>

#include "ui/RavoApplication.h"
#include "ui/Travoform.h"
#include "ui/WidgetText.h"
#include "ui/analysis/ClipboardAnalysis.h"

namespace ravo {

namespace {

// Lets other programs drive the main window over the session bus, in two ways. Numbered messages
// and commands are queued: the call returns at once, the work runs later from the event loop, and
// Done with the same number tells its end. The text analyses run inside the call, since their
// result is the reply. A failed registration is told on stderr and returned as false.
void ReportNoService(const char* reason) {
  std::fprintf(stderr, "ravo32: remote commands are off (%s)\n", reason);
}

}  // namespace

TRavoDBusService::TRavoDBusService(Travoform& main) : main_(main) {}

TRavoDBusService::~TRavoDBusService() {
  // `bus_` is set only once both registrations have succeeded, so otherwise there is nothing to
  // undo.
  if (!bus_) return;
  // The name goes before the object, so that nobody finds the name with no object behind it.
  bus_->unregisterService(kRavoDBusService);
  bus_->unregisterObject(kRavoDBusObject);
}

bool TRavoDBusService::Register(const QDBusConnection& bus) {
  if (!bus.isConnected()) {
    ReportNoService("no session bus");
    return false;
  }
  QDBusConnection connection = bus;
  if (!connection.registerObject(
          kRavoDBusObject, this,
          QDBusConnection::ExportScriptableSlots | QDBusConnection::ExportScriptableSignals)) {
    ReportNoService("the object path is taken");
    return false;
  }
  // The name comes last, so that whoever sees it appear can call the object at once.
  if (!connection.registerService(kRavoDBusService)) {
    connection.unregisterObject(kRavoDBusObject);
    ReportNoService("the service name is taken");
    return false;
  }
  bus_ = connection;
  return true;
}

// The command's event ends its unit of the thesaurus; Done waits for that.
void TRavoDBusService::Queue(unsigned number, std::function<void()> command) {
  // Command(40) returns to its caller first; one event then runs HandleCommand(40), and a later
  // one emits Done(40). Guarded reports a std::exception instead of passing it on, so Done follows
  // a failed command too.
  QMetaObject::invokeMethod(
      this,
      [this, number, guarded = Guarded(std::move(command))] {
        guarded();
        QMetaObject::invokeMethod(
            this, [this, number] { emit Done(number); }, Qt::QueuedConnection);
      },
      Qt::QueuedConnection);
}

void TRavoDBusService::PostMessage(unsigned message) {
  Queue(message, [this, message] { main_.HandleMessage(message); });
}

void TRavoDBusService::Command(unsigned identifier) {
  Queue(identifier, [this, identifier] { main_.HandleCommand(identifier); });
}

QString TRavoDBusService::Analyse(TRemoteAction action, const QString& text) {
  TThesaur* thesaurus = main_.Thesaurus();
  if (thesaurus == nullptr) {
    // An error reply is possible only while a bus call is being handled; a direct caller just gets
    // the empty string.
    if (calledFromDBus())
      sendErrorReply(QDBusError::Failed, QStringLiteral("No thesaurus is open"));
    return {};
  }
  const std::string result =
      AnalyseText(action, *thesaurus, main_.Analysis(), main_.Prompter(), ToCp1252(text));
  main_.ExplosionChanged();
  return FromCp1252(result);
}

QString TRavoDBusService::Standardize(const QString& text) {
  return Analyse(TRemoteAction::Standardize, text);
}

QString TRavoDBusService::SuggestTerms(const QString& text) {
  return Analyse(TRemoteAction::SuggestTerms, text);
}

QString TRavoDBusService::References(const QString& text) {
  return Analyse(TRemoteAction::ClipboardReferences, text);
}

QString TRavoDBusService::Enrich(const QString& text) {
  return Analyse(TRemoteAction::EnrichWeightedStems, text);
}

}  // namespace ravo
