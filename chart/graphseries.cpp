#include "chart/graphseries.h"

#include <algorithm>

#include "chart/graphlayout.h"
#include "engine/engine.h"

namespace zem {

namespace {

constexpr int kLineLead = 6;  // a line's point stands this far before the end of its day

}  // namespace

std::vector<SeriesPoint> SeriesPoints(std::span<const std::int32_t> row, int days,
                                      std::int64_t low, std::int64_t high, int top, int bottom,
                                      int side, bool bars, const GraphMap& map) {
    std::vector<SeriesPoint> points;
    const std::int64_t range = high - low;
    if (range <= 0 || days <= 0 || row.size() < static_cast<std::size_t>(kDays)) return points;
    days = std::min(days, kDays);
    const std::int64_t x0 = side == kSideRight ? kGraphMiddle : kGraphLeft;
    const std::int64_t width = side == kSideFull ? kFullWidth : kHalfWidth;
    const std::int64_t top64 = map.Y(top);
    const std::int64_t bottom64 = map.Y(bottom);
    const std::int64_t scale = static_cast<std::int64_t>(kLogicalWidth) * days;
    const int left = map.X(static_cast<int>(x0));
    points.reserve(static_cast<std::size_t>(days));
    for (int j = 0; j < days; ++j) {
        const std::int32_t v = row[static_cast<std::size_t>(kDays - days + j)];
        if (v == kNoData) continue;
        // x in logical units is x0 + (j + 1) * width / days (less the lead for lines); it is
        // taken to the device without rounding to a logical unit first.
        std::int64_t numerator = x0 * days + (j + 1) * width;
        if (!bars) numerator -= static_cast<std::int64_t>(kLineLead) * days;
        int x = static_cast<int>(numerator * map.width / scale);
        if (!bars) x = std::max(x, left);
        const std::int64_t h = (v - low) * (bottom64 - top64) / range;
        const std::int64_t y = std::clamp(bottom64 - h, top64, bottom64);
        points.push_back({x, static_cast<int>(y)});
    }
    return points;
}

}  // namespace zem
