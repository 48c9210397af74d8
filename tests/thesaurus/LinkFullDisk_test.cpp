// Tests of changes the disk has no room for: run in a child process whose file-size limit stops
// the file from growing, each must leave every link in both its terms or in neither.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>

#include "ThesaurusFixture.h"
#include "storage/PackFile.h"

namespace ravo::testing {
namespace {

constexpr int kComponents = 20;

std::string Component(int i) {
  return "C" + std::to_string(10 + i);
}

struct TLinesReport : TPackReport {
  void ReportLine(const std::string& line) override { Lines.push_back(line); }
  Strings Lines;
};

class LinkFullDiskTest : public ThesaurusTest {
 protected:
  // A hub related to every component, each component with a long note, and `freeBytes` of free
  // space left by a deleted term, so that a change finds some room in the file but not all.
  void Build(size_t freeBytes) {
    std::filesystem::remove(Path("test.the"));
    std::unique_ptr<TThesaur> th = OpenWithLinktypes();
    th->SetCompoundReciprocal(1, 4);
    th->SetReciprocal(8, 14);
    th->KeywordSuffix = '*';
    th->SaveKeywordSettings();
    for (int i = 0; i < kComponents; ++i) {
      th->SetLink(9, Component(i), std::string(200, 'n'));
      th->SetLink(3, "HUB", Component(i));
    }
    th->SetLink(9, "BIG", std::string(freeBytes, 'f'));
    th->DeleteTerm("BIG");
  }

  std::map<std::string, Strings> Snapshot() {
    std::unique_ptr<TThesaur> th = Open();
    std::map<std::string, Strings> lists;
    th->FindKey(" ");
    Strings keys;
    for (std::string key = th->GetKey(); !key.empty(); key = th->GetKey()) {
      keys.push_back(key);
      if (!th->NextKey()) break;
    }
    for (const std::string& key : keys) lists[key] = Links(*th, key);
    return lists;
  }

  // Runs `change` in a child whose files cannot grow past the thesaurus's present size; the
  // child's exit status: 0 when the change raised EInOutError, 1 when it went through.
  int RunWithoutRoom(const std::function<void(TThesaur&)>& change) {
    const auto size = static_cast<rlim_t>(std::filesystem::file_size(Path("test.the")));
    const pid_t child = fork();
    if (child == 0) {
      signal(SIGXFSZ, SIG_IGN);
      int status = 2;
      try {
        std::unique_ptr<TThesaur> th = Open();
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = size;
        setrlimit(RLIMIT_FSIZE, &limit);
        change(*th);
        th->Flush();
        status = 1;
      } catch (const EInOutError&) {
        status = 0;
      } catch (...) {
      }
      _exit(status);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
};

TEST_F(LinkFullDiskTest, AChangeWithoutRoomWritesNothing) {
  std::string compound;
  for (int i = 0; i < kComponents; ++i) compound += (i ? "+" : "") + Component(i);
  const struct {
    const char* Name;
    std::function<void(TThesaur&)> Change;
  } kChanges[] = {
      {"SetLink to a compound", [&](TThesaur& th) { th.SetLink(1, "X", compound); }},
      {"SetLink", [](TThesaur& th) { th.SetLink(1, "HUB", "NEW TERM"); }},
      {"DeleteTerm", [](TThesaur& th) { th.DeleteTerm("HUB"); }},
      {"CopyLinks", [](TThesaur& th) { th.CopyLinks("HUB", "NEW HUB"); }},
      {"AddTerm with keyword entries",
       [](TThesaur& th) {
         th.KeywordLinktype = 8;
         th.AddTerm("THE ART OF WAR AND OF PEACE IN THE TIME OF THE SEVEN KINGDOMS");
       }},
  };
  for (const size_t freeBytes : {60, 200, 400, 700, 1200}) {
    for (const auto& [name, change] : kChanges) {
      SCOPED_TRACE(std::string(name) + " with " + std::to_string(freeBytes) + " bytes free");
      Build(freeBytes);
      const std::map<std::string, Strings> before = Snapshot();
      EXPECT_EQ(RunWithoutRoom(change), 0);
      TLinesReport report;
      VerifyFile(Path("test.the"), report);
      for (const std::string& line : report.Lines) EXPECT_NE(line[0], '%') << line;
      EXPECT_EQ(Snapshot(), before);
    }
  }
}

}  // namespace
}  // namespace ravo::testing
