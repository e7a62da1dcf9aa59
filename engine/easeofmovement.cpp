// ARMS EASE OF MOVEMENT: how far the middle of the last n closes moved from the middle of the n
// before them, times their range, per unit of volume. The volume is the sum of the packed
// volCents field, so about 100 times the shares traded.
#include <algorithm>

#include "engine/datadays.h"
#include "engine/families.h"

namespace zem {

void EaseOfMovement(ColumnContext& ctx) {
    const int n = WindowDays(ctx.Param(3));
    auto row = ctx.Row();
    std::fill(row.begin(), row.begin() + kDays, kNoData);
    if (n < 1) return;
    const DaySeries& series = ctx.SeriesWithExtremes(n);
    const DataDays& days = ctx.DaysWithVolumeSums();
    const auto count = static_cast<std::size_t>(days.count);
    const auto& hi = series.high;
    const auto& lo = series.low;
    const auto span = static_cast<std::size_t>(n);
    // The second window (the n days with data before the first) is that of day k - n; the first
    // n days with data have none.
    for (std::size_t k = span; k < count; ++k) {
        const std::int64_t packed = days.packedSum[k + 1] - days.packedSum[k + 1 - span];
        if (packed <= 0) continue;
        const std::int64_t hi1 = std::max(hi[k], kHighStart);
        const std::int64_t lo1 = std::min(lo[k], kLowStart);
        const std::int64_t hi2 = std::max(hi[k - span], kHighStart);
        const std::int64_t lo2 = std::min(lo[k - span], kLowStart);
        const std::int64_t move = (hi1 + lo1) / 2 - (hi2 + lo2) / 2;
        row[static_cast<std::size_t>(days.rowOf[k])] =
            ClampToCell(move * (hi1 - lo1) * 10000 / packed);
    }
}

}  // namespace zem
