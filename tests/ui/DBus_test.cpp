// Tests of the remote commands: calls over a real session bus, and the service without one.
#include "ui/RavoDBusService.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMimeData>
#include <QTimer>

#include "UiTest.h"
#include "platform/RecordingPrompter.h"
#include "support/TestFiles.h"
#include "thesaurus/Thesaurus.h"
#include "ui/QtPrompter.h"
#include "ui/TTheClipForm.h"
#include "ui/TTheProForm.h"
#include "ui/Travoform.h"

namespace ravo {
namespace {

using Strings = std::vector<std::string>;

// The main window and the term clipboard, with a thesaurus of HEAT and COLD ready to open.
class TRemoteWindows : public TWindowTest {
 protected:
  // The sample is written but not opened, so that a test can first try the commands with no
  // thesaurus and then call Open.
  void SetUp() override {
    TWindowTest::SetUp();
    MakeSample([](TThesaur& thesaurus) {
      thesaurus.AddTerm("HEAT");
      thesaurus.AddTerm("COLD");
    });
    windows_.ravoform = &main_;
    windows_.TheClipForm = &clip_;
    prompter_.SetProgressWindow(&progress_);
  }
  void Open() { main_.OpenThesaurus(SamplePath()); }
  static void SetClipboard(const char* text) {
    QGuiApplication::clipboard()->setText(QString::fromLatin1(text));
  }
  static QString Clipboard() { return QGuiApplication::clipboard()->text(); }

  TRavoWindows windows_;
  // Declared before prompter_, which holds a pointer to it, and so destroyed after it. In the same
  // way main_ comes before the clipboard form and the service that refer to it.
  TTheProForm progress_;
  TQtPrompter prompter_;
  Travoform main_{windows_, prompter_, lists_};
  TTheClipForm clip_{main_};
  TRavoDBusService service_{main_};
};

// Calls reach the service through the bus daemon from a connection of their own, as another
// program's would. Run under dbus-run-session; skipped where there is no session bus.
class DBusCalls : public TRemoteWindows {
 protected:
  void SetUp() override {
    // GTEST_SKIP returns from SetUp at once, so the base SetUp has not run when TearDown is
    // called.
    if (!QDBusConnection::sessionBus().isConnected()) GTEST_SKIP() << "no session bus";
    TRemoteWindows::SetUp();
    ASSERT_TRUE(service_.Register(QDBusConnection::sessionBus()));
    ASSERT_TRUE(client_.isConnected());
  }
  void TearDown() override {
    // Qt keeps connections by name. Dropping the name lets the next test's connectToBus make a new
    // connection, and it is needed after a skip too, as client_ is made with the fixture.
    QDBusConnection::disconnectFromBus(kClient);
    // dir_ is still empty when the test was skipped, and then there is nothing for the base class
    // to undo.
    if (!dir_.empty()) TRemoteWindows::TearDown();
  }

  // Sends `method` with `argument`, waits for the reply and lets the queued command run.
  QDBusMessage Call(const char* method, const QVariant& argument) {
    QDBusMessage call = QDBusMessage::createMethodCall(kRavoDBusService, kRavoDBusObject,
                                                       QStringLiteral("org.ravo32.Ravo32"),
                                                       QString::fromLatin1(method));
    // The type inside the QVariant decides the D-Bus signature of the call: an unsigned number and
    // a string ask for different methods.
    call << argument;
    // The service answers on this thread, so the reply is awaited in an event loop, not blocked on.
    QDBusPendingCallWatcher watcher(client_.asyncCall(call));
    QEventLoop loop;
    QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
    // Ends the wait after five seconds, so a missing reply fails the test instead of hanging it.
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_TRUE(watcher.isFinished()) << method << " got no reply";
    // The service only queues a command, so the reply can arrive before the command has run; this
    // gives it its turn.
    QCoreApplication::processEvents();
    return watcher.reply();
  }
  void ExpectAnswered(const char* method, unsigned number) {
    const QDBusMessage reply = Call(method, QVariant::fromValue(number));
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage)
        << method << "(" << number << "): " << reply.errorMessage().toStdString();
  }

