#include "console/byte_output.h"

#include <cstring>

#include "frame/output.h"

namespace console {

void CollectedOutput::Take(std::string_view bytes) {
  Bytes.append(bytes);
}

// The bytes would fill the buffer: what has gathered goes first.
void FileOutput::Take(std::string_view bytes) {
  Flush();
  if (bytes.size() >= kRoom) {
    frame::WriteAll(fd_, bytes, destination_);
    return;
  }
  std::memcpy(room_, bytes.data(), bytes.size());
  room_ += bytes.size();
}

void FileOutput::Flush() {
  const std::string_view bytes(pending_, static_cast<std::size_t>(room_ - pending_));
  if (bytes.empty()) return;
  // Emptied first: bytes the system refused are not offered a second time.
  room_ = pending_;
  frame::WriteAll(fd_, bytes, destination_);
}

}  // namespace console
