// LANE STOCHASTIC: where a day's close stands within the range of the last n closes, in
// hundredths of a percent (0 .. 10000).
#include <algorithm>

#include "engine/datadays.h"
#include "engine/families.h"
#include "engine/lanes.h"

namespace zem {
namespace {

static_assert(kDays % lanes::kLanes == 0);

// The stochastic of days 0 .. count - 1 into value[k] (kNoData where the range is empty), four
// days at a time. The high and the low are taken between kHighStart and kLowStart and bound the
// close only in valid data, so the quotient is clamped as a cell. A difference of two 32-bit
// values times 10000 lies below 2^52, as ClampedQuotient needs.
ZEM_LOOP_BODY void StochasticDaysBody(const DaySeries& series, std::size_t count,
                                      std::int32_t* value) {
    const DataDays& days = series.days;
    for (std::size_t k = 0; k < count; k += lanes::kLanes) {
        lanes::Cells hi = lanes::LoadCells(series.high.data() + k);
        lanes::Cells lo = lanes::LoadCells(series.low.data() + k);
        hi = lanes::SelectCells(hi < kHighStart, lanes::SplatCells(kHighStart), hi);
        lo = lanes::SelectCells(lo > kLowStart, lanes::SplatCells(kLowStart), lo);
        const lanes::Doubles high = lanes::ToDoubles(hi);
        const lanes::Doubles low = lanes::ToDoubles(lo);
        const lanes::Doubles close = lanes::ToDoubles(lanes::LoadCells(days.close.data() + k));
        const lanes::Masks ranged = low < high;
        const lanes::Doubles cell = lanes::ClampedQuotient(
            (close - low) * 10000.0, lanes::Select(ranged, high - low, lanes::Splat(1)), kCellMin,
            kCellMax);
        lanes::StoreCells(
            value + k, lanes::TruncateToCells(lanes::Select(ranged, cell, lanes::Splat(kNoData))));
    }
}

void StochasticDaysGeneric(const DaySeries& series, std::size_t count, std::int32_t* value) {
    StochasticDaysBody(series, count, value);
}

ZEM_AVX2_COPY void StochasticDaysAvx2(const DaySeries& series, std::size_t count,
                                      std::int32_t* value) {
    StochasticDaysBody(series, count, value);
}

}  // namespace

void LaneStochastic(ColumnContext& ctx) {
    const int want = ctx.Param(3);
    const int n = WindowDays(want);
    const DaySeries& series = n > 0 ? ctx.SeriesWithExtremes(n) : ctx.Series();
    const DataDays& days = series.days;
    auto row = ctx.Row();
    std::fill(row.begin(), row.begin() + kDays, kNoData);
    if (n < 1) return;
    // Exactly n closes must be found, the row's own among them: the days from number want - 1
    // on. Walked by day, the rows without one stay without data. The days past count (to the
    // next four) hold stale values, computed and never stored.
    const auto count = static_cast<std::size_t>(days.count);
    std::array<std::int32_t, kDays> value;
    if (ctx.eng.vectorPath == VectorPath::kAvx2) {
        StochasticDaysAvx2(series, count, value.data());
    } else {
        StochasticDaysGeneric(series, count, value.data());
    }
    for (auto k = static_cast<std::size_t>(std::max(want - 1, 0)); k < count; ++k)
        row[static_cast<std::size_t>(days.rowOf[k])] = value[k];
}

}  // namespace zem
