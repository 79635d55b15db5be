#include "frame/output_windows.h"
#include "frame/output.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>

#include <io.h>
#include <windows.h>

namespace frame {
namespace {

// The standard streams are the handles the process was started with, as the
// system holds them, whatever the C library made of them; every other number
// is a C library descriptor. Writing to the handle itself means that no text
// mode stands between the bytes and the file: "\r\n" stays "\r\n".
HANDLE SystemHandleOf(int fd) {
  switch (fd) {
    case kStandardInput:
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

// Converted whole, then written in as many calls as the console takes.
DWORD WriteConsoleText(HANDLE console, std::string_view text) {
  std::wstring wide(text.size(), L'\0');
  const int length = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                           wide.data(), static_cast<int>(wide.size()));
  if (length == 0) return text.empty() ? ERROR_SUCCESS : ::GetLastError();
  const wchar_t* at = wide.data();
  auto left = static_cast<DWORD>(length);
  while (left > 0) {
    DWORD written = 0;
    if (!::WriteConsoleW(console, at, left, &written, nullptr)) return ::GetLastError();
    if (written == 0) return ERROR_WRITE_FAULT;
    at += written;
    left -= written;
  }
  return ERROR_SUCCESS;
}

void WriteAll(int fd, std::string_view bytes, std::string_view destination) {
  const HANDLE handle = SystemHandleOf(fd);
  // A process started without the stream has no handle for it at all.
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE)
    throw WriteFailure{ERROR_INVALID_HANDLE, destination};
  DWORD mode;
  if (::GetConsoleMode(handle, &mode)) {
    const DWORD error = WriteConsoleText(handle, bytes);
    if (error != ERROR_SUCCESS) throw WriteFailure{static_cast<int>(error), destination};
    return;
  }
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

// In UTF-8, as all of the program's text: whatever the system's language,
// the line reads the same in a file or a pipe on every system, and the
// console is given it as UTF-16.
std::string SystemErrorText(int error) {
  wchar_t text[512];
  const DWORD length =
      ::FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                       static_cast<DWORD>(error), 0, text, std::size(text), nullptr);
  if (length == 0) return "system error " + std::to_string(static_cast<unsigned>(error));
  // The system's messages are sentences that end in ".\r\n"; the line that
  // names them is the program's, as on every other platform.
  std::wstring wide(text, length);
  wide.erase(wide.find_last_not_of(L" \t\r\n") + 1);
  if (!wide.empty() && wide.back() == L'.') wide.pop_back();
  std::replace(wide.begin(), wide.end(), L'\r', L' ');
  std::replace(wide.begin(), wide.end(), L'\n', L' ');
  std::string message(wide.size() * 3, '\0');
  message.resize(static_cast<std::size_t>(
      ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), message.data(),
                            static_cast<int>(message.size()), nullptr, nullptr)));
  return message;
}

}  // namespace frame
