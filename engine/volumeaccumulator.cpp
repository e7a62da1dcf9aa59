// VOLUME ACCUMULATOR OSC.: each day's distance of the close from the middle of the last n
// closes, weighted by their volume, summed from the oldest row up.
#include <algorithm>

#include "engine/datadays.h"
#include "engine/families.h"

namespace zem {

void VolumeAccumulatorOscillator(ColumnContext& ctx) {
    const int n = WindowDays(ctx.Param(3));
    const DaySeries& series = n > 0 ? ctx.SeriesWithExtremes(n) : ctx.Series();
    const DataDays& days = ctx.DaysWithVolumeSums();
    const auto count = static_cast<std::size_t>(days.count);
    const auto& hi = series.high;
    const auto& lo = series.low;

    auto row = ctx.Row();
    std::fill(row.begin(), row.begin() + kDays, kNoData);
    std::int64_t acc = 0;
    for (std::size_t k = 0; k < count; ++k) {
        // A window of no days (n below 1) has no volume: the day adds 0.
        std::int64_t value = 0;
        if (n > 0) {
            const std::size_t from = k + 1 - std::min(k + 1, static_cast<std::size_t>(n));
            const std::int64_t middle =
                (std::int64_t{std::max(hi[k], kHighStart)} + std::min(lo[k], kLowStart)) / 2;
            const std::int64_t volume = days.volumeSum[k + 1] - days.volumeSum[from];
            value = ClampToCell((days.close[k] - middle) * volume / 100);
        }
        acc += value;
        row[static_cast<std::size_t>(days.rowOf[k])] = ClampToCell(acc);
    }
}

}  // namespace zem
