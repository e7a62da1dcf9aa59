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
    for (std::size_t r = 0; r < kDays; ++r) {
        const int k = days.dayOfRow[r];
        // Exactly n closes must be found, the row's own among them.
        if (k < 0 || n < 1 || k + 1 < want) {
            row[r] = kNoData;
            continue;
        }
        const auto ku = static_cast<std::size_t>(k);
        const std::int64_t high = std::max(hi[ku], kHighStart);
        const std::int64_t low = std::min(lo[ku], kLowStart);
        row[r] = low < high ? ClampToCell(Quotient((days.close[ku] - low) * 10000, high - low))
                            : kNoData;
    }
}

}  // namespace zem
