// Tests of how `ravo` guards a file: one writer at a time, a full disk, damaged or foreign files,
// read errors, the read-only attribute and inputs that are no regular file. Each runs the real
// program, some of them beside a writer in this process or under a file-size limit.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/RecordingPrompter.h"
#include "storage/FileLock.h"
#include "storage/IndexedFile.h"
#include "support/DamagedFile.h"
#include "support/RunProgram.h"
#include "support/SizeLimit.h"
#include "support/TestFiles.h"

namespace ravo::testing {
namespace {

namespace fs = std::filesystem;

// Moves on by one character after a match, so overlapping matches count too: "aa" occurs twice in
// "aaa".
size_t Occurrences(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// Holds the path of one thesaurus, which is not created until a test calls MakeThesaurus. Most
// tests follow one pattern: record the file's bytes, run a command that has to fail, compare the
// bytes, and then show that reading still works.
class FileSafety : public ScratchDir {
 protected:
  void SetUp() override {
    ScratchDir::SetUp();
    file_ = Path("animals.the");
  }

  // The prefix goes in front of the command; the pipe test uses it to run the program under a time
  // limit.
  TRun Ravo(const std::vector<std::string>& args, const std::string& prefix = "") {
    return RunProgram(RAVO_BIN, args, dir_, "", prefix);
  }

  std::string Ok(const std::vector<std::string>& args) {
    const TRun run = Ravo(args);
    EXPECT_EQ(run.Status, 0) << args[0] << ": " << run.Err;
    return run.Out;
  }

  // A small thesaurus: three terms, one link with its reciprocal and a note.
  void MakeThesaurus() {
    // RT is its own reciprocal, so the single link from cats to dogs also writes one into DOGS.
    // The words are given in lower case and stored in upper case, which is why the checks look for
    // DOGS and CATS.
    Ok({"linktype", file_, "3", "--mnemonic", "RT", "--reciprocal", "3"});
    Ok({"linktype", file_, "9", "--mnemonic", "Note"});
    Ok({"add", file_, "cats", "dogs", "mice"});
    Ok({"link", file_, "RT", "cats", "dogs"});
    Ok({"link", file_, "Note", "mice", "Small and quick"});
  }

  // Returns a set, so the checks for single terms do not depend on the order of the listing.
  std::set<std::string> Terms() {
    std::set<std::string> terms;
    std::istringstream lines(Ok({"terms", file_, "--all"}));
    for (std::string line; std::getline(lines, line);) terms.insert(line);
    return terms;
  }

  void ExpectVerified() {
    const TRun run = Ravo({"verify", file_});
    EXPECT_EQ(run.Status, 0) << run.Out << run.Err;
  }

  std::string file_;
};

TEST_F(FileSafety, AWriterIsRefusedWhileAnotherHoldsTheFileAndReadersGoOn) {
  MakeThesaurus();
  const Bytes before = ReadFileBytes(file_);
  {
    // Declared before the holder because the holder is given a reference to it and must be
    // destroyed first.
    TRecordingPrompter prompter;
    TIDB holder(file_, prompter);
    // Without this check a holder that had fallen back to read-only would hold no write lock, and
    // the refusals below would be tested against nothing.
    ASSERT_FALSE(holder.ReadOnly());
    // Covers the term, link and raw record commands, since each has to respect the lock.
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"add", file_, "birds"},
          std::vector<std::string>{"link", file_, "RT", "cats", "mice"},
          std::vector<std::string>{"idb", "add", file_, "KEY"}}) {
      const TRun run = Ravo(command);
      EXPECT_EQ(run.Status, 1) << command[0];
      EXPECT_EQ(run.Err, "ravo: " + InUseMessage(file_) + "\n") << command[0];
    }
    // Both checks run while the holder is still open: reading needs no write lock, and the refused
    // writers left no trace.
    EXPECT_EQ(Ok({"show", file_, "cats"}), "RT\tDOGS\n");
    EXPECT_EQ(ReadFileBytes(file_), before);
  }
  // The holder was destroyed at the end of the block, which must release the lock, so the same
  // command now succeeds.
  Ok({"add", file_, "birds"});
  EXPECT_TRUE(Terms().contains("BIRDS"));
}

