#include "frame/output.h"

#include <algorithm>
#include <cstdint>

#include <io.h>
#include <windows.h>

namespace frame {
namespace {

// The standard streams are the handles the process was started with, as the
// system holds them, whatever the C library made of them; every other number
// is a C library descriptor. Writing to the handle itself means that no text
// mode stands between the bytes and the file: "\r\n" stays "\r\n".
HANDLE HandleOf(int fd) {
  switch (fd) {
    case 0:
      return ::GetStdHandle(STD_INPUT_HANDLE);
    case kStandardOutput:
      return ::GetStdHandle(STD_OUTPUT_HANDLE);
    case kStandardError:
      return ::GetStdHandle(STD_ERROR_HANDLE);
    default:
      return reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
  }
}

}  // namespace

void WriteAll(int fd, std::string_view bytes, std::string_view destination) {
  const HANDLE handle = HandleOf(fd);
  // A process started without the stream has no handle for it at all.
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE)
    throw WriteFailure{ERROR_INVALID_HANDLE, destination};
  while (!bytes.empty()) {
    // One call takes at most 4 GiB; a report is a few hundred bytes.
    const auto length = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), UINT32_MAX));
    DWORD written = 0;
    if (!::WriteFile(handle, bytes.data(), length, &written, nullptr))
      throw WriteFailure{static_cast<int>(::GetLastError()), destination};
    if (written == 0) throw WriteFailure{ERROR_WRITE_FAULT, destination};
    bytes.remove_prefix(written);
  }
}

std::string SystemErrorText(int error) {
  char text[512];
  const DWORD length =
      ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                       static_cast<DWORD>(error), 0, text, sizeof text, nullptr);
  if (length == 0) return "system error " + std::to_string(static_cast<unsigned>(error));
  // The system's messages are sentences that end in ".\r\n"; the line that
  // names them is the program's, as on every other platform.
  std::string message(text, length);
  message.erase(message.find_last_not_of(" \t\r\n") + 1);
  if (!message.empty() && message.back() == '.') message.pop_back();
  std::replace(message.begin(), message.end(), '\r', ' ');
  std::replace(message.begin(), message.end(), '\n', ' ');
  return message;
}

}  // namespace frame
