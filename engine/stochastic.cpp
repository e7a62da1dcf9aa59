// LANE STOCHASTIC: where a day's close stands within the range of the last n closes, in
// hundredths of a percent (0 .. 10000).
#include <algorithm>

#include "engine/datadays.h"
#include "engine/families.h"
#include "engine/quotient.h"

namespace zem {

void LaneStochastic(ColumnContext& ctx) {
    DataDays days;
    CollectDataDays(ctx, days);
    const int want = ctx.Param(3);
    const int n = WindowDays(want);
    std::array<std::int32_t, kDays> hi{};
    std::array<std::int32_t, kDays> lo{};
    const auto count = static_cast<std::size_t>(days.count);
    if (n > 0) {
        SlidingExtremes(std::span(days.close).first(count), n, hi, lo);
    }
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
