#pragma once
// The scales of the graph screen: each column's value range (its statistics, or 0..100.00 %
// for percentage kinds), the sharing of ranges between graphs of one style, the step of a scale
// with t ticks and the label texts. Values are the engine's: 32-bit hundredths (volumes whole
// shares); ranges are kept in 64 bits so that a drawn range beyond 32 bits stays exact.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "store/records.h"

namespace zem {

struct Engine;

struct ScaleRange {
    std::int64_t low = 0;
    std::int64_t high = 0;
};

// The range of each column before sharing: 0..10000 for percentage kinds, otherwise the
// column's minimum and maximum cells (521, 522) of ColumnWork row c.
std::vector<ScaleRange> ColumnScaleRanges(std::span<const ColumnDef> columns, const Engine& eng);

// Widens ranges between graphs of one style (side x 16 + region) whose scale option (params[8])
// is 2 or 3: option 3 always, option 2 when the ranges overlap. Column i takes in column j's
// range as it stands at that moment, in column order, so the result follows the column order.
void ShareScales(std::span<const ColumnDef> columns, std::vector<ScaleRange>& ranges);

// The step of a scale of t ticks over low..high: volumes (bars) (high - low) / t + 1; every
// other kind the smallest step with t x step >= high - low, 0 for a flat or empty range.
std::int64_t ScaleStep(const ScaleRange& r, int ticks, int kind);

// The text of a scale label: "%8ld" for volumes, otherwise the whole part with its sign in a
// field of seven, a point and the hundredths (" 1234.50", "-25.06" padded alike).
std::string ScaleLabelText(std::int64_t value, int kind);

// Whether a column's statistics say it has data (minimum and maximum are not the empty marks).
bool ColumnHasData(std::span<const std::int32_t> row);

// One scale label of a graph whose bands run from top to bottom (logical y): the value at the
// bottom first, one per band, and the y at which its text starts (above the line at the
// bottom, on it in between, below it at the top).
struct ScaleLabel {
    int y = 0;
    std::string text;
};
std::vector<ScaleLabel> ScaleLabels(std::int64_t low, std::int64_t step, int top, int bottom,
                                    int kind);

}  // namespace zem
