// COMMODITY CHANNEL INDEX: (typical price - its average) / (1.5 x mean absolute deviation), in
// hundredths. The typical price is the mean of the close and the highest and lowest close of the
// last w days with data, in thousandths; the averages run over the last m values and leave the
// oldest row out.
#include <algorithm>

#include "engine/datadays.h"
#include "engine/families.h"
#include "engine/quotient.h"

namespace zem {
namespace {

// The mean of the last `m` (fewer near the start) of the values whose prefix sums are `sum`,
// ending at value i; byM divides by m.
inline std::int64_t TrailingMean(std::span<const std::int64_t> sum, std::size_t i, int m,
                                 const FixedDivisor& byM) {
    const auto width = static_cast<std::size_t>(m);
    if (i + 1 >= width) return byM.Divide(sum[i + 1] - sum[i + 1 - width]);
    return Quotient(sum[i + 1], static_cast<std::int64_t>(i + 1));
}

}  // namespace

void CommodityChannelIndex(ColumnContext& ctx) {
    const int w = WindowDays(ctx.Param(6));
    const int m = ctx.Param(3);
    auto row = ctx.Row();
    std::fill(row.begin(), row.begin() + kDays, kNoData);
    if (w < 1) return;  // no window finds a close: no typical price

    const DaySeries& series = ctx.SeriesWithExtremes(w);
    const DataDays& days = series.days;
    const auto count = static_cast<std::size_t>(days.count);
    const auto& hi = series.high;
    const auto& lo = series.low;
    std::array<std::int32_t, kDays> typical{};
    for (std::size_t k = 0; k < count; ++k) {
        const std::int64_t sum =
            std::int64_t{days.close[k]} + std::max(hi[k], kHighStart) + std::min(lo[k], kLowStart);
        typical[k] = ClampToCell(sum * 10 / 3);
    }
    if (m < 2) {
        for (std::size_t k = 0; k < count; ++k)
            row[static_cast<std::size_t>(days.rowOf[k])] = typical[k];
        return;
    }

    // Row 0 never takes part in the averages, so its day (if it has one) is left out: value i is
    // day first + i.
    const std::size_t first = (count > 0 && days.rowOf[0] == 0) ? 1 : 0;
    const std::size_t values = count - std::min(first, count);
    std::array<std::int64_t, kDays + 1> typicalSum{};
    std::array<std::int32_t, kDays> deviation{};
    std::array<std::int64_t, kDays + 1> deviationSum{};
    const FixedDivisor byM(m);
    std::int64_t typicalRunning = 0;
    std::int64_t deviationRunning = 0;
    for (std::size_t i = 0; i < values; ++i) {
        typicalRunning += typical[first + i];
        typicalSum[i + 1] = typicalRunning;
        deviation[i] = ClampToCell(typical[first + i] - TrailingMean(typicalSum, i, m, byM));
        deviationRunning += std::abs(std::int64_t{deviation[i]});
        deviationSum[i + 1] = deviationRunning;
    }
    for (std::size_t i = 0; i < values; ++i) {
        const int r = days.rowOf[first + i];
        if (r < w + m && r < 50) continue;
        const std::size_t taken = std::min(i + 1, static_cast<std::size_t>(m));
        const std::int64_t sum = deviationSum[i + 1] - deviationSum[i + 1 - taken];
        const std::int64_t md15 = TrailingMean(deviationSum, i, m, byM) * 15 / 10;
        if (sum > 0 && md15 > 0)
            row[static_cast<std::size_t>(r)] =
                ClampToCell(Quotient(deviation[i] * std::int64_t{10000}, md15));
    }
}

}  // namespace zem