// Two loops of adds on one file: each add either runs alone or is refused and tried again.
TEST_F(FileSafety, TwoLoopsOfAddsOnOneFileKeepEveryTerm) {
  MakeThesaurus();
  constexpr int kTermsPerLoop = 60;
  constexpr int kTriesPerTerm = 2000;
  // Each thread writes only to its own element and the main thread reads them after both joins, so
  // no mutex is needed. Failures are collected here and judged on the main thread.
  std::vector<std::string> failures[2];
  const auto loop = [&](int which) {
    // Each loop runs its programs in a folder of its own, so the thesaurus is what the two loops
    // contend for.
    const fs::path folder = dir_ / ("loop" + std::to_string(which));
    fs::create_directories(folder);
    for (int i = 0; i < kTermsPerLoop; ++i) {
      const std::string term = "TERM " + std::to_string(which) + " " + std::to_string(i);
      // Only the in-use message leads to another try. Any other error ends the term at once, and
      // so does the refusal with tries at 2000, which is the 2001st run, so a lock that is not
      // released fails the test instead of hanging it.
      for (int tries = 0;; ++tries) {
        const TRun run = RunProgram(RAVO_BIN, {"add", file_, term}, folder);
        if (run.Status == 0) break;
        if (run.Err != "ravo: " + InUseMessage(file_) + "\n" || tries == kTriesPerTerm) {
          failures[which].push_back(term + ": " + run.Err);
          break;
        }
      }
    }
  };
  std::thread first(loop, 0), second(loop, 1);
  first.join();
  second.join();
  // The message is evaluated only when the expectation fails, and then at least one list has an
  // entry, so front() is not called on an empty one.
  EXPECT_TRUE(failures[0].empty() && failures[1].empty())
      << (failures[0].empty() ? failures[1] : failures[0]).front();
  // All 120 new terms must be there: if a writer had started from a copy read before the other
  // one's save, that save would be lost without any error.
  const std::set<std::string> terms = Terms();
  for (int which = 0; which < 2; ++which)
    for (int i = 0; i < kTermsPerLoop; ++i)
      EXPECT_TRUE(terms.contains("TERM " + std::to_string(which) + " " + std::to_string(i)));
  for (const char* term : {"CATS", "DOGS", "MICE"}) EXPECT_TRUE(terms.contains(term));
  EXPECT_EQ(Ok({"show", file_, "cats"}), "RT\tDOGS\n");
  ExpectVerified();
}

TEST_F(FileSafety, AFullDiskFailsTheCommandAndLeavesTheFileAsItWas) {
  MakeThesaurus();
  const Bytes before = ReadFileBytes(file_);
  // With the limit at the present size, the first write that makes the file longer fails.
  const int64_t limit = static_cast<int64_t>(before.size());
  std::vector<std::string> manyTerms = {"add", file_};
  for (int i = 0; i < 60; ++i) manyTerms.push_back("new term number " + std::to_string(i));
  // Two ways to need more room: many small records, and one record of 3000 bytes.
  for (const std::vector<std::string>& command :
       {manyTerms,
        std::vector<std::string>{"idb", "add", file_, "KEY", "--data", std::string(3000, 'd')}}) {
    const TRun run = RunProgramWithFileSizeLimit(RAVO_BIN, command, dir_, limit);
    // Going over a file-size limit raises SIGXFSZ, which by default ends the process. Status 1
    // therefore shows that the write came back with EFBIG and was reported in the normal way.
    EXPECT_EQ(run.Status, 1) << command[0] << ": " << run.Err;  // -1 for a signal
    EXPECT_NE(run.Err.find(file_), std::string::npos) << run.Err;
    EXPECT_NE(run.Err.find(std::strerror(EFBIG)), std::string::npos) << run.Err;
    // Compared inside the loop, so the second command is known to start from the same file as the
    // first.
    EXPECT_EQ(ReadFileBytes(file_), before) << command[0];
  }
  EXPECT_EQ(Ok({"show", file_, "cats"}), "RT\tDOGS\n");
  ExpectVerified();

  // A file the failed command would have created is not left behind.
  const std::string created = Path("new.the");
  // 100 bytes are too few for a new thesaurus, so creation fails partway and the partial file has
  // to be removed.
  const TRun run = RunProgramWithFileSizeLimit(RAVO_BIN, {"add", created, "x"}, dir_, 100);
  EXPECT_EQ(run.Status, 1) << run.Err;
  EXPECT_FALSE(fs::exists(created));
}

// The terms of a real thesaurus in its tabbed form as "KEY<TAB>DATA" lines: each term with its
// indented lines joined as its data.
std::string LoadLines(const fs::path& tabbed) {
  std::ifstream in(tabbed, std::ios::binary);
  std::string lines, line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    // A term line starts a new output line and is cut to 241 bytes, the longest term allowed; an
    // indented line loses its tab and is closed with a bar. CATS followed by an indented "NT",
    // tab, "KITTENS" becomes "CATS", tab, "NT", tab, "KITTENS|".
    if (line[0] != '\t')
      lines += (lines.empty() ? "" : "\n") + line.substr(0, 241) + "\t";
    else
      lines += line.substr(1) + "|";
  }
  return lines + "\n";
}

