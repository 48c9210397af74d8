// Tests of the desktop program's end on SIGTERM, SIGINT and SIGHUP: the real ravo32 on the
// offscreen platform, signalled while it shows a thesaurus and while a start-up box waits.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "UiTest.h"
#include "platform/RecordingPrompter.h"
#include "storage/IDB32.h"

namespace ravo {
namespace {

using testing::ReadFileBytes;

// Whether process `pid` has a handler of its own for `signal` (the SigCgt mask of /proc).
bool Catches(qint64 pid, int signal) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("SigCgt:", 0) != 0) continue;
    const unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
    return (mask >> (signal - 1) & 1) != 0;
  }
  return false;
}

// Whether some process holds the one-writer lock of the file at `path`.
bool LockedByAnother(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
  ::close(fd);
  return locked;
}

// Waits until `ready` holds or a generous bound passes: a start that never gets there fails.
bool WaitUntil(const std::function<bool()>& ready) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!ready()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

class TerminationSignals : public TWindowTest {
 protected:
  // Starts ravo32 on the sample as a user would, with the signals at their defaults whatever this
  // process inherited, and without a desktop or a session bus.
  void Start(QProcess& program) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS"})
      environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(environment);
    program.setChildProcessModifier([] {
      for (const int signal : {SIGTERM, SIGINT, SIGHUP}) std::signal(signal, SIG_DFL);
    });
    program.start(QStringLiteral(RAVO32_BIN), {QString::fromStdString(SamplePath())});
    ASSERT_TRUE(program.waitForStarted()) << program.errorString().toStdString();
  }
};

TEST_F(TerminationSignals, EachEndsTheProgramWithExitCodeZeroAndTheFileAsItWas) {
  MakeSample([](TThesaur& thesaurus) {
    thesaurus.SetReciprocal(3, 3);
    thesaurus.SetLink(3, "HEAT", "COLD");
  });
  const testing::Bytes before = ReadFileBytes(SamplePath());
  const struct {
    int signal;
    const char* name;
  } cases[] = {{SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}, {SIGHUP, "SIGHUP"}};
  for (const auto& s : cases) {
    for (const bool inUse : {false, true}) {
      SCOPED_TRACE(std::string(s.name) + (inUse ? ", in use: the start-up box waits" : ""));
      // Held by another writer, the file opens read-only behind a box that nobody answers.
      TRecordingPrompter quiet;
      std::unique_ptr<TIDB> writer = inUse ? std::make_unique<TIDB>(SamplePath(), quiet) : nullptr;
      QProcess program;
      Start(program);
      const qint64 pid = program.processId();
      ASSERT_TRUE(WaitUntil([&] { return Catches(pid, s.signal); }));
      if (!inUse) {
        ASSERT_TRUE(WaitUntil([&] { return LockedByAnother(SamplePath()); }));
      }

      ::kill(static_cast<pid_t>(pid), s.signal);
      const bool ended = program.waitForFinished(30000);
      if (!ended) program.kill();
      ASSERT_TRUE(ended);
      EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
      EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
      EXPECT_EQ(ReadFileBytes(SamplePath()), before);
    }
  }
}

}  // namespace
}  // namespace ravo
