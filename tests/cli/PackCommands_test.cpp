// Tests of `ravo pack` and `ravo verify` run as a program on scratch files.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/RecordingPrompter.h"
#include "storage/Bytes.h"
#include "storage/IndexedFile.h"
#include "storage/IndexedFileFixture.h"
#include "support/RunProgram.h"
#include "support/SizeLimit.h"
#include "support/TestFiles.h"

namespace ravo {
namespace {

using testing::Bytes;
using testing::ReadFileBytes;

using testing::TRun;

// Makes small indexed files in a scratch folder, some with bytes overwritten by hand, runs the
// ravo program on them through a shell, and compares exit status, output and the bytes left on
// disk. SetUp writes one good file; Damage, ThreeKeys, LostRoot and TerminatorAt255 supply broken
// ones, whose byte positions all rest on the root block filling bytes 4 to 259. A TIDB that builds
// a file has to be closed before pack runs on it, since an open writer makes pack refuse; hence
// the inner scopes. LiveKeys reads a file back after a pack.
const std::string kStatistics =
    "\tOld file\tNew file\r\nTotal bytes:\t2260\t269\r\nIndex bytes:\t256\t256\r\n"
    "Keys: \t1\t1\r\nActual data bytes: \t3\t3\r\n";

class PackCommandsTest : public testing::ScratchDir {
 protected:
  void SetUp() override {
    ScratchDir::SetUp();
    file_ = Path("one.the");
    TRecordingPrompter prompter;
    // Closed by the end of SetUp, so ravo finds the file free. The root block ends at 260 and the
    // record of "xyz" takes 4 + 2 + 3 = 9 bytes, which gives the packed size of 269 in
    // kStatistics.
    TIDB db(file_, prompter);
    db.AddKey("A");
    db.WriteData("xyz", 3);
  }

  // Runs ravo with `args` (shell words) and no terminal on standard input.
  TRun Ravo(const std::string& args) {
    const std::string out = Path("stdout"), err = Path("stderr");
    // With /dev/null as input a question meets end of file at once instead of waiting for an
    // answer. The single quotes hold only while the scratch path has no apostrophe in it.
    const std::string command =
        std::string(RAVO_BIN) + " " + args + " </dev/null >'" + out + "' 2>'" + err + "'";
    const int status = std::system(command.c_str());
    auto text = [](const std::string& path) {
      const Bytes bytes = ReadFileBytes(path);
      return std::string(bytes.begin(), bytes.end());
    };
    // A run ended by a signal has no exit code; -1 keeps it apart from the 0, 1 and 2 that the
    // tests expect.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text(out), text(err)};
  }
  std::string Quoted() const { return "'" + file_ + "'"; }

  // Points the data of key "A" past the end of the file.
  void Damage() {
    // The entry of "A" starts at 8 with its length, then the letter at 9 and a four-byte data
    // pointer at 10, low byte first. The pointer was 260, so its upper two bytes are zero already
    // and setting the lower two gives 65535, far beyond the 2260 bytes of the file.
    Bytes bytes = ReadFileBytes(file_);
    bytes[10] = 0xFF;
    bytes[11] = 0xFF;
    testing::WriteFileBytes(file_, bytes);
  }

