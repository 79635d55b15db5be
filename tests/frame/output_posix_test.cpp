/*
 * Runs WriteAll on real descriptors through WriteError, which turns a thrown WriteFailure into its
 * error number and gives 0 on success.
 */
#include "frame/output.h"

#include <cerrno>
#include <string>
#include <thread>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "frame/write_error_testing.h"

namespace frame {
namespace {

TEST(WriteAll, FullDiskIsAFailure) {
  // This device opens normally but refuses writes with ENOSPC, so no disk has to be filled.
  const int fd = ::open("/dev/full", O_WRONLY);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(WriteError(fd, "report\r\n"), ENOSPC);
  ::close(fd);
}

TEST(WriteAll, ClosedDescriptorIsAFailure) {
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  ::close(pipeFds[0]);
  ::close(pipeFds[1]);
  EXPECT_EQ(WriteError(pipeFds[1], "report"), EBADF);
}

TEST(WriteAll, ShortWritesAreResumedUntilEveryByteIsOut) {
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  // Far more than a pipe holds, so the kernel takes it in pieces.
  std::string bytes(1 << 20, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
  std::string received;
  // Has to run alongside the write, which blocks once the pipe is full.
  std::thread reader([&] {
    char chunk[4096];
    ssize_t n;
    while ((n = ::read(pipeFds[0], chunk, sizeof chunk)) > 0)
      received.append(chunk, static_cast<std::size_t>(n));
  });
  EXPECT_EQ(WriteError(pipeFds[1], bytes), 0);
  ::close(pipeFds[1]);
  // The reader's loop ends only when the write end is closed, so closing comes before joining.
  reader.join();
  ::close(pipeFds[0]);
  EXPECT_TRUE(received == bytes);
}

}  // namespace
}  // namespace frame