TEST_F(FileSafety, ARealThesaurusIsLeftAsItWasByALoadThatFillsTheDisk) {
  const fs::path data = SharedData();
  if (data.empty()) GTEST_SKIP() << "no shared data";
  const std::string lines = LoadLines(data / "thesauri" / "unesco-full.tab");
  // Cuts after the first newline at or past the middle, so the first load ends with a whole
  // record.
  const std::string half = lines.substr(0, lines.find('\n', lines.size() / 2) + 1);
  const std::string file = Path("unesco.the");
  ASSERT_EQ(RunProgram(RAVO_BIN, {"idb", "load", file}, dir_, half).Status, 0);
  const Bytes before = ReadFileBytes(file);
  const std::string keys = Ok({"idb", "keys", file});
  // Loading all the lines needs far more than the 50000 bytes of extra room, so the load fails
  // after many records have been taken in, unlike the test above, where the file could not grow at
  // all.
  const TRun run = RunProgramWithFileSizeLimit(RAVO_BIN, {"idb", "load", file}, dir_,
                                               static_cast<int64_t>(before.size()) + 50000, lines);
  EXPECT_EQ(run.Status, 1) << run.Err;
  EXPECT_NE(run.Err.find(std::strerror(EFBIG)), std::string::npos) << run.Err;
  EXPECT_EQ(ReadFileBytes(file), before);
  // The keys are compared through the program as well, which shows that the file can still be read
  // as an index and not just that its bytes match.
  EXPECT_EQ(Ok({"idb", "keys", file}), keys);
  const TRun verify = Ravo({"verify", file});
  EXPECT_EQ(verify.Status, 0) << verify.Out << verify.Err;
}

// Files that are no thesaurus: written into they would be destroyed.
TEST_F(FileSafety, AFileThatIsNoThesaurusIsNeitherChangedNorSaidToBeFine) {
  const struct {
    const char* Name;
    // One file is plain text and the other 100 zero bytes, so neither readable contents nor an
    // empty-looking header may pass for a thesaurus.
    std::string Contents;
  } kFiles[] = {{"notes.the", "Shopping: milk, bread, cheese.\nCall the vet on Monday.\n"},
                {"short.the", std::string(100, '\0')}};
  for (const auto& one : kFiles) {
    const std::string path = Path(one.Name);
    WriteFileBytes(path, FromString(one.Contents));
    const TRun run = Ravo({"add", path, "x"});
    EXPECT_EQ(run.Status, 1) << one.Name;
    // The warning has to appear exactly once, and without a general read error beside it, so the
    // user gets one clear reason.
    EXPECT_EQ(
        Occurrences(run.Err, path + " is damaged and was opened read-only; check it with ravo "
                                    "verify or Pack"),
        1u)
        << run.Err;
    EXPECT_EQ(Occurrences(run.Err, "File read error"), 0u) << run.Err;
    EXPECT_EQ(ReadFileBytes(path), FromString(one.Contents)) << one.Name;
    // Any exit status will do here, as long as the program was not ended by a signal.
    EXPECT_NE(Ravo({"terms", path}).Status, -1);  // it can still be read
  }
}

TEST_F(FileSafety, ACommandThatMetAReadErrorFailsAndChangesNothing) {
  const std::string file = Path("keys.the");
  const Bytes bytes = WriteFileWithUnreadableSubtree(file, "data");
  // A lookup, a change and a full listing all meet the unreadable part. Even the commands that
  // only read must return 1, so that a partial result is not taken for a complete one.
  for (const std::vector<std::string>& command :
       {std::vector<std::string>{"idb", "get", file, "C"},
        std::vector<std::string>{"idb", "add", file, "C", "--data", "new"},
        std::vector<std::string>{"idb", "keys", file}}) {
    const TRun run = Ravo(command);
    EXPECT_EQ(run.Status, 1) << command[1];
    EXPECT_NE(run.Err.find("File read error: Possible corrupted data"), std::string::npos)
        << run.Err;
    EXPECT_EQ(ReadFileBytes(file), bytes) << command[1];
  }
}

TEST_F(FileSafety, AFileWithoutTheOwnersWriteBitIsReadOnlyEvenForRoot) {
  MakeThesaurus();
  const Bytes before = ReadFileBytes(file_);
  // Root may write to a file whatever its permission bits say, so trying to open it for writing
  // would not reveal the missing bit. The program has to look at the bits itself for this test to
  // pass as root.
  fs::permissions(file_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const TRun run = Ravo({"add", file_, "birds"});  // as whoever runs the tests, root too
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(run.Err, "ravo: " + file_ + ": the file is read-only\n");
  EXPECT_EQ(ReadFileBytes(file_), before);
  EXPECT_EQ(Ok({"show", file_, "cats"}), "RT\tDOGS\n");
}

TEST_F(FileSafety, InputsThatAreNoRegularFile) {
  MakeThesaurus();
  // A device is accepted for the word lists and reads as an empty list, whereas the thesaurus
  // itself must not be a pipe, as the rest of the test shows.
  Ok({"add", file_, "birds", "--stoplist", "/dev/null", "--suffixes", "/dev/null"});

  const std::string fifo = Path("pipe.the");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  for (const std::vector<std::string>& command :
       {std::vector<std::string>{"terms", fifo}, std::vector<std::string>{"add", fifo, "x"}}) {
    // Opening a pipe for reading normally waits until someone opens it for writing, and nobody
    // does here. The time limit turns such a wait into a failed status check instead of a test
    // that hangs.
    const TRun run = Ravo(command, "timeout 60");  // opening must not wait
    EXPECT_EQ(run.Status, 1) << command[0] << ": " << run.Err;
    EXPECT_EQ(run.Err,
              "ravo: " + fifo + ": File could not be opened (" + std::strerror(ENODEV) + ")\n");
  }
}

}  // namespace
}  // namespace ravo::testing
