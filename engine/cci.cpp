// COMMODITY CHANNEL INDEX: (typical price - its average) / (1.5 x mean absolute deviation), in
// hundredths. The typical price is the mean of the close and the highest and lowest close of the
// last w days with data, in thousandths; the averages run over the last m values and leave the
// oldest row out.
#include <algorithm>
#include <array>
#include <cstdint>

#include "engine/datadays.h"
#include "engine/families.h"
#include "engine/lanes.h"
#include "engine/windowmean.h"

namespace zem {
namespace {

// The typical price of day k in thousandths. On a day with data the close, and so the high and
// the low, are above 0, and each is below kCloseMagnitude: the sum is positive and ten times it
// fits in 32 bits, where the division by 3 is a short multiply (it was a good part of the
// column's time in 64 bits). The result is a cell.
static_assert(std::int64_t{3} * kCloseMagnitude * 10 <= INT32_MAX);

inline std::int32_t TypicalPrice(const DaySeries& series, std::size_t k) {
    const auto sum =
        static_cast<std::uint32_t>(series.days.close[k] + std::max(series.high[k], kHighStart) +
                                   std::min(series.low[k], kLowStart));
    return static_cast<std::int32_t>(sum * 10 / 3);
}

// The index of values 0 .. count - 1 (value i is day first + i) into value[i]: kNoData where the
// mean deviation is 0. Typical prices lie below 2^26 (3 x kCloseMagnitude x 10 / 3), and so do
// their means, their deviations from them (which are therefore cells, unclamped), the absolute
// deviations and 1.5 x their means. A deviation times 10000 lies below 2^52, as ClampedQuotient
// needs. Each step runs over all values before the next, so that the divisions by m are
// multiplies four at a time and those by the mean deviation divisions four at a time.
static_assert(std::int64_t{3} * kCloseMagnitude * 10 / 3 < (1 << 26));
static_assert(INT16_MAX < lanes::kReciprocalDivisors);  // m is a column parameter

ZEM_LOOP_BODY void ChannelIndexBody(const DaySeries& series, std::size_t first, std::size_t count,
                                    std::size_t m, std::int32_t* value) {
    const double reciprocal = lanes::ReciprocalAbove(static_cast<double>(m));
    std::array<std::int32_t, kWindowPadded> typical;
    std::array<std::int32_t, kWindowPadded> mean;
    for (std::size_t i = 0; i < count; ++i) typical[i] = TypicalPrice(series, first + i);
    WindowMeans(typical.data(), count, m, reciprocal, mean.data());
    std::array<std::int32_t, kWindowPadded> deviation{};
    std::array<std::int32_t, kWindowPadded> spread;
    for (std::size_t i = 0; i < count; ++i) {
        deviation[i] = typical[i] - mean[i];
        spread[i] = deviation[i] < 0 ? -deviation[i] : deviation[i];
    }
    WindowMeans(spread.data(), count, m, reciprocal, mean.data());
    // x * 15 / 10 is x * 3 / 2, which for x >= 0 is a shift.
    std::array<std::int32_t, kWindowPadded> md15{};
    for (std::size_t i = 0; i < count; ++i) md15[i] = (mean[i] * 3) >> 1;
    for (std::size_t i = 0; i < count; i += lanes::kLanes) {
        const lanes::Doubles spreadOf = lanes::ToDoubles(lanes::LoadCells(md15.data() + i));
        const lanes::Masks spreads = spreadOf > 0.0;
        const lanes::Doubles cell = lanes::ClampedQuotient(
            lanes::ToDoubles(lanes::LoadCells(deviation.data() + i)) * 10000.0,
            lanes::Select(spreads, spreadOf, lanes::Splat(1)), kCellMin, kCellMax);
        lanes::StoreCells(
            value + i, lanes::TruncateToCells(lanes::Select(spreads, cell, lanes::Splat(kNoData))));
    }
}

void ChannelIndexGeneric(const DaySeries& series, std::size_t first, std::size_t count,
                         std::size_t m, std::int32_t* value) {
    ChannelIndexBody(series, first, count, m, value);
}

ZEM_AVX2_COPY void ChannelIndexAvx2(const DaySeries& series, std::size_t first, std::size_t count,
                                    std::size_t m, std::int32_t* value) {
    ChannelIndexBody(series, first, count, m, value);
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
    // day first + i. Both averages are of non-negative values: a day with data has a close above
    // 0, so its high and low are above 0 too.
    const std::size_t first = (count > 0 && days.rowOf[0] == 0) ? 1 : 0;
    const std::size_t values = count - std::min(first, count);
    std::array<std::int32_t, kDays> value;
    const auto width = static_cast<std::size_t>(m);
    if (ctx.eng.vectorPath == VectorPath::kAvx2) {
        ChannelIndexAvx2(series, first, values, width, value.data());
    } else {
        ChannelIndexGeneric(series, first, values, width, value.data());
    }
    for (std::size_t i = 0; i < values; ++i) {
        const int r = days.rowOf[first + i];
        if (r < w + m && r < 50) continue;
        row[static_cast<std::size_t>(r)] = value[i];
    }
}

}  // namespace zem
