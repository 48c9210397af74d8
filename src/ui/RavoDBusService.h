// TRavoDBusService: the main window's remote commands on the session bus.
#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

#include "ui/RemoteMessages.h"

namespace ravo {

class Travoform;

inline const QString kRavoDBusService = QStringLiteral("org.ravo32.Ravo32");
inline const QString kRavoDBusObject = QStringLiteral("/Ravo32");

// Other programs call PostMessage(u) and Command(u) with the main window's message numbers and
// command identifiers. A call only queues the command to the main window and returns at once; the
// command then runs in an event of its own, as a posted window message would.
//
// Programs that want a result without going through the clipboard call Standardize(s),
// SuggestTerms(s), References(s) and Enrich(s): each runs the clipboard command's analysis on the
// text given and answers with its result, leaving the clipboard alone. With no thesaurus open
// the call fails with "No thesaurus is open".
//
// The signal Done(u) follows each command that PostMessage or Command queued, with its number,
// once the command has ended and what it changed is complete in the file; numbers that run
// nothing have theirs too.
class TRavoDBusService : public QObject, protected QDBusContext {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.ravo32.Ravo32")

 public:
  // `main` must outlive the service.
  explicit TRavoDBusService(Travoform& main);
  ~TRavoDBusService() override;

  // Offers the object and the service name on `bus`. Without a bus, or with the name held by
  // another program, the program goes on without remote commands: one line on stderr says so,
  // and the result is false.
  bool Register(const QDBusConnection& bus);

 public slots:
  Q_SCRIPTABLE void PostMessage(unsigned message);
  Q_SCRIPTABLE void Command(unsigned identifier);
  Q_SCRIPTABLE QString Standardize(const QString& text);
  Q_SCRIPTABLE QString SuggestTerms(const QString& text);
  Q_SCRIPTABLE QString References(const QString& text);
  Q_SCRIPTABLE QString Enrich(const QString& text);

 signals:
  Q_SCRIPTABLE void Done(unsigned number);

 private:
  QString Analyse(TRemoteAction action, const QString& text);
  // Runs `command` in an event of its own, after the current one has finished, and announces
  // Done(number) in the event after that.
  void Queue(unsigned number, std::function<void()> command);

  Travoform& main_;
  std::optional<QDBusConnection> bus_;  // set while the service is registered
};

}  // namespace ravo
