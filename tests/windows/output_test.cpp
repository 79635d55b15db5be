// Standard output and the exit path where they meet Windows: writes through
// the system's handles, unchanged by any text mode, and the system's own
// error texts in the one-line messages.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <iterator>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "frame/exit.h"
#include "frame/output.h"
#include "frame/write_error_testing.h"

namespace frame {
namespace {

TEST(WriteAll, LineEndsReachTheFileUnchanged) {
  char path[MAX_PATH];
  ASSERT_NE(::GetTempPathA(sizeof path, path), 0u);
  const std::string file = std::string(path) + "julian-demo-output-test.txt";
  // Opened in the C library's text mode, which would turn "\n" into "\r\n".
  const int fd = ::_open(file.c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_TEXT, 0600);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(WriteError(fd, "row\r\n\r\nlast\n"), 0);
  ::_close(fd);
  std::FILE* const in = std::fopen(file.c_str(), "rb");
  ASSERT_NE(in, nullptr);
  char bytes[64] = {};
  const std::size_t read = std::fread(bytes, 1, sizeof bytes, in);
  std::fclose(in);
  ::DeleteFileA(file.c_str());
  EXPECT_EQ(std::string(bytes, read), "row\r\n\r\nlast\n");
}

TEST(WriteAll, NulTakesEveryByte) {
  const int fd = ::_open("NUL", _O_WRONLY | _O_BINARY);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(WriteError(fd, "report\r\n"), 0);
  ::_close(fd);
}

TEST(WriteAll, ClosedDescriptorIsAFailure) {
  int pipeFds[2];
  ASSERT_EQ(::_pipe(pipeFds, 4096, _O_BINARY), 0);
  ::_close(pipeFds[0]);
  ::_close(pipeFds[1]);
  EXPECT_EQ(WriteError(pipeFds[1], "report"), ERROR_INVALID_HANDLE);
}

TEST(WriteAll, PipeWithoutReaderIsAFailure) {
  int pipeFds[2];
  ASSERT_EQ(::_pipe(pipeFds, 4096, _O_BINARY), 0);
  ::_close(pipeFds[0]);
  const int error = WriteError(pipeFds[1], "report");
  ::_close(pipeFds[1]);
  // Windows says the pipe is being closed; Wine that it is not connected.
  EXPECT_TRUE(error == ERROR_NO_DATA || error == ERROR_BROKEN_PIPE ||
              error == ERROR_PIPE_NOT_CONNECTED)
      << error;
}

TEST(WriteAll, ShortWritesAreResumedUntilEveryByteIsOut) {
  int pipeFds[2];
  // Far more than the pipe holds, so the system takes it in pieces.
  ASSERT_EQ(::_pipe(pipeFds, 4096, _O_BINARY), 0);
  std::string bytes(1 << 20, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
  std::string received;
  std::thread reader([&] {
    char chunk[4096];
    int n;
    while ((n = ::_read(pipeFds[0], chunk, sizeof chunk)) > 0)
      received.append(chunk, static_cast<std::size_t>(n));
  });
  EXPECT_EQ(WriteError(pipeFds[1], bytes), 0);
  ::_close(pipeFds[1]);
  reader.join();
  ::_close(pipeFds[0]);
  EXPECT_TRUE(received == bytes);
}

TEST(SystemErrorText, TheSystemsSentenceOnOneLineWithoutItsFullStop) {
  for (const DWORD error : {ERROR_INVALID_HANDLE, ERROR_DISK_FULL, ERROR_NO_DATA}) {
    wchar_t raw[512];
    ASSERT_NE(::FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                               error, 0, raw, std::size(raw), nullptr),
              0u);
    const std::string text = SystemErrorText(static_cast<int>(error));
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos) << text;
    EXPECT_NE(text.back(), '.') << text;
    // The system's words themselves, in UTF-8, up to the end of its sentence.
    wchar_t words[512];
    const int length = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(),
                                             static_cast<int>(text.size()), words, 511);
    ASSERT_GT(length, 0) << text;
    EXPECT_EQ(std::wstring(raw).rfind(std::wstring(words, length), 0), 0u) << text;
  }
  EXPECT_EQ(SystemErrorText(0x2FFFFFFF), "system error 805306367");
}

TEST(ExitPath, WriteFailureNamesTheDestinationAndTheCause) {
  const std::string expected =
      "^julian-demo: cannot write to standard output: " + SystemErrorText(ERROR_DISK_FULL) + "\n$";
  EXPECT_EXIT(
      {
        ReportWriteFailure(WriteFailure{ERROR_DISK_FULL, "standard output"});
        EndProcess(kStatusOutputFailed);
      },
      ::testing::ExitedWithCode(2), expected);
}

}  // namespace
}  // namespace frame
