// Crash test of the journal: a child process changes a thesaurus unit after unit and is killed
// (SIGKILL) at random instants; each time the file, once opened again, must be byte for byte the
// state before or after the unit that was running, and sound. The same with its journal cut short
// at random lengths, as a crash while writing the journal leaves it. The thesaurus is the UNESCO
// one from the shared data when present, a generated one otherwise. RAVO_CRASH_ROUNDS sets how
// many kills (50 by default; a few hundred make a thorough run).
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "ThesaurusFixture.h"
#include "storage/Journal.h"
#include "storage/PackFile.h"

namespace ravo::testing {
namespace {

constexpr int kDefaultRounds = 50;
constexpr int16_t kBT = 1, kNT = 2, kRT = 3;

int Rounds() {
  const char* env = std::getenv("RAVO_CRASH_ROUNDS");
  return env ? std::max(1, std::atoi(env)) : kDefaultRounds;
}

class CrashSafetyTest : public ThesaurusTest {
 protected:
  void SetUp() override {
    ThesaurusTest::SetUp();
    file_ = Path("crash.the");
    std::unique_ptr<TThesaur> th = Open("crash");
    th->SetJournaling(TIDBJournaling::Off);  // building the start is no part of the test
    th->SetReciprocal(kBT, kNT);
    th->SetReciprocal(kRT, kRT);
    const std::filesystem::path data = SharedData();
    if (!data.empty())
      LoadDelimited(*th, data / "thesauri" / "unesco-full.txt");
    else
      Generate(*th);
    th->Flush();
    std::vector<std::string> keys;
    th->GetTermsPage("A", 1 << 30, keys);
    terms_ = keys;
  }

  // HEADING!MNEMONIC!TARGET lines, each link given in both directions.
  void LoadDelimited(TThesaur& th, const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      const size_t first = line.find('!'), second = line.find('!', first + 1);
      if (second == std::string::npos) continue;
      const std::string heading = line.substr(0, first);
      const std::string mnemonic = line.substr(first + 1, second - first - 1);
      const std::string target = line.substr(second + 1);
      if (mnemonic.empty()) {
        th.AddTerm(heading);
        continue;
      }
      int16_t linktype = th.LinktypeOfMnemonic(mnemonic);
      if (linktype == 0) {
        linktype = static_cast<int16_t>(10 + th.Linktypes.size());
        th.SetMnemonic(linktype, mnemonic);
      }
      th.PutLink(linktype, heading, target);
    }
  }

  void Generate(TThesaur& th) {
    std::mt19937 random(7);
    for (int i = 0; i < 1500; ++i) {
      const std::string a = "TERM " + std::to_string(random() % 1000);
      const std::string b = "TERM " + std::to_string(random() % 1000);
      if (a != b) th.SetLink(static_cast<int16_t>(1 + random() % 3), a, b);
    }
  }

  // Unit `index` of round `round`: one command, the same from the same file whoever runs it.
  void ApplyUnit(TThesaur& th, int round, int index) {
    std::mt19937 random(static_cast<uint32_t>(round * 100003 + index));
    const std::string& a = terms_[random() % terms_.size()];
    const std::string& b = terms_[random() % terms_.size()];
    th.BeginUnit();
    switch (random() % 4) {
      case 0:
      case 1:
        th.SetLink(static_cast<int16_t>(1 + random() % 3), a, b);
        break;
      case 2:
        th.DeleteTerm(a);
        break;
      default:
        th.CopyLinks(a, a + " COPY");
        break;
    }
    th.EndUnit();
  }

  // The bytes after the units of `round` before `count`, applied to `start`.
  Bytes Replay(const Bytes& start, int round, int count) {
    const std::string scratch = Path("replay.the");
    WriteFileBytes(scratch, start);
    {
      TThesaur th(Path("replay"), prompter_, lists_);
      th.SetJournaling(TIDBJournaling::Off);
      for (int i = 0; i < count; ++i) ApplyUnit(th, round, i);
    }
    return ReadFileBytes(scratch);
  }

  // Starts a child that applies the units of `round` until it is killed, telling through a
  // marker file which unit it is at.
  pid_t StartChild(int round) {
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    const int marker = ::open(Path("marker").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    TRecordingPrompter prompter;
    TThesaur th(Path("crash"), prompter, lists_);
    for (int32_t i = 0;; ++i) {
      if (::pwrite(marker, &i, sizeof i, 0) != sizeof i) ::_exit(2);
      ApplyUnit(th, round, i);
    }
  }

  int32_t Marker() {
    int32_t unit = -1;
    std::ifstream(Path("marker"), std::ios::binary).read(reinterpret_cast<char*>(&unit), 4);
    return unit;
  }

  void ExpectSound() {
    struct TLines : TPackReport {
      void ReportLine(const std::string& line) override {
        if (!line.empty() && line[0] == '%') Problems.push_back(line);
      }
      Strings Problems;
    } report;
    VerifyFile(file_, report);
    EXPECT_TRUE(report.Problems.empty()) << report.Problems.front();
  }

  std::string file_;
  std::vector<std::string> terms_;
};

TEST_F(CrashSafetyTest, AKilledUnitLeavesTheStateBeforeOrAfterIt) {
  std::mt19937 random(2024);
  const std::string journal = TJournal::PathFor(file_);
  int interrupted = 0, cutJournals = 0;
  for (int round = 0; round < Rounds(); ++round) {
    const Bytes start = ReadFileBytes(file_);
    std::filesystem::remove(Path("marker"));
    const pid_t child = StartChild(round);
    ASSERT_GT(child, 0);
    std::this_thread::sleep_for(std::chrono::microseconds(2000 + random() % 20000));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the child ended: " << status;
    const int32_t unit = Marker();
    if (unit < 0) continue;  // killed before it began
    const Bytes before = Replay(start, round, unit);
    const Bytes after = Replay(start, round, unit + 1);
    const bool hot =
        TJournal::Read(journal, static_cast<int64_t>(ReadFileBytes(file_).size())).State ==
        TJournal::TState::Complete;
    Bytes cut;
    if (hot) {
      ++interrupted;
      cut = ReadFileBytes(journal);
    }
    {
      TRecordingPrompter prompter;
      TThesaur th(Path("crash"), prompter, lists_);
      EXPECT_FALSE(th.ReadOnly());
    }
    const Bytes now = ReadFileBytes(file_);
    ASSERT_TRUE(now == before || now == after) << "round " << round << " unit " << unit;
    EXPECT_FALSE(std::filesystem::exists(journal));
    ExpectSound();
    if (!hot) continue;
    // A crash while the journal was written: the file had not changed yet.
    const Bytes settled = now;
    // Cut inside what the unit wrote, not in the zeros the journal keeps ahead.
    size_t used = cut.size();
    while (used > 0 && cut[used - 1] == 0) --used;
    cut.resize(used == 0 ? 0 : random() % used);
    WriteFileBytes(file_, before);
    WriteFileBytes(journal, cut);
    {
      TRecordingPrompter prompter;
      TThesaur th(Path("crash"), prompter, lists_);
    }
    ASSERT_EQ(ReadFileBytes(file_), before) << "journal cut to " << cut.size();
    ExpectSound();
    ++cutJournals;
    WriteFileBytes(file_, settled);
  }
  std::printf("%d rounds, %d interrupted in a unit\n", Rounds(), interrupted);
  // Most kills land in a unit, which spends its time making the journal durable.
  EXPECT_GT(interrupted, 0);
  EXPECT_EQ(cutJournals, interrupted);
}

}  // namespace
}  // namespace ravo::testing
