// Standard output as the screen sees it: a place to send bytes to.
#pragma once

#include <cstddef>
#include <string_view>

namespace console {

class ByteOutput {
 public:
  ByteOutput() = default;
  ByteOutput(const ByteOutput&) = delete;
  ByteOutput& operator=(const ByteOutput&) = delete;
  virtual ~ByteOutput() = default;

  // Takes the bytes, after those sent before. Throws frame::WriteFailure.
  virtual void Send(std::string_view bytes) = 0;
  // Hands what was sent to its destination. Throws frame::WriteFailure.
  virtual void Flush() = 0;
};

// Gathers the bytes and writes them to a file descriptor in one write when
// flushed, or sooner when they would overfill its buffer. A report is a few
// hundred bytes, so that it goes out in one write.
class FileOutput final : public ByteOutput {
 public:
  static constexpr std::size_t kBufferSize = 4 * 1024;

  FileOutput(int fd, std::string_view destination) : fd_(fd), destination_(destination) {}

  void Send(std::string_view bytes) override;
  void Flush() override;

 private:
  int fd_;
  std::string_view destination_;
  std::size_t gathered_ = 0;
  char buffer_[kBufferSize];
};

}  // namespace console
