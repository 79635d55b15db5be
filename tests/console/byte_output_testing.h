// Standard output for tests and benchmarks of the screen: every byte sent,
// kept in order.
#pragma once

#include <string>
#include <string_view>

#include "console/byte_output.h"

namespace console {

class CollectedOutput final : public ByteOutput {
 public:
  void Send(std::string_view bytes) override { Bytes.append(bytes); }
  void Flush() override {}

  std::string Bytes;
};

}  // namespace console
