// VOLUME ACCUMULATOR OSC.: each day's distance of the close from the middle of the last n
// closes, weighted by their volume, summed from the oldest row up.
#include <algorithm>

#include "engine/datadays.h"
#include "engine/families.h"

namespace zem {

void VolumeAccumulatorOscillator(ColumnContext& ctx) {
    DataDays days;
    CollectDataDays(ctx, days, kWithVolumes);
    const int n = WindowDays(ctx.Param(3));
    const auto count = static_cast<std::size_t>(days.count);
    std::array<std::int32_t, kDays> hi{};
    std::array<std::int32_t, kDays> lo{};
    if (n > 0) SlidingExtremes(std::span(days.close).first(count), n, hi, lo);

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
