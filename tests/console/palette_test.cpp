// The PC's palette, held against the rule of the colour display that it
// comes from, and against the web page's terminal theme, which must show the
// same colours as a terminal given them in 24-bit colour.
#include "console/palette.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace console {

std::ostream& operator<<(std::ostream& out, RgbColour colour) {
  return out << "{" << int{colour.Red} << ", " << int{colour.Green} << ", " << int{colour.Blue}
             << "}";
}

namespace {

TEST(PcPalette, FollowsTheColourDisplaysRule) {
  // Colour n: bit 0 blue, bit 1 green, bit 2 red at two thirds of full
  // strength, bit 3 a third more on all three; brown, the one exception, is
  // dark yellow with its green halved.
  for (int n = 0; n < 16; ++n) {
    const int intensity = (n & 8) != 0 ? 0x55 : 0;
    const auto channel = [&](int bit) { return (n & bit) != 0 ? 0xAA + intensity : intensity; };
    RgbColour expected{static_cast<std::uint8_t>(channel(4)), static_cast<std::uint8_t>(channel(2)),
                       static_cast<std::uint8_t>(channel(1))};
    if (n == 6) expected.Green = 0x55;
    EXPECT_EQ(kPcPalette[n], expected) << "colour " << n;
  }
}

// The "#rrggbb" strings of the page script's palette, in its order.
std::vector<RgbColour> PagePalette(const std::string& script) {
  std::vector<RgbColour> colours;
  const std::size_t start = script.find("kPalette = [");
  if (start == std::string::npos) return colours;
  const std::size_t end = script.find(']', start);
  for (std::size_t at = script.find("\"#", start); at < end; at = script.find("\"#", at + 1)) {
    unsigned value = 0;
    const char* const digits = script.data() + at + 2;
    const auto [after, error] = std::from_chars(digits, digits + 6, value, 16);
    if (error != std::errc() || after != digits + 6 || *after != '"') return {};
    colours.push_back(RgbColour{static_cast<std::uint8_t>(value >> 16),
                                static_cast<std::uint8_t>(value >> 8),
                                static_cast<std::uint8_t>(value)});
  }
  return colours;
}

TEST(PcPalette, IsThePageTerminalsTheme) {
  std::ifstream file(JULIAN_PAGE_SCRIPT);
  ASSERT_TRUE(file) << "cannot read " << JULIAN_PAGE_SCRIPT;
  const std::string script((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
  const std::vector<RgbColour> page = PagePalette(script);
  // The page lists its colours in the terminal's order, red in the low bit:
  // black, red, green, yellow (the PC's brown), blue, magenta, cyan, white,
  // then their bright forms.
  constexpr int kPcColourOfTerminalIndex[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  ASSERT_EQ(page.size(), 16u) << "no palette of 16 \"#rrggbb\" in " << JULIAN_PAGE_SCRIPT;
  for (int index = 0; index < 16; ++index)
    EXPECT_EQ(page[index], kPcPalette[(index & 8) + kPcColourOfTerminalIndex[index & 7]])
        << "the page's colour " << index;
}

}  // namespace
}  // namespace console
