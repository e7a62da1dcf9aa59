/*
 * Derives each graph's vertical scale. ColumnScaleRanges reads each column's minimum and maximum
 * from the engine, or uses a fixed percent range. ShareScales then widens those ranges among
 * columns of the same style. ScaleStep and ScaleLabels turn a finished range into a step and one
 * label per band. Sharing must run before the step is taken.
 */
#include "chart/graphscale.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "chart/graphlayout.h"
#include "engine/engine.h"

namespace zem {

namespace {

constexpr std::int64_t kPercentHigh = 10000;  // 100.00 %

// Columns that take part in sharing: an option above 1, a drawn style, and a series kind.
bool SharesScale(const ColumnDef& col) {
    const int kind = col.params[0];
    // Empty columns, notes columns and kind 32 never share a range.
    return col.params[8] > 1 && DecodeGraphStyle(col.params[2]).value != 0 && kind != 0 &&
           kind != kNotesKind && kind != 32;
}

}  // namespace

std::vector<ScaleRange> ColumnScaleRanges(std::span<const ColumnDef> columns, const Engine& eng) {
    std::vector<ScaleRange> ranges(columns.size());
    for (std::size_t c = 0; c < columns.size(); ++c) {
        if (IsPercentKind(columns[c].params[0])) {
            ranges[c] = {0, kPercentHigh};
        } else if (static_cast<int>(c) < eng.columns) {
            const auto row = eng.Work(static_cast<int>(c));
            ranges[c] = {row[kMinimumCell], row[kMaximumCell]};
        }
    }
    return ranges;
}

void ShareScales(std::span<const ColumnDef> columns, std::vector<ScaleRange>& ranges) {
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (!SharesScale(columns[i])) continue;
        const int style = DecodeGraphStyle(columns[i].params[2]).value;
        // Only column i's range is widened here; column j takes in i's widened range on its own
        // turn. For example, with option 2, A 0..10, B 5..20 and C 15..30: A becomes 0..20 after
        // B, then overlaps C and becomes 0..30.
        const bool all = columns[i].params[8] == 3;
        for (std::size_t j = 0; j < columns.size(); ++j) {
            if (!SharesScale(columns[j]) || DecodeGraphStyle(columns[j].params[2]).value != style)
                continue;
            ScaleRange& a = ranges[i];
            const ScaleRange& b = ranges[j];
            if (all || (a.low <= b.high && b.low <= a.high)) {
                a.low = std::min(a.low, b.low);
                a.high = std::max(a.high, b.high);
            }
        }
    }
}

std::int64_t ScaleStep(const ScaleRange& r, int ticks, int kind) {
    if (ticks <= 0) return 0;
    const std::int64_t span = r.high - r.low;
    // For bars, a span of 1000 over 4 ticks gives 251, and even an empty span gives 1. Other kinds
    // round up: 1000 over 4 gives 250.
    if (IsBarKind(kind)) return span / ticks + 1;
    if (span <= 0) return 0;
    return (span + ticks - 1) / ticks;
}

std::string ScaleLabelText(std::int64_t value, int kind) {
    char buf[48];
    if (IsBarKind(kind)) {
        std::snprintf(buf, sizeof buf, "%8lld", static_cast<long long>(value));
    } else {
        // A positive whole part is a blank and six digits; a negative one carries its sign next
        // to the digits, padded to the same seven characters.
        const long long a = std::llabs(static_cast<long long>(value));
        char whole[32];
        // For example, -2506 gives the whole part "-25", and after padding and the hundredths the
        // label reads "    -25.06".
        std::snprintf(whole, sizeof whole, value < 0 ? "-%lld" : " %6lld", a / 100);
        std::snprintf(buf, sizeof buf, "%7s.%2.2lld", whole, a % 100);
    }
    return buf;
}

bool ColumnHasData(std::span<const std::int32_t> row) {
    // An empty column keeps kNoData as its minimum and -kNoData as its maximum.
    return !(row[kMinimumCell] == kNoData && row[kMaximumCell] == -kNoData);
}

std::vector<ScaleLabel> ScaleLabels(std::int64_t low, std::int64_t step, int top, int bottom,
                                    int kind) {
    std::vector<ScaleLabel> labels;
    std::int64_t value = low;
    // The labels run from the bottom band upward, with the value growing by one step per band. The
    // bottom text starts 16 units above its line, the top text 4 units below, and those in between
    // 6 units above.
    for (int y = bottom; y >= top; y -= kBandHeight, value += step) {
        int at = y - 6;
        if (y == bottom) at = y - 16;
        else if (y == top) at = y + 4;
        labels.push_back({at, ScaleLabelText(value, kind)});
    }
    return labels;
}

}  // namespace zem
