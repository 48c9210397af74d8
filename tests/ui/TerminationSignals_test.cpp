// Tests of the desktop program's end on SIGTERM, SIGINT and SIGHUP: the real ravo32 signalled
// while it shows a thesaurus, while a start-up box waits, and right after a change typed into it.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QLibraryInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "UiTest.h"
#include "platform/RecordingPrompter.h"
#include "storage/IndexedFile.h"
#include "storage/PackFile.h"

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

// A port of this machine that nobody listens on just now.
int FreePort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  auto* generic = reinterpret_cast<sockaddr*>(&address);
  const bool bound = ::bind(fd, generic, length) == 0 && ::getsockname(fd, generic, &length) == 0;
  ::close(fd);
  return bound ? ntohs(address.sin_port) : 0;
}

// The keyboard of the desktop that Qt's vnc platform serves: enough of the remote framebuffer
// protocol (version 3.3, no authentication) to type keys into the program's focused window.
class TVncKeyboard {
 public:
  ~TVncKeyboard() {
    if (fd_ >= 0) ::close(fd_);
  }
  // Connects to the desktop at `port` of this machine once it listens, and introduces itself.
  bool Connect(int port) {
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool connected = WaitUntil([&] {
      if (fd_ < 0) fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
      if (::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return true;
      ::close(fd_);
      fd_ = -1;
      return false;
    });
    std::vector<uint8_t> version, security, init;
    if (!connected || !Receive(version, 12) || !Send("RFB 003.003\n", 12) ||
        !Receive(security, 4) || !Send("\x01", 1) || !Receive(init, 24))
      return false;
    const uint32_t nameLength =
        uint32_t{init[20]} << 24 | uint32_t{init[21]} << 16 | uint32_t{init[22]} << 8 | init[23];
    std::vector<uint8_t> name;
    return Receive(name, nameLength);
  }
  // Presses and releases the key of X keysym `key`.
  bool Press(uint32_t key) {
    for (const uint8_t down : {1, 0}) {
      const char event[8] = {4,
                             static_cast<char>(down),
                             0,
                             0,
                             static_cast<char>(key >> 24),
                             static_cast<char>(key >> 16),
                             static_cast<char>(key >> 8),
                             static_cast<char>(key)};
      if (!Send(event, sizeof event)) return false;
    }
    return true;
  }

 private:
  bool Send(const char* bytes, size_t count) {
    return ::send(fd_, bytes, count, MSG_NOSIGNAL) == static_cast<ssize_t>(count);
  }
  bool Receive(std::vector<uint8_t>& bytes, size_t count) {
    bytes.resize(count);
    for (size_t got = 0; got < count;) {
      const ssize_t n = ::recv(fd_, bytes.data() + got, count - got, 0);
      if (n <= 0) return false;
      got += static_cast<size_t>(n);
    }
    return true;
  }

  int fd_ = -1;
};

struct TCollectingReport : TPackReport {
  void ReportLine(const std::string& line) override { Text += line; }
  std::string Text;
};

class TerminationSignals : public TWindowTest {
 protected:
  // Starts ravo32 on the sample as a user would, with the signals at their defaults whatever this
  // process inherited, on the Qt platform `platform` and without a session bus.
  void Start(QProcess& program, const QString& platform = QStringLiteral("offscreen")) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS"})
      environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    // Qt's vnc platform keeps its screen buffers to the end: in a sanitizer build that is no leak
    // of the program's.
    const std::string suppressions = Path("leaks.supp");
    std::ofstream(suppressions) << "leak:libqvnc.so\n";
    environment.insert(QStringLiteral("LSAN_OPTIONS"),
                       QStringLiteral("suppressions=") + QString::fromStdString(suppressions));
    program.setProcessEnvironment(environment);
    program.setChildProcessModifier([] {
      for (const int signal : {SIGTERM, SIGINT, SIGHUP}) std::signal(signal, SIG_DFL);
    });
    program.start(QStringLiteral(RAVO32_BIN), {QString::fromStdString(SamplePath())});
    ASSERT_TRUE(program.waitForStarted()) << program.errorString().toStdString();
  }
  // Sends `signal` to the program and waits for its end, which is to be an exit with code 0.
  static void ExpectCleanEnd(QProcess& program, int signal) {
    ::kill(static_cast<pid_t>(program.processId()), signal);
    const bool ended = program.waitForFinished(30000);
    if (!ended) program.kill();
    ASSERT_TRUE(ended);
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
  }
};

const struct {
  int signal;
  const char* name;
} kSignals[] = {{SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}, {SIGHUP, "SIGHUP"}};

TEST_F(TerminationSignals, EachEndsTheProgramWithExitCodeZeroAndTheFileAsItWas) {
  MakeSample([](TThesaur& thesaurus) {
    thesaurus.SetReciprocal(3, 3);
    thesaurus.SetLink(3, "HEAT", "COLD");
  });
  const testing::Bytes before = ReadFileBytes(SamplePath());
  for (const auto& s : kSignals) {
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
      ExpectCleanEnd(program, s.signal);
      EXPECT_EQ(ReadFileBytes(SamplePath()), before);
    }
  }
}

// What a user did before the kill that lost half a link: deleting a reference. The heading is
// ANIMALS with its one reference NT CATS; F6 takes the focus to the grid and Delete removes the
// link, typed on a real keyboard. Both halves are in the file before the signal comes, and the
// program ends with exit code 0, the file sound.
TEST_F(TerminationSignals, AReferenceDeletedByKeyIsGoneFromBothTermsBeforeAndAfterTheSignal) {
  const QString vncPlugin =
      QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms/libqvnc.so");
  if (!QFileInfo::exists(vncPlugin)) GTEST_SKIP() << "no vnc platform to type into";
  const auto linksInFile = [&](const std::string& term) {
    TRecordingPrompter quiet;
    TThesaur reader(ThesaurusBaseName(SamplePath()), quiet, lists_);
    TStringPairList links;
    if (reader.FindKey(term)) reader.ReadLinks(links);
    return links.size();
  };
  for (const auto& s : kSignals) {
    SCOPED_TRACE(s.name);
    MakeSample([](TThesaur& thesaurus) {
      thesaurus.SetReciprocal(1, 2);
      thesaurus.SetLink(1, "CATS", "ANIMALS");
    });
    ASSERT_EQ(linksInFile("CATS"), 1u);
    QProcess program;
    const int port = FreePort();
    Start(program, QStringLiteral("vnc:size=640x480:port=") + QString::number(port));
    TVncKeyboard keyboard;
    ASSERT_TRUE(keyboard.Connect(port));
    ASSERT_TRUE(WaitUntil([&] { return LockedByAnother(SamplePath()); }));
    ASSERT_TRUE(keyboard.Press(0xFFC3));  // F6
    ASSERT_TRUE(keyboard.Press(0xFFFF));  // Delete

    EXPECT_TRUE(WaitUntil([&] { return linksInFile("ANIMALS") == 0 && linksInFile("CATS") == 0; }));
    ExpectCleanEnd(program, s.signal);
    EXPECT_EQ(linksInFile("ANIMALS"), 0u);
    EXPECT_EQ(linksInFile("CATS"), 0u);
    TCollectingReport report;
    EXPECT_FALSE(VerifyFile(SamplePath(), report).ErrorFound) << report.Text;
    std::filesystem::remove(SamplePath());
  }
}

}  // namespace
}  // namespace ravo
