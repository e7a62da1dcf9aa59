// LANE STOCHASTIC: where a day's close stands within the range of the last n closes, in
// hundredths of a percent (0 .. 10000).
#include <algorithm>

#include "engine/datadays.h"
#include "engine/families.h"
#include "engine/quotient.h"

namespace zem {

void LaneStochastic(ColumnContext& ctx) {
    const int want = ctx.Param(3);
    const int n = WindowDays(want);
    const DaySeries& series = n > 0 ? ctx.SeriesWithExtremes(n) : ctx.Series();
    const DataDays& days = series.days;
    const auto& hi = series.high;
    const auto& lo = series.low;
    auto row = ctx.Row();
    std::fill(row.begin(), row.begin() + kDays, kNoData);
    if (n < 1) return;
    // Exactly n closes must be found, the row's own among them: the days from number want - 1
    // on. Walked by day, the rows without one stay without data.
    const auto count = static_cast<std::size_t>(days.count);
    for (auto k = static_cast<std::size_t>(std::max(want - 1, 0)); k < count; ++k) {
        const std::int64_t high = std::max(hi[k], kHighStart);
        const std::int64_t low = std::min(lo[k], kLowStart);
        // Differences of two 32-bit values, the first times 10000, lie below 2^52.
        if (low < high)
            row[static_cast<std::size_t>(days.rowOf[k])] =
                ClampToCell(BoundedQuotient((days.close[k] - low) * 10000, high - low));
    }
}

}  // namespace zem
