// Standard output as the screen sees it: a place to send bytes to.
#pragma once

#include <string>
#include <string_view>

namespace console {

class ByteOutput {
 public:
  virtual ~ByteOutput() = default;

  virtual void Send(std::string_view bytes) = 0;
  // Hands what was sent to its destination. Throws frame::WriteFailure.
  virtual void Flush() = 0;
};

// Keeps every byte sent, in order; for tests and for checking output.
class CollectedOutput final : public ByteOutput {
 public:
  void Send(std::string_view bytes) override { Bytes.append(bytes); }
  void Flush() override {}

  std::string Bytes;
};

// Gathers the bytes and writes them to a file descriptor in one write when
// flushed, or sooner when a large amount has piled up.
class FileOutput final : public ByteOutput {
 public:
  FileOutput(int fd, std::string_view destination) : fd_(fd), destination_(destination) {}

  void Send(std::string_view bytes) override;
  void Flush() override;

 private:
  static constexpr std::size_t kFlushAt = 64 * 1024;
  static constexpr std::size_t kFirstRoom = 1024;

  int fd_;
  std::string_view destination_;
  std::string pending_;
};

}  // namespace console
