#include "console/byte_output.h"

#include <cstring>

#include "frame/output.h"

namespace console {

void FileOutput::Send(std::string_view bytes) {
  if (bytes.size() > kBufferSize - gathered_) {
    // What has gathered goes first; bytes that would fill the buffer on their
    // own go straight after it.
    Flush();
    if (bytes.size() >= kBufferSize) {
      frame::WriteAll(fd_, bytes, destination_);
      return;
    }
  }
  std::memcpy(buffer_ + gathered_, bytes.data(), bytes.size());
  gathered_ += bytes.size();
}

void FileOutput::Flush() {
  const std::string_view bytes(buffer_, gathered_);
  if (bytes.empty()) return;
  // Emptied first: bytes the system refused are not offered a second time.
  gathered_ = 0;
  frame::WriteAll(fd_, bytes, destination_);
}

}  // namespace console