  std::string file_;
};

TEST_F(PackCommandsTest, GoodFileIsVerifiedThenPacked) {
  // Verify works out the size a pack would reach without packing, so its statistics say 269 while
  // the file stays at 2260 bytes.
  const TRun verify = Ravo("verify " + Quoted());
  EXPECT_EQ(verify.Status, 0);
  EXPECT_EQ(verify.Out, kStatistics);
  EXPECT_EQ(ReadFileBytes(file_).size(), 2260u);

  const TRun pack = Ravo("pack " + Quoted());
  EXPECT_EQ(pack.Status, 0);
  EXPECT_EQ(pack.Out, "Packing file\r\n" + kStatistics);
  EXPECT_EQ(pack.Err, "");
  EXPECT_EQ(ReadFileBytes(file_).size(), 269u);
  EXPECT_EQ(Ravo("verify " + Quoted()).Status, 0);
}

TEST_F(PackCommandsTest, DamagedFileIsReportedAndReplacedOnlyWhenAnsweredYes) {
  Damage();
  const Bytes damaged = ReadFileBytes(file_);
  const std::string problem = "%Pointer past end of file: 65535.\r\n";

  const TRun verify = Ravo("verify " + Quoted());
  EXPECT_EQ(verify.Status, 1);
  // rfind with position 0 can match only at the start, so the problem has to come before the other
  // output.
  EXPECT_EQ(verify.Out.rfind(problem, 0), 0u) << verify.Out;

  const std::string question = "One or more errors were found in the old file. Proceed anyway?";
  // An explicit --no and no answer at all must end alike: the question still goes to standard
  // error, the status is 1, and neither the file nor the folder shows a trace of the attempt.
  for (const char* option : {" --no", ""}) {
    const TRun declined = Ravo("pack " + Quoted() + option);
    EXPECT_EQ(declined.Status, 1) << option;
    EXPECT_EQ(declined.Out.rfind("Packing file\r\n" + problem, 0), 0u) << declined.Out;
    EXPECT_NE(declined.Err.find(question), std::string::npos) << declined.Err;
    EXPECT_EQ(ReadFileBytes(file_), damaged);
    EXPECT_FALSE(std::filesystem::exists(Path("~.bak")));
  }

  // Going ahead has to leave a file that verify accepts, not merely one that is smaller.
  EXPECT_EQ(Ravo("pack " + Quoted() + " --yes").Status, 0);
  EXPECT_EQ(Ravo("verify " + Quoted()).Status, 0);
}

TEST_F(PackCommandsTest, BadCommandLinesAndMissingFiles) {
  // Status 2 is for a command line that is wrong in itself, such as two contradicting answers or
  // an answer given to verify, which asks nothing. A well-formed command on a missing file gives
  // 1.
  EXPECT_EQ(Ravo("pack " + Quoted() + " --yes --no").Status, 2);
  EXPECT_EQ(Ravo("pack").Status, 2);
  EXPECT_EQ(Ravo("verify " + Quoted() + " --yes").Status, 2);
  const TRun missing = Ravo("verify '" + Path("none.the") + "'");
  EXPECT_EQ(missing.Status, 1);
  EXPECT_EQ(missing.Out, "%Cannot open file " + Path("none.the") + ".\r\n");
}

// The permission bits of `path`.
std::filesystem::perms Mode(const std::string& path) {
  return std::filesystem::status(path).permissions() & std::filesystem::perms::mask;
}

TEST_F(PackCommandsTest, PackedFileKeepsThePermissionBits) {
  using std::filesystem::perms;
  // The modes are 0600 and 0664. A new file under a umask of 022 would come out as 0644, so the
  // second shows that the bits are carried over from the old file and not left to the umask.
  for (const perms mode : {perms::owner_read | perms::owner_write,
                           perms::owner_read | perms::owner_write | perms::group_read |
                               perms::group_write | perms::others_read}) {
    std::filesystem::permissions(file_, mode);
    EXPECT_EQ(Ravo("pack " + Quoted()).Status, 0);
    EXPECT_EQ(Mode(file_), mode);
  }
}

TEST_F(PackCommandsTest, SymlinkNamedBakIsNeitherFollowedNorRemoved) {
  const std::string target = Path("target.txt");
  testing::WriteFileBytes(target, testing::FromString("keep me"));
  // Writing through the link would destroy target.txt and deleting it would remove something pack
  // did not make, so both the target's content and the link itself are checked afterwards.
  std::filesystem::create_symlink(target, Path("~.bak"));
  const Bytes before = ReadFileBytes(file_);
  const TRun pack = Ravo("pack " + Quoted());
  EXPECT_EQ(pack.Status, 1);
  EXPECT_EQ(pack.Out, "%Cannot write temporary file ~.bak.\r\n");
  EXPECT_EQ(ReadFileBytes(target), testing::FromString("keep me"));
  EXPECT_TRUE(std::filesystem::is_symlink(Path("~.bak")));
  EXPECT_EQ(ReadFileBytes(file_), before);

  // A plain file left by an earlier pack is replaced.
  std::filesystem::remove(Path("~.bak"));
  testing::WriteFileBytes(Path("~.bak"), testing::FromString("old"));
  EXPECT_EQ(Ravo("pack " + Quoted()).Status, 0);
  EXPECT_EQ(ReadFileBytes(file_).size(), 269u);
}

// Refusals leave the file as it was and no "~.bak", whoever runs the program.
TEST_F(PackCommandsTest, ReadOnlyAndLockedFilesAreRefused) {
  const Bytes before = ReadFileBytes(file_);
  // Passing --yes below shows that the answer covers only errors found in the file and does not
  // override a refusal to write to it.
  std::filesystem::permissions(file_, std::filesystem::perms::owner_read);
  TRun pack = Ravo("pack " + Quoted() + " --yes");
  EXPECT_EQ(pack.Status, 1);
  EXPECT_EQ(pack.Out, "%" + file_ + ": the file is read-only.\r\n");
  EXPECT_EQ(ReadFileBytes(file_), before);
  EXPECT_FALSE(std::filesystem::exists(Path("~.bak")));
  EXPECT_EQ(Mode(file_), std::filesystem::perms::owner_read);

  // The write bit has to return first, or the TIDB below would open read-only and pack would be
  // refused for the earlier reason instead of the lock.
  std::filesystem::permissions(file_, std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::add);
  {
    TRecordingPrompter prompter;
    TIDB writer(file_, prompter);  // holds the one-writer lock while it is open
    ASSERT_FALSE(writer.ReadOnly());
    // Has to run inside this block, while writer is open. The checks come after it, so comparing
    // with `before` also shows that opening and closing the writer changed nothing.
    pack = Ravo("pack " + Quoted() + " --yes");
  }
  EXPECT_EQ(pack.Status, 1);
  EXPECT_EQ(pack.Out, "%" + file_ + " is in use by another program.\r\n");
  EXPECT_EQ(ReadFileBytes(file_), before);
  EXPECT_FALSE(std::filesystem::exists(Path("~.bak")));
}

TEST_F(PackCommandsTest, FullDiskLeavesTheOldFileAndNoBak) {
  {
    TRecordingPrompter prompter;
    TIDB db(file_, prompter);
    // 40 values of 999 bytes are about 40,000 bytes of live data. Packing cannot shrink them below
    // the limit of 10,000 used below, so the new file is bound to fail partway.
    for (int i = 0; i < 40; ++i)
      testing::Put(db, "KEY " + std::to_string(i), std::string(999, 'd'));
  }
  const Bytes before = ReadFileBytes(file_);
  // A file size limit stands in for the full disk: the write fails with EFBIG, whose text must
  // appear on standard error together with the path of the file being written.
  const TRun pack =
      testing::RunProgramWithFileSizeLimit(RAVO_BIN, {"pack", file_}, Path(""), 10000);
  EXPECT_EQ(pack.Status, 1);
  EXPECT_NE(pack.Err.find(Path("~.bak")), std::string::npos) << pack.Err;
  EXPECT_NE(pack.Err.find(std::strerror(EFBIG)), std::string::npos) << pack.Err;
  EXPECT_EQ(ReadFileBytes(file_), before);
  EXPECT_FALSE(std::filesystem::exists(Path("~.bak")));
}

// Every key with data and its data, as TIDB reads them, by a walk in key order.
std::map<std::string, std::string> LiveKeys(const std::string& path) {
  TRecordingPrompter prompter;
  TIDB db(path, prompter);
  std::map<std::string, std::string> live;
  for (const std::string& key : testing::WalkForward(db)) {
    // FindKey makes the key current, and NoData and ReadAll then refer to it, so the order of
    // these calls matters.
    db.FindKey(key);
    if (!db.NoData()) live[key] = testing::ReadAll(db);
  }
  return live;
}

// A damaged file, the "%" line that verify and pack give for it, and what a pack that goes ahead
// keeps.
struct TDamagedFile {
  // Name labels a failure. Make is a function rather than ready bytes because several cases build
  // their file at the same path, so each must run in its own turn. Line is searched for anywhere
  // in the output, and an empty Kept means the surviving keys are not compared.
  const char* Name;
  std::function<Bytes()> Make;
  std::string Line;
  std::map<std::string, std::string> Kept;
};

// Keys AA, BB and CC, each with its own letters as data, all in the root; then `poke`.
Bytes ThreeKeys(const std::string& path, const std::function<void(Bytes&)>& poke) {
  {
    TRecordingPrompter prompter;
    TIDB db(path, prompter);
    for (const char* key : {"AA", "BB", "CC"}) testing::Put(db, key, key);
  }
  // Read only after the block above has closed the file. Entries start at 8, and "AA" takes 1
  // length byte, 2 letters and two four-byte pointers, 11 in all; the length of "BB" is therefore
  // at 19.
  Bytes bytes = ReadFileBytes(path);
  poke(bytes);  // the second key's bytes are at 20 and 21
  return bytes;
}

// `keys` keys with data, then the root block zeroed.
Bytes LostRoot(const std::string& path, int keys) {
  {
    TRecordingPrompter prompter;
    TIDB db(path, prompter);
    for (int i = 0; i < keys; ++i) testing::Put(db, "TERM " + std::to_string(i), "data");
  }
  Bytes bytes = ReadFileBytes(path);
  // Clears bytes 4 to 259, which is the whole root and nothing else. A length of zero where the
  // first entry would begin makes the root look empty, while the data and any lower index blocks
  // stay in the file unreachable.
  std::fill(bytes.begin() + 4, bytes.begin() + 260, 0);
  return bytes;
}

// What the bulk writer used to write for a 1-byte key and a 232-byte key: the second entry ends
// at 255, where no terminator can follow, so a reader never sees it.
Bytes TerminatorAt255() {
  // 278 is 4 bytes, the 256-byte root and two data records of 9 bytes, at 260 and 269.
  Bytes bytes(278, 0);
  const std::string second(232, 'B');
  bytes[8] = 1;
  bytes[9] = 'A';
  PutInt32(&bytes[10], 260);
  // The first entry fills 8 to 17, so the second has its length at 18 and its key at 19 to 250.
  // The data pointer follows at 251 and the second pointer at 255, ending at 258. The next byte,
  // 259, is offset 255 of the block and already taken by the counter.
  bytes[18] = 232;
  std::copy(second.begin(), second.end(), bytes.begin() + 19);
  PutInt32(&bytes[251], 269);
  bytes[259] = 255;  // the writer's fill counter
  for (const auto& [pos, data] : {std::pair{260, "xyz"}, {269, "uvw"}}) {
    // The size counts the whole record: 4 bytes before it, its own 2 and the 3 of data.
    PutInt16(&bytes[pos + 4], 9);
    std::copy(data, data + 3, bytes.begin() + pos + 6);
  }
  return bytes;
}

TEST_F(PackCommandsTest, DamagedFilesAreReportedAndKeptUnlessAnsweredYes) {
  const std::string file = Path("damaged.the");
  // Where the order breaks, the earlier key wins: after "ZZ" the key "CC" is dropped, and of two
  // "AA" the first stays with its data. The line for the large zeroed root leaves out the byte
  // count in front of it. In the last case nothing is lost, as pack recovers the entry that
  // ordinary reading misses.
  const std::vector<TDamagedFile> cases = {
      {"keys out of order",
       [&] { return ThreeKeys(file, [](Bytes& b) { b[20] = b[21] = 'Z'; }); },
       "%Key CC out of order in index record at position 4.\r\n",
       {{"AA", "AA"}, {"ZZ", "BB"}}},
      {"duplicate keys",
       [&] { return ThreeKeys(file, [](Bytes& b) { b[20] = b[21] = 'A'; }); },
       "%Duplicate key AA in index record at position 4.\r\n",
       {{"AA", "AA"}, {"CC", "CC"}}},
      {"zeroed root",
       [&] { return LostRoot(file, 500); },
       "bytes are reached from the index and the free list.\r\n",
       {}},
      {"zeroed root of a small file, whose free space hides the loss",
       [&] { return LostRoot(file, 2); },
       "%The root index record holds no key, yet the file has 2260 bytes.\r\n",
       {}},
      {"no room for the terminator",
       TerminatorAt255,
       "%Key leaves no room for the terminator in index record at position 4.\r\n",
       {{"A", "xyz"}, {std::string(232, 'B'), "uvw"}}},
  };
  for (const TDamagedFile& damaged : cases) {
    SCOPED_TRACE(damaged.Name);
    // The makers open this path with TIDB, so without the removal they would add their keys to the
    // file packed in the case before.
    std::filesystem::remove(file);
    const Bytes bytes = damaged.Make();
    testing::WriteFileBytes(file, bytes);
    const TRun verify = Ravo("verify '" + file + "'");
    EXPECT_EQ(verify.Status, 1);
    EXPECT_NE(verify.Out.find(damaged.Line), std::string::npos) << verify.Out;

    const TRun declined = Ravo("pack '" + file + "' --no");
    EXPECT_EQ(declined.Status, 1);
    EXPECT_NE(declined.Out.find(damaged.Line), std::string::npos) << declined.Out;
    EXPECT_EQ(ReadFileBytes(file), bytes);
    EXPECT_FALSE(std::filesystem::exists(Path("~.bak")));

    EXPECT_EQ(Ravo("pack '" + file + "' --yes").Status, 0);
    EXPECT_EQ(Ravo("verify '" + file + "'").Status, 0);
    // Both zeroed-root cases stop at the exit statuses, as their Kept is empty.
    if (!damaged.Kept.empty()) {
      EXPECT_EQ(LiveKeys(file), damaged.Kept);
    }
  }
}

TEST_F(PackCommandsTest, EveryTermOfARealThesaurusIsReachableAfterPacking) {
  const std::filesystem::path data = testing::SharedData();
  if (data.empty()) GTEST_SKIP() << "no shared data";
  std::ifstream lines(data / "thesauri" / "unesco-full.txt", std::ios::binary);
  std::set<std::string> headings;
  // A heading is the text before the first "!" of a line; lines without one are passed over, and
  // the set drops repeats.
  for (std::string line; std::getline(lines, line);)
    if (const size_t bang = line.find('!'); bang != std::string::npos)
      headings.insert(line.substr(0, bang));
  // Without this floor a missing or misread source file would leave few headings and the test
  // would pass having checked almost nothing.
  ASSERT_GT(headings.size(), 7000u);

  // The terms go in through `ravo add`, a few hundred to a command line.
  const std::string file = Path("unesco.the");
  std::string words;
  size_t inBatch = 0;
  for (auto heading = headings.begin(); heading != headings.end();) {
    // The words pass through a shell, so a heading with spaces or an apostrophe must be quoted to
    // remain one argument.
    words += " " + testing::ShellQuoted(*heading);
    if (++inBatch == 500 || ++heading == headings.end()) {
      ASSERT_EQ(Ravo("add '" + file + "'" + words).Status, 0);
      words.clear();
      inBatch = 0;
    }
  }
  const std::map<std::string, std::string> before = LiveKeys(file);
  ASSERT_GE(before.size(), headings.size());

  const TRun pack = Ravo("pack '" + file + "'");
  EXPECT_EQ(pack.Status, 0) << pack.Out;
  // Problem lines begin with "%", and the statistics contain none, so a single "%" means that pack
  // found fault with a file ravo itself wrote.
  EXPECT_EQ(pack.Out.find('%'), std::string::npos) << pack.Out;
  EXPECT_EQ(LiveKeys(file), before);
  TRecordingPrompter prompter;
  TIDB db(file, prompter);
  for (const auto& [key, value] : before) {
    // LiveKeys takes its keys from a walk in order. Looking each one up from a freshly opened file
    // also proves that the index built by pack leads a search to it.
    ASSERT_TRUE(db.FindKey(key)) << key;
    EXPECT_EQ(testing::ReadAll(db), value) << key;
  }
  // db is still open here, so verify has to work beside an open writer, where pack would refuse.
  EXPECT_EQ(Ravo("verify '" + file + "'").Status, 0);
}

}  // namespace
}  // namespace ravo
