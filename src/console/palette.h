// The PC's 16 text colours as its colour display shows them, whatever theme
// the user's terminal has: the colours a terminal that takes 24-bit colour is
// given, and those of the web page's terminal.
#pragma once

#include <array>
#include <cstdint>

namespace console {

struct RgbColour {
  std::uint8_t Red;
  std::uint8_t Green;
  std::uint8_t Blue;

  friend bool operator==(RgbColour, RgbColour) = default;
};

// Indexed by PC colour number. Each of the red, green and blue bits gives
// two thirds of full strength (170) and the intensity bit one third (85),
// except that the display turns dark yellow into brown by halving its green.
inline constexpr std::array<RgbColour, 16> kPcPalette = {{
    {0, 0, 0},        // 0 black
    {0, 0, 170},      // 1 blue
    {0, 170, 0},      // 2 green
    {0, 170, 170},    // 3 cyan
    {170, 0, 0},      // 4 red
    {170, 0, 170},    // 5 magenta
    {170, 85, 0},     // 6 brown
    {170, 170, 170},  // 7 light grey
    {85, 85, 85},     // 8 grey
    {85, 85, 255},    // 9 light blue
    {85, 255, 85},    // 10 light green
    {85, 255, 255},   // 11 light cyan
    {255, 85, 85},    // 12 light red
    {255, 85, 255},   // 13 light magenta
    {255, 255, 85},   // 14 yellow
    {255, 255, 255},  // 15 bright white
}};

}  // namespace console
