#pragma once
// The palette file (file slot 16): the colours available when the display has more than 16.
// Each usable line reads RGB(rrr,ggg,bbb). Grammar: docs/formats/colorfile.md.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "store/store.h"

namespace zem {

inline constexpr int kMaxPaletteEntries = 235;
inline constexpr std::size_t kPaletteLineMax = 80;

using Rgb = std::array<std::uint8_t, 3>;

// The colour of one palette line, or nothing when the line is not usable.
std::optional<Rgb> ParsePaletteLine(std::string_view line);

// Takes the usable lines of a palette file's text (at most 235) into st.palette and sets
// maxColors to their number when above 16, else 16.
void ApplyPaletteFile(Store& st, std::string_view text);

// Skipped (0) when maxColors is 16; otherwise 0, or 4 when the file cannot be opened.
[[nodiscard]] int ReadPaletteFile(Store& st);

}  // namespace zem
