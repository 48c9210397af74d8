// TWriteBehind: buffers reach the file in order, and a failure of the thread reaches the caller.
#include "storage/WriteBehind.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "storage/StorageErrors.h"
#include "support/TestFiles.h"

namespace ravo {
namespace {

class WriteBehindTest : public testing::ScratchDir {};

TEST_F(WriteBehindTest, BuffersArriveInOrderWithTheirCapacityGivenBack) {
  const std::string path = Path("out");
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
  ASSERT_GE(fd, 0);
  std::string expected;
  {
    TWriteBehind writer(fd, path, true);
    TWriteBehind::TBuffer buffer;
    buffer.reserve(1000);
    for (int i = 0; i < 50; ++i) {
      const std::string piece = std::to_string(i) + std::string(static_cast<size_t>(i * 7), 'x');
      buffer.assign(piece.begin(), piece.end());
      expected += piece;
      writer.Take(buffer);
      EXPECT_TRUE(buffer.empty());
      EXPECT_GE(buffer.capacity(), 1000u);
    }
    writer.Drain();
  }
  ::close(fd);
  EXPECT_EQ(testing::ReadFileBytes(path), testing::FromString(expected));
}

// A pipe takes the bytes but cannot be synced: the background sync's failure is raised on the
// caller's thread, by Finish or by the next Take, naming the file and the reason, and nothing
// more is written.
TEST_F(WriteBehindTest, AFailedBackgroundSyncIsRaisedOnTheCallersThread) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  {
    TWriteBehind writer(ends[1], "the pipe", true);
    TWriteBehind::TBuffer buffer{'a', 'b'};
    writer.Take(buffer);
    // The sync follows the write on a thread of its own.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    buffer = {'c'};
    EXPECT_THROW(writer.Take(buffer), EInOutError);
    try {
      writer.Finish();
      FAIL() << "no failure raised";
    } catch (const EInOutError& error) {
      EXPECT_EQ(std::string(error.what()),
                std::string("Cannot write the pipe: ") + std::strerror(EINVAL));
    }
  }
  char read[8] = {};
  ::close(ends[1]);
  EXPECT_EQ(::read(ends[0], read, sizeof read), 2);
  ::close(ends[0]);
}

}  // namespace
}  // namespace ravo
