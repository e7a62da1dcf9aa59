// DIRECTIONAL MOVEMENT (DX), POSITIVE DIRECTIONAL (+DI) and NEGATIVE DIRECTIONAL (-DI).
//
// With closes only, a day's "high" and "low" are the extremes of the last w days with data and
// the day before's are those of the w days with data before them. The true range and the two
// movements are smoothed over m days into the three scratch rows, which a table's other
// directional columns with the same periods then read again instead of recomputing them.
#include <algorithm>

#include "engine/datadays.h"
#include "engine/families.h"
#include "engine/helpers.h"
#include "engine/quotient.h"

namespace zem {
namespace {

enum Scratch { kTrueRange = 0, kPlusMovement = 1, kMinusMovement = 2 };

void ComputeMovementSeries(ColumnContext& ctx, int w, int m) {
    auto tr = ctx.eng.WriteScratch(kTrueRange);
    auto pdm = ctx.eng.WriteScratch(kPlusMovement);
    auto mdm = ctx.eng.WriteScratch(kMinusMovement);
    std::fill(tr.begin(), tr.begin() + kDays, kNoData);
    std::fill(pdm.begin(), pdm.begin() + kDays, kNoData);
    std::fill(mdm.begin(), mdm.begin() + kDays, kNoData);

    const int n = WindowDays(w);
    if (n > 0) {
        const DaySeries& series = ctx.SeriesWithExtremes(n);
        const DataDays& days = series.days;
        const auto count = static_cast<std::size_t>(days.count);
        const auto& hi = series.high;
        const auto& lo = series.low;
        const auto span = static_cast<std::size_t>(n);
        // The second window of day k is the first window of day k - w; it is empty (and the row
        // without values) until w days with data lie below the first.
        for (std::size_t k = span; k < count; ++k) {
            const std::int64_t hi1 = std::max(hi[k], kHighStart);
            const std::int64_t lo1 = std::min(lo[k], kLowStart);
            const std::int64_t hi2 = std::max(hi[k - span], kHighStart);
            const std::int64_t lo2 = std::min(lo[k - span], kLowStart);
            const std::int64_t f2 = days.close[k - span];
            std::int64_t plus = std::max<std::int64_t>(hi1 - hi2, 0);
            std::int64_t minus = std::max<std::int64_t>(lo2 - lo1, 0);
            if (plus <= minus) {
                plus = 0;
            } else {
                minus = 0;
            }
            const std::int64_t range =
                std::max({std::abs(hi1 - lo1), std::abs(hi1 - f2), std::abs(lo1 - f2)});
            const auto r = static_cast<std::size_t>(days.rowOf[k]);
            tr[r] = ClampToCell(range * 100);
            pdm[r] = ClampToCell(plus * 100);
            mdm[r] = ClampToCell(minus * 100);
        }
    }
    if (m > 1) {
        SimpleAverage(tr, kDays, m);
        SimpleAverage(mdm, kDays, m);
        SimpleAverage(pdm, kDays, m);
    }
}

}  // namespace

void DirectionalMovement(ColumnContext& ctx) {
    const int m = ctx.Param(3);
    const int w = ctx.Param(6);
    DirectionalReuse& reuse = ctx.eng.directional;
    if (!(reuse.valid && reuse.smoothing == m && reuse.window == w)) {
        ComputeMovementSeries(ctx, w, m);
        reuse = {true, m, w};
    }
    const auto tr = ctx.eng.Scratch(kTrueRange);
    const auto pdm = ctx.eng.Scratch(kPlusMovement);
    const auto mdm = ctx.eng.Scratch(kMinusMovement);
    auto row = ctx.Row();
    for (std::size_t r = 0; r < kDays; ++r) {
        if (tr[r] == kNoData || pdm[r] == kNoData || mdm[r] == kNoData || tr[r] == 0) {
            row[r] = kNoData;
            continue;
        }
        // Only the directional indexes the kind shows are divided out.
        const std::int64_t range = tr[r];
        std::int32_t value = kNoData;
        if (ctx.code == kPositiveDirectional) {
            value = ClampToCell(Quotient(std::int64_t{pdm[r]} * 10000, range));
        } else if (ctx.code == kNegativeDirectional) {
            value = ClampToCell(Quotient(std::int64_t{mdm[r]} * 10000, range));
        } else {
            const std::int64_t pdi = Quotient(std::int64_t{pdm[r]} * 10000, range);
            const std::int64_t mdi = Quotient(std::int64_t{mdm[r]} * 10000, range);
            if (pdi + mdi != 0)
                value = ClampToCell(std::abs(Quotient((pdi - mdi) * 10000, pdi + mdi)));
        }
        row[r] = value;
    }
}

}  // namespace zem
