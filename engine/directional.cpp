// DIRECTIONAL MOVEMENT (DX), POSITIVE DIRECTIONAL (+DI) and NEGATIVE DIRECTIONAL (-DI).
//
// With closes only, a day's "high" and "low" are the extremes of the last w days with data and
// the day before's are those of the w days with data before them. The true range and the two
// movements are smoothed over m days into the three scratch rows, which a table's other
// directional columns with the same periods then read again instead of recomputing them.
#include <algorithm>
#include <array>
#include <cstdint>

#include "engine/datadays.h"
#include "engine/families.h"
#include "engine/vectorpath.h"
#include "engine/helpers.h"
#include "engine/quotient.h"

namespace zem {
namespace {

enum Scratch { kTrueRange = 0, kPlusMovement = 1, kMinusMovement = 2 };

// Two closes differ by less than twice kCloseMagnitude, and such a difference times 100 is a
// cell and fits in 32 bits.
static_assert(2 * std::int64_t{kCloseMagnitude} * 100 <= kCellMax);

// The raw true range and movements in hundredths of the days span .. count - 1 (value j is day
// span + j): the second window of day k is the first window of day k - w, so a row has no values
// until w days with data lie below the first. A tie of the two movements counts as neither.
// Being cells already, the values need no clamp. The comparisons follow the data, so they select
// through masks and cmov, not branches: a mispredicted branch here cost more than the rest of
// the day.
struct RawMovements {
    std::array<std::int32_t, kDays> range;
    std::array<std::int32_t, kDays> plus;
    std::array<std::int32_t, kDays> minus;
};

ZEM_LOOP_BODY void CollectRawMovementsBody(const DaySeries& series, std::size_t span,
                                           std::size_t values, RawMovements& raw) {
    const std::int32_t* high = series.high.data();
    const std::int32_t* low = series.low.data();
    const std::int32_t* close = series.days.close.data();
    for (std::size_t j = 0; j < values; ++j) {
        const std::int32_t hi1 = std::max(high[span + j], kHighStart);
        const std::int32_t lo1 = std::min(low[span + j], kLowStart);
        const std::int32_t hi2 = std::max(high[j], kHighStart);
        const std::int32_t lo2 = std::min(low[j], kLowStart);
        const std::int32_t f2 = close[j];
        const std::int32_t up = std::max(hi1 - hi2, 0);
        const std::int32_t down = std::max(lo2 - lo1, 0);
        const std::int32_t rising = -static_cast<std::int32_t>(up > down);  // all ones or 0
        // The largest of |hi1 - lo1|, |hi1 - f2| and |lo1 - f2|: a day's low is never above its
        // high (one window's extremes), so it is the span of the three values.
        const std::int32_t range = std::max(hi1, f2) - std::min(lo1, f2);
        raw.range[j] = range * 100;
        raw.plus[j] = (up & rising) * 100;
        raw.minus[j] = (down & ~rising) * 100;
    }
}

void CollectRawMovementsGeneric(const DaySeries& series, std::size_t span, std::size_t values,
                                RawMovements& raw) {
    CollectRawMovementsBody(series, span, values, raw);
}

ZEM_AVX2_COPY void CollectRawMovementsAvx2(const DaySeries& series, std::size_t span,
                                           std::size_t values, RawMovements& raw) {
    CollectRawMovementsBody(series, span, values, raw);
}

void CollectRawMovements(VectorPath path, const DaySeries& series, std::size_t span,
                         std::size_t values, RawMovements& raw) {
    if (path == VectorPath::kAvx2)
        CollectRawMovementsAvx2(series, span, values, raw);
    else
        CollectRawMovementsGeneric(series, span, values, raw);
}

// The three series from one pass over the days with data, each smoothed as SimpleAverage smooths
// a row whose only values are those days' (rows without a day keep kNoData): the plain mean of
// the last m values, or of the values so far for the oldest m - 1 of them above row 49. The cells
// are the ones SimpleAverage gives; tests/engine/family_reference_test.cpp walks the definition.
void ComputeMovementSeries(ColumnContext& ctx, int w, int m) {
    auto tr = ctx.eng.WriteScratch(kTrueRange);
    auto pdm = ctx.eng.WriteScratch(kPlusMovement);
    auto mdm = ctx.eng.WriteScratch(kMinusMovement);
    std::fill(tr.begin(), tr.begin() + kDays, kNoData);
    std::fill(pdm.begin(), pdm.begin() + kDays, kNoData);
    std::fill(mdm.begin(), mdm.begin() + kDays, kNoData);

    const int n = WindowDays(w);
    if (n < 1) return;
    const DaySeries& series = ctx.SeriesWithExtremes(n);
    const DataDays& days = series.days;
    const auto count = static_cast<std::size_t>(days.count);
    const auto span = static_cast<std::size_t>(n);
    if (count <= span) return;
    const std::size_t values = count - span;
    RawMovements raw;
    CollectRawMovements(ctx.eng.vectorPath, series, span, values, raw);
    const auto rowOf = [&](std::size_t j) { return static_cast<std::size_t>(days.rowOf[span + j]); };
    if (m < 2) {
        for (std::size_t j = 0; j < values; ++j) {
            tr[rowOf(j)] = raw.range[j];
            pdm[rowOf(j)] = raw.plus[j];
            mdm[rowOf(j)] = raw.minus[j];
        }
        return;
    }
    // The raw values lie in 0 .. kCellMax, so the sums of at most 520 of them stay below 2^39
    // and their means are cells already.
    const auto width = static_cast<std::size_t>(m);
    const FixedDivisor byM(m);
    std::int64_t rangeSum = 0;
    std::int64_t plusSum = 0;
    std::int64_t minusSum = 0;
    for (std::size_t j = 0; j < values; ++j) {
        rangeSum += raw.range[j];
        plusSum += raw.plus[j];
        minusSum += raw.minus[j];
        if (j >= width) {
            rangeSum -= raw.range[j - width];
            plusSum -= raw.plus[j - width];
            minusSum -= raw.minus[j - width];
        }
        const std::size_t r = rowOf(j);
        if (j + 1 >= width) {
            tr[r] = static_cast<std::int32_t>(byM.DivideNonNegative(rangeSum));
            pdm[r] = static_cast<std::int32_t>(byM.DivideNonNegative(plusSum));
            mdm[r] = static_cast<std::int32_t>(byM.DivideNonNegative(minusSum));
        } else if (r > 49) {
            const auto taken = static_cast<std::int64_t>(j + 1);
            tr[r] = static_cast<std::int32_t>(rangeSum / taken);
            pdm[r] = static_cast<std::int32_t>(plusSum / taken);
            mdm[r] = static_cast<std::int32_t>(minusSum / taken);
        }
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
    const auto valid = [&](std::size_t r) {
        return tr[r] != kNoData && pdm[r] != kNoData && mdm[r] != kNoData && tr[r] != 0;
    };
    // Each index is divided out once per series and kept for the table's other directional
    // columns. A cell times 10000 and a cell lie below 2^52, so they divide as BoundedQuotient.
    DirectionalIndexes& indexes = ctx.eng.directionalIndexes;
    const auto index = [&](std::span<const std::int32_t> dm, std::size_t r) {
        return BoundedQuotient(std::int64_t{dm[r]} * 10000, tr[r]);
    };
    auto row = ctx.Row();
    if (ctx.code == kPositiveDirectional || ctx.code == kNegativeDirectional) {
        const bool plus = ctx.code == kPositiveDirectional;
        const auto dm = plus ? pdm : mdm;
        auto& kept = plus ? indexes.plus : indexes.minus;
        bool& ready = plus ? reuse.plusIndexes : reuse.minusIndexes;
        const bool divide = !ready;
        for (std::size_t r = 0; r < kDays; ++r) {
            if (!valid(r)) {
                row[r] = kNoData;
                continue;
            }
            if (divide) kept[r] = index(dm, r);
            row[r] = ClampToCell(kept[r]);
        }
        ready = true;
        return;
    }
    const bool dividePlus = !reuse.plusIndexes;
    const bool divideMinus = !reuse.minusIndexes;
    for (std::size_t r = 0; r < kDays; ++r) {
        std::int32_t value = kNoData;
        if (valid(r)) {
            const std::int64_t pdi = dividePlus ? index(pdm, r) : indexes.plus[r];
            const std::int64_t mdi = divideMinus ? index(mdm, r) : indexes.minus[r];
            indexes.plus[r] = pdi;
            indexes.minus[r] = mdi;
            if (pdi + mdi != 0)
                value = ClampToCell(std::abs(Quotient((pdi - mdi) * 10000, pdi + mdi)));
        }
        row[r] = value;
    }
    reuse.plusIndexes = true;
    reuse.minusIndexes = true;
}

}  // namespace zem