  // Must stand before client_, whose initializer uses it. The separate name gives the client its
  // own connection instead of the shared session one the service is registered on.
  const QString kClient = QStringLiteral("ravo-test-client");
  QDBusConnection client_ = QDBusConnection::connectToBus(QDBusConnection::SessionBus, kClient);
};

TEST_F(DBusCalls, PasteAllByMessageAndByCommandFillsTheTermClipboard) {
  SetClipboard("beta\r\n");
  ExpectAnswered("PostMessage", 0x0402);
  ExpectAnswered("Command", 189);
  EXPECT_TRUE(clip_.Items().empty()) << "no thesaurus is open";

  Open();
  // Each line becomes an item, the empty one included, and the items come out sorted: "" is first
  // although it was second in the text. Letter case is kept.
  SetClipboard("ALPHA\r\n\r\nbeta");
  ExpectAnswered("PostMessage", 0x0402);
  EXPECT_EQ(clip_.Items(), (Strings{"", "ALPHA", "beta"}));

  SetClipboard("GAMMA");
  ExpectAnswered("Command", 189);
  // A paste replaces the earlier items rather than adding to them.
  EXPECT_EQ(clip_.Items(), Strings{"GAMMA"});
}

TEST_F(DBusCalls, WithNoThesaurusReferencesAndSuggestLeaveTheClipboardEmpty) {
  for (const unsigned message : {0x0403u, 0x0405u}) {
    // Set again in each round, so that each message has to empty the clipboard by itself.
    SetClipboard("KEEP");
    ExpectAnswered("PostMessage", message);
    EXPECT_EQ(Clipboard(), QString()) << message;
    // The clipboard must hold an empty text, which differs from holding no text at all.
    EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->hasText()) << message;
  }
  // The other messages, and the clipboard References command, leave it alone.
  SetClipboard("KEEP");
  for (const unsigned message : {0x0401u, 0x0402u, 0x0404u}) ExpectAnswered("PostMessage", message);
  ExpectAnswered("Command", 190);
  EXPECT_EQ(Clipboard(), QStringLiteral("KEEP"));
}

TEST_F(DBusCalls, UnknownNumbersAreAnsweredAndDoNothingAndBadArgumentsAreRefused) {
  Open();
  // The item and the clipboard text differ on purpose: a paste run by mistake would turn HEAT into
  // COLD.
  clip_.ClipTerm("HEAT");
  SetClipboard("COLD");
  ExpectAnswered("PostMessage", 0x0400);
  // Messages and commands are numbered apart: 189 pastes as a command and 0x0402 as a message, but
  // neither does anything when sent the other way.
  ExpectAnswered("PostMessage", 189);
  ExpectAnswered("Command", 0x0402);
  EXPECT_EQ(clip_.Items(), Strings{"HEAT"});
  EXPECT_EQ(Clipboard(), QStringLiteral("COLD"));

  // 1026 is 0x0402, a number that works, so only its being a string can cause the refusal. In the
  // next call the number is good and the method is unknown.
  EXPECT_EQ(Call("PostMessage", QStringLiteral("1026")).type(), QDBusMessage::ErrorMessage);
  EXPECT_EQ(Call("Paste", QVariant::fromValue(189u)).type(), QDBusMessage::ErrorMessage);
  EXPECT_EQ(clip_.Items(), Strings{"HEAT"});
}

TEST_F(DBusCalls, TextMethodsAnswerWithTheResultAndLeaveTheClipboardAlone) {
  const QDBusMessage closed = Call("Standardize", QStringLiteral("heat"));
  EXPECT_EQ(closed.type(), QDBusMessage::ErrorMessage);
  EXPECT_EQ(closed.errorMessage(), QStringLiteral("No thesaurus is open"));

  Open();
  TThesaur& thesaurus = *main_.Thesaurus();
  thesaurus.SetReciprocal(4, 5);
  thesaurus.SetMnemonic(4, "USE");
  thesaurus.SetMnemonic(5, "UF");
  thesaurus.SetWeight(4, 100);
  // HEAT now points to WARMTH as its USE term. Standardize thus replaces "Heat", keeping the
  // capital, and leaves "cold"; SuggestTerms counts heat under WARMTH; Enrich keeps HEAT and adds
  // WARMTH, both with 100.
  thesaurus.SetLink(4, "HEAT", "WARMTH");
  SetClipboard("KEEP");
  const struct {
    const char* method;
    const char* text;
    const char* result;
  } cases[] = {
      {"Standardize", "Heat and cold", "Warmth and cold"},
      {"SuggestTerms", "heat, cold", "COLD\t1\r\nWARMTH\t1\r\n"},
      {"References", "warmth", "HEAT\tUSE\tWARMTH\r\n"},
      {"Enrich", "100\theat", "100\tHEAT\r\n100\tWARMTH\r\n"},
  };
  for (const auto& c : cases) {
    const QDBusMessage reply = Call(c.method, QString::fromLatin1(c.text));
    // Stops here on an error reply, whose first argument would be the error text and not a result.
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << c.method;
    EXPECT_EQ(reply.arguments().value(0).toString(), QString::fromLatin1(c.result)) << c.method;
  }
  EXPECT_EQ(Clipboard(), QStringLiteral("KEEP"));
}

