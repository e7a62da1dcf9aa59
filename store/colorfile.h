#pragma once
// The colour file: a colour number for each of the 32 colour slots (file slot 10 with 16
// colours, slot 11 with more). Grammar: docs/formats/colorfile.md.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "store/store.h"

namespace zem {

inline constexpr int kColorSlots = 32;

// The fixed colours of a 16-colour display, by colour number: red, green, blue.
inline constexpr std::array<std::array<std::uint8_t, 3>, 16> kStandardColors = {{
    {0, 0, 0},       {0, 0, 255},     {0, 255, 0},   {0, 255, 255},
    {255, 0, 0},     {255, 0, 255},   {255, 255, 0}, {192, 192, 192},
    {128, 128, 128}, {0, 0, 128},     {0, 128, 0},   {0, 128, 128},
    {128, 0, 0},     {128, 0, 128},   {128, 128, 0}, {255, 255, 255},
}};

// File slot of the colour file in use.
int ColorFileSlot(const Store& st);

// Decodes the colour slots from every complete line of a colour file's text (characters 1..;
// a line too short for a slot leaves that slot as it was).
void ApplyColorFile(Store& st, std::string_view text);

// "a", the 32 slots (each clamped to 0..maxColors - 1), CR LF and "b" without a line end.
std::string EncodeColorFile(const Store& st);

// 0, or 4 when the file cannot be opened.
[[nodiscard]] int ReadColorFile(Store& st);
// Rewrites the colour file atomically and clears colorsChanged; 0, or 4 when it cannot be
// written (the old file is then left as it was).
[[nodiscard]] int WriteColorFile(Store& st);

}  // namespace zem
