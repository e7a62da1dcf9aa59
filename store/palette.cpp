/*
 * Turns palette text into st.palette. Each line ParsePaletteLine accepts adds one colour, up to
 * 235, and maxColors becomes that count but never less than 16. ReadPaletteFile loads the file
 * only when maxColors is not already 16.
 */
#include "store/palette.h"

#include <algorithm>

#include "store/filesystem.h"
#include "store/paths.h"
#include "store/textlines.h"

namespace zem {

namespace {

// The three digits at columns at..at+2, taken as they stand (a sign reads as a digit below
// zero), then clamped to 0..255.
std::uint8_t Component(std::string_view line, std::size_t at) {
    // A column past the line's end reads as NUL, which gives -48 per digit, so a cut-off last
    // component clamps to 0.
    auto digit = [&](std::size_t i) { return (i < line.size() ? line[i] : '\0') - '0'; };
    const int value = digit(at) * 100 + digit(at + 1) * 10 + digit(at + 2);
    return static_cast<std::uint8_t>(std::clamp(value, 0, 255));
}

}  // namespace

std::optional<Rgb> ParsePaletteLine(std::string_view line) {
    // Only the separators are checked, not the digits or the third letter. line[11] is the highest
    // index the size test guarantees.
    if (line.size() < 12 || line[0] != 'R' || line[1] != 'G' || line[3] != '(' || line[7] != ',' ||
        line[11] != ',')
        return std::nullopt;
    return Rgb{Component(line, 4), Component(line, 8), Component(line, 12)};
}

void ApplyPaletteFile(Store& st, std::string_view text) {
    st.palette.clear();
    TextLines lines(text, kPaletteLineMax);  // an unterminated last line is dropped
    std::string_view line;
    while (st.palette.size() < static_cast<std::size_t>(kMaxPaletteEntries) && lines.Next(line)) {
        if (auto rgb = ParsePaletteLine(line)) st.palette.push_back(*rgb);
    }
    const int count = static_cast<int>(st.palette.size());
    st.maxColors = count > 16 ? count : 16;
}

int ReadPaletteFile(Store& st) {
    if (st.maxColors == 16) return 0;
    FileSystem& fs = st.fs != nullptr ? *st.fs : DefaultFileSystem();
    const std::string path = SlotPath(st, kPaletteFile);
    const auto text = path.empty() ? std::nullopt : fs.ReadFile(path, file_limit::kSmallText);
    if (!text) {
        st.status = 4;
        return 4;
    }
    ApplyPaletteFile(st, *text);
    st.status = 0;
    return 0;
}

}  // namespace zem
