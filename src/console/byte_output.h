// Standard output as the screen sees it: a place to send bytes to.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace console {

// Sending is a step of every item printed, a few bytes at a time, so it takes
// no call: the bytes go straight into the room that the output has made
// ready, and only what does not fit is handed to the output itself.
class ByteOutput {
 public:
  ByteOutput() = default;
  // The room lies inside the output; a copy would fill the original's.
  ByteOutput(const ByteOutput&) = delete;
  ByteOutput& operator=(const ByteOutput&) = delete;
  virtual ~ByteOutput() = default;

  void Send(std::string_view bytes) {
    // Strictly less: the room is never left full, so a gathering output is
    // always the one to decide when to hand its bytes on.
    if (bytes.size() < static_cast<std::size_t>(roomEnd_ - room_)) {
      std::memcpy(room_, bytes.data(), bytes.size());
      room_ += bytes.size();
    } else {
      Take(bytes);
    }
  }
  // Hands what was sent to its destination. Throws frame::WriteFailure.
  virtual void Flush() = 0;

 protected:
  // Where Send puts the next bytes, and the end of that room; none at all
  // until the output makes some.
  char* room_ = nullptr;
  char* roomEnd_ = nullptr;

 private:
  // Takes bytes that Send found no room for.
  virtual void Take(std::string_view bytes) = 0;
};

// Keeps every byte sent, in order; for tests and for checking output.
class CollectedOutput final : public ByteOutput {
 public:
  void Flush() override {}

  std::string Bytes;

 private:
  // No room: every byte sent lands in Bytes at once.
  void Take(std::string_view bytes) override;
};

// Gathers the bytes and writes them to a file descriptor in one write when
// flushed, or sooner when a large amount has piled up.
//
// The bytes gather in a buffer of the object's own: a report is a few hundred
// bytes in a few dozen small pieces, and gathering them must cost no more
// than making them.
class FileOutput final : public ByteOutput {
 public:
  FileOutput(int fd, std::string_view destination) : fd_(fd), destination_(destination) {
    room_ = pending_;
    roomEnd_ = pending_ + kRoom;
  }

  void Flush() override;

 private:
  static constexpr std::size_t kRoom = 64 * 1024;

  void Take(std::string_view bytes) override;

  int fd_;
  std::string_view destination_;
  char pending_[kRoom];
};

}  // namespace console