// Hears the service's Done signals on a connection of its own, as another program would, and
// notes the term clipboard as each arrives.
class TDoneListener : public QObject {
  Q_OBJECT

 public:
  explicit TDoneListener(const TTheClipForm& clip) : clip_(clip) {}
  std::vector<unsigned> Numbers;
  std::vector<Strings> ClipAtDone;

 public slots:
  void Done(uint number) {
    Numbers.push_back(number);
    // The copy is taken while the signal is handled; looking only at the end of the test could not
    // tell whether the command ran before or after Done.
    ClipAtDone.push_back(clip_.Items());
  }

 private:
  const TTheClipForm& clip_;
};

TEST_F(DBusCalls, DoneFollowsEachPostedCommandWithItsNumber) {
  TDoneListener listener(clip_);
  ASSERT_TRUE(client_.connect(kRavoDBusService, kRavoDBusObject,
                              QStringLiteral("org.ravo32.Ravo32"), QStringLiteral("Done"),
                              &listener, SLOT(Done(uint))));
  Open();
  SetClipboard("ALPHA");
  ExpectAnswered("PostMessage", 0x0402);
  ExpectAnswered("Command", 0x0400);  // runs nothing, and is answered all the same
  ExpectAnswered("PostMessage", 0x0405);
  // The signals travel over the bus and may come after the replies. The loop waits at most 500
  // times 10 ms, five seconds, and stops once three have been heard.
  for (int wait = 0; wait < 500 && listener.Numbers.size() < 3; ++wait) {
    QEventLoop loop;
    QTimer::singleShot(10, &loop, &QEventLoop::quit);
    loop.exec();
  }
  EXPECT_EQ(listener.Numbers, (std::vector<unsigned>{0x0402, 0x0400, 0x0405}));
  ASSERT_FALSE(listener.ClipAtDone.empty());
  EXPECT_EQ(listener.ClipAtDone.front(), Strings{"ALPHA"}) << "Done came before the command ran";
}

// These tests call the service object directly, so they need no session bus and are not skipped
// without one.
class TRavoDBusServiceTest : public TRemoteWindows {};

TEST_F(TRavoDBusServiceTest, ACallQueuesItsCommandBehindTheCurrentEvent) {
  Open();
  SetClipboard("ALPHA");
  service_.PostMessage(0x0402);
  service_.Command(189);
  // Both calls have returned and nothing has been pasted yet. Once events are processed both
  // pastes run, and the second replaces the first, which leaves a single ALPHA.
  EXPECT_TRUE(clip_.Items().empty()) << "ran inside the call";
  QCoreApplication::processEvents();
  EXPECT_EQ(clip_.Items(), Strings{"ALPHA"});
}

TEST_F(TRavoDBusServiceTest, WithoutABusRegistrationFailsAndTheWindowWorksOn) {
  const QString name = QStringLiteral("ravo-no-bus");
  const QDBusConnection none =
      QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/ravo-bus"), name);
  ASSERT_FALSE(none.isConnected());
  EXPECT_FALSE(service_.Register(none));
  QDBusConnection::disconnectFromBus(name);

  Open();
  SetClipboard("ALPHA");
  // Called on the window itself the message is handled at once, with no event processing in
  // between.
  main_.HandleMessage(0x0402);
  EXPECT_EQ(clip_.Items(), Strings{"ALPHA"});
}

}  // namespace
}  // namespace ravo

#include "DBus_test.moc"
