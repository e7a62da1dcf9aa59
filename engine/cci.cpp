// COMMODITY CHANNEL INDEX: (typical price - its average) / (1.5 x mean absolute deviation), in
// hundredths. The typical price is the mean of the close and the highest and lowest close of the
// last w days with data, in thousandths; the averages run over the last m values and leave the
// oldest row out.
#include <algorithm>
#include <array>
#include <cstdint>

#include "engine/datadays.h"
#include "engine/families.h"
#include "engine/quotient.h"

namespace zem {
namespace {

// The typical price of day k in thousandths. On a day with data the close, and so the high and
// the low, are above 0, and each is below kCloseMagnitude: the sum is positive and ten times it
// fits in 32 bits, where the division by 3 is a short multiply (it was a good part of the
// column's time in 64 bits). The result is a cell.
static_assert(std::int64_t{3} * kCloseMagnitude * 10 <= INT32_MAX);

inline std::int32_t TypicalPrice(const DaySeries& series, std::size_t k) {
    const auto sum = static_cast<std::uint32_t>(series.days.close[k] +
                                                std::max(series.high[k], kHighStart) +
                                                std::min(series.low[k], kLowStart));
    return static_cast<std::int32_t>(sum * 10 / 3);
}

// The mean of a window of non-negative values ending at value i whose sum is `sum`: the last m
// values, or all i + 1 of them near the start; byM divides by m. A sum of at most 520 cells lies
// below 2^52.
inline std::int64_t WindowMean(std::int64_t sum, std::size_t i, std::size_t m,
                               const FixedDivisor& byM) {
    if (i + 1 >= m) return byM.DivideNonNegative(sum);
    return BoundedQuotient(sum, static_cast<std::int64_t>(i + 1));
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
    if (m < 2) {
        for (std::size_t k = 0; k < count; ++k)
            row[static_cast<std::size_t>(days.rowOf[k])] = TypicalPrice(series, k);
        return;
    }

    // Row 0 never takes part in the averages, so its day (if it has one) is left out: value i is
    // day first + i. The window sums of the typical prices and of the absolute deviations slide
    // along. Both are sums of non-negative values: a day with data has a close above 0, so its
    // high and low are above 0 too.
    const std::size_t first = (count > 0 && days.rowOf[0] == 0) ? 1 : 0;
    const std::size_t values = count - std::min(first, count);
    const auto width = static_cast<std::size_t>(m);
    const FixedDivisor byM(m);
    std::array<std::int32_t, kDays> typical;  // kept to leave the window again
    std::array<std::int32_t, kDays> spread;   // the absolute deviations, likewise
    std::array<std::int32_t, kDays> deviation;
    std::array<std::int64_t, kDays> md15;  // 1.5 x the mean absolute deviation
    std::int64_t typicalWindow = 0;
    std::int64_t spreadWindow = 0;
    for (std::size_t i = 0; i < values; ++i) {
        typical[i] = TypicalPrice(series, first + i);
        typicalWindow += typical[i];
        if (i >= width) typicalWindow -= typical[i - width];
        deviation[i] = ClampToCell(typical[i] - WindowMean(typicalWindow, i, width, byM));
        spread[i] = deviation[i] < 0 ? -deviation[i] : deviation[i];
        spreadWindow += spread[i];
        if (i >= width) spreadWindow -= spread[i - width];
        // x * 15 / 10 is x * 3 / 2, which for x >= 0 is a shift.
        md15[i] = (WindowMean(spreadWindow, i, width, byM) * 3) >> 1;
    }
    // The divisions apart, so that they overlap: a mean deviation above 0 means a sum above 0,
    // and a cell times 10000 and md15 (at most 1.5 cells) lie below 2^52.
    for (std::size_t i = 0; i < values; ++i) {
        const int r = days.rowOf[first + i];
        if ((r < w + m && r < 50) || md15[i] <= 0) continue;
        row[static_cast<std::size_t>(r)] =
            ClampToCell(BoundedQuotient(deviation[i] * std::int64_t{10000}, md15[i]));
    }
}

}  // namespace zem
