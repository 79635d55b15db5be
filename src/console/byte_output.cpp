#include "console/byte_output.h"

#include "frame/output.h"

namespace console {

void FileOutput::Send(std::string_view bytes) {
  // Room for a whole report at the first byte, so that it is gathered
  // without growing the buffer step by step.
  if (pending_.capacity() < kFirstRoom) pending_.reserve(kFirstRoom);
  pending_.append(bytes);
  if (pending_.size() >= kFlushAt) Flush();
}

void FileOutput::Flush() {
  if (pending_.empty()) return;
  // Clear first: bytes the system refused are not offered a second time.
  const std::string bytes = std::move(pending_);
  pending_.clear();
  frame::WriteAll(fd_, bytes, destination_);
}

}  // namespace console
