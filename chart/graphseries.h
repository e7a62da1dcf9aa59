#pragma once
// DrawSeries geometry: where each sample of a column lands. The 640 x 480 logical space is
// mapped onto the device (x x width / 640, y x height / 480); the samples are placed with the
// device's own resolution, so a large window shows a smooth line, not 640 x 480 steps. Qt-free.

#include <cstdint>
#include <span>
#include <vector>

namespace zem {

// Logical to device mapping of the graph screen.
struct GraphMap {
    int width = 640;   // device width of the client area (or page)
    int height = 480;
    int X(int x) const { return static_cast<int>(static_cast<std::int64_t>(x) * width / 640); }
    int Y(int y) const { return static_cast<int>(static_cast<std::int64_t>(y) * height / 480); }
};

struct SeriesPoint {
    int x = 0;  // device units
    int y = 0;
};

// The points of a column's last `days` rows, oldest first, for a graph between the logical
// band boundaries top and bottom on a side, over the drawn range low..high. Samples without a
// value are left out (a line bridges them); nothing when high - low <= 0. Bars place each
// sample at the right end of its day, lines 6 units before it (but not left of the graph).
std::vector<SeriesPoint> SeriesPoints(std::span<const std::int32_t> row, int days,
                                      std::int64_t low, std::int64_t high, int top, int bottom,
                                      int side, bool bars, const GraphMap& map);

}  // namespace zem
