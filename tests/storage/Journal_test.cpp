// The journal beside a database file: rolling back a unit that never finished, showing it undone
// to a reader, refusing a journal that is not the file's or cannot be written, and undoing
// finished units from what they overwrote.
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include "IndexedFileFixture.h"
#include "storage/Journal.h"
#include "storage/PackFile.h"

namespace ravo::testing {
namespace {

using Strings = std::vector<std::string>;

class JournalTest : public IDBTest {
 protected:
  void SetUp() override {
    IDBTest::SetUp();
    journal_ = TJournal::PathFor(file_);
    TRecordingPrompter quiet;
    TIDB db(file_, quiet);
    Put(db, "APPLE", "red");
    Put(db, "BANANA", PatternData(3000));
    Put(db, "CHERRY", "dark");
  }

  // A process that changes the file in a unit and dies before the unit ends.
  void DieInAUnit(const std::string& file) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      TRecordingPrompter quiet;
      TIDB db(file, quiet);
      db.BeginUnit();
      Put(db, "BANANA", "yellow");
      Put(db, "DATE", PatternData(5000));
      db.EraseKey("APPLE");
      db.FindKey("APPLE");
      ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(std::filesystem::exists(TJournal::PathFor(file)));
  }

  std::string journal_;
};

TEST_F(JournalTest, AnUnfinishedUnitIsRolledBackOnOpeningAndSaidOnce) {
  const Bytes before = Contents();
  DieInAUnit(file_);
  ASSERT_NE(Contents(), before);
  Open();
  EXPECT_EQ(prompter_.Messages(), Strings{"message Information||The last change to " + file_ +
                                          " did not finish and was undone|OK"});
  Close();
  EXPECT_EQ(Contents(), before);
  EXPECT_FALSE(std::filesystem::exists(journal_));
}

TEST_F(JournalTest, AReaderSeesTheFileAsBeforeTheUnfinishedUnitAndChangesNothing) {
  DieInAUnit(file_);
  const Bytes crashed = Contents();
  {
    TIDB db(file_, prompter_, TIDBIndexing::WhenSound, TIDBAccess::ReadOnly);
    EXPECT_EQ(WalkForward(db), (Strings{"APPLE", "BANANA", "CHERRY"}));
    ASSERT_TRUE(db.FindKey("BANANA"));
    EXPECT_EQ(ReadAll(db), PatternData(3000));
    ASSERT_TRUE(db.FindKey("APPLE"));
    EXPECT_EQ(ReadAll(db), "red");
  }
  ASSERT_EQ(prompter_.Messages().size(), 1u);
  EXPECT_NE(prompter_.Messages()[0].find("did not finish"), std::string::npos);
  EXPECT_EQ(Contents(), crashed);
  EXPECT_TRUE(std::filesystem::exists(journal_));
}

TEST_F(JournalTest, AJournalThatIsNotTheFilesIsLeftAloneAndTheFileOpensReadOnly) {
  // The journal of a larger file, and bytes that are no journal at all.
  const std::string other = Path("other.the");
  {
    TRecordingPrompter quiet;
    TIDB db(other, quiet);
    Put(db, "X", PatternData(20000));
  }
  DieInAUnit(other);
  const Bytes foreign[] = {ReadFileBytes(TJournal::PathFor(other)), Bytes(40, 'x')};
  const Bytes before = Contents();
  for (const Bytes& journal : foreign) {
    WriteFileBytes(journal_, journal);
    TRecordingPrompter prompter;
    EXPECT_TRUE(TIDB(file_, prompter).ReadOnly());
    ASSERT_EQ(prompter.Messages().size(), 1u);
    const std::string message = prompter.Messages()[0];
    EXPECT_NE(message.find(journal_), std::string::npos) << message;
    EXPECT_NE(message.find(file_ + ","), std::string::npos) << message;
    EXPECT_EQ(Contents(), before);
    EXPECT_EQ(ReadFileBytes(journal_), journal);
  }
  std::filesystem::remove(journal_);
  std::filesystem::create_directory(journal_);
  TRecordingPrompter prompter;
  EXPECT_TRUE(TIDB(file_, prompter).ReadOnly());
  EXPECT_EQ(prompter.Messages().size(), 1u);
  EXPECT_EQ(Contents(), before);
}

// Packing reads the file's bytes itself, so it undoes an unfinished change first: otherwise the
// packed file would hold half of it and the journal would no longer fit the file.
TEST_F(JournalTest, PackingUndoesAnUnfinishedUnitFirst) {
  const std::vector<std::string> keys = WalkForward(Open());
  Close();
  DieInAUnit(file_);
  struct : TPackReport {
    void ReportLine(const std::string&) override {}
  } report;
  EXPECT_EQ(PackFile(file_, prompter_, report).Outcome, TPackOutcome::Replaced);
  EXPECT_EQ(prompter_.Messages(), Strings{"message Information||The last change to " + file_ +
                                          " did not finish and was undone|OK"});
  EXPECT_FALSE(std::filesystem::exists(journal_));
  TIDB& db = Open();
  EXPECT_EQ(WalkForward(db), keys);
  ASSERT_TRUE(db.FindKey("BANANA"));
  EXPECT_EQ(ReadAll(db), PatternData(3000));
}

TEST_F(JournalTest, AJournalThatCannotBeWrittenRefusesTheChangeBeforeItWritesAnything) {
  const Bytes before = Contents();
  std::filesystem::create_symlink(Path("nowhere"), journal_);  // never written through
  TIDB& db = Open();
  try {
    Put(db, "DATE", "brown");
    db.Flush();
    ADD_FAILURE() << "the change was made";
  } catch (const EInOutError& error) {
    EXPECT_NE(std::string(error.what()).find(journal_), std::string::npos) << error.what();
  }
  EXPECT_EQ(Contents(), before);
  EXPECT_FALSE(db.FindKey("DATE"));
  Close();
  EXPECT_EQ(Contents(), before);
}

// Random units over a small set of keys, each undone afterwards in reverse order, every state
// coming back byte for byte (and the index following it).
TEST_F(JournalTest, FinishedUnitsAreUndoneInReverseFromWhatTheyOverwrote) {
  std::mt19937 random(11);
  TIDB& db = Open();
  std::vector<Bytes> states;
  std::vector<TBeforeImage> images;
  for (int unit = 0; unit < 40; ++unit) {
    states.push_back(Contents());
    db.BeginUnit();
    for (int change = 0, changes = 1 + static_cast<int>(random() % 4); change < changes; ++change) {
      const std::string key(1, static_cast<char>('A' + random() % 8));
      if (random() % 4 == 0)
        db.EraseKey(key);
      else
        Put(db, key, PatternData(random() % 4000));
    }
    images.push_back(db.EndUnit());
    EXPECT_NE(TJournal::Read(journal_, static_cast<int64_t>(Contents().size())).State,
              TJournal::TState::Complete)
        << "a finished unit leaves nothing to roll back";
  }
  for (int unit = 39; unit >= 0; --unit) {
    db.Restore(images[static_cast<size_t>(unit)]);
    ASSERT_EQ(Contents(), states[static_cast<size_t>(unit)]) << "unit " << unit;
  }
  EXPECT_EQ(WalkForward(db), (Strings{"APPLE", "BANANA", "CHERRY"}));
  EXPECT_TRUE(prompter_.Messages().empty());
  Close();
  EXPECT_FALSE(std::filesystem::exists(journal_));
}

}  // namespace
}  // namespace ravo::testing
