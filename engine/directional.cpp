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
#include "engine/helpers.h"
#include "engine/lanes.h"
#include "engine/quotient.h"
#include "engine/vectorpath.h"

namespace zem {
namespace {

enum Scratch { kTrueRange = 0, kPlusMovement = 1, kMinusMovement = 2 };

// Two closes differ by less than twice kCloseMagnitude, and such a difference times 100 is a
// cell and fits in 32 bits.
static_assert(2 * std::int64_t{kCloseMagnitude} * 100 <= kCellMax);
static_assert(kDays % lanes::kLanes == 0);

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
    const auto rowOf = [&](std::size_t j) {
        return static_cast<std::size_t>(days.rowOf[span + j]);
    };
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

// The rows' series, read by the loops below.
struct MovementRows {
    const std::int32_t* tr;
    const std::int32_t* pdm;
    const std::int32_t* mdm;
};

// Whether the indexes of rows r .. r + 3 are missing, as a mask: a row's indexes exist when its
// three series all have values and its range is not 0.
ZEM_LOOP_BODY lanes::Cells IndexesMissingAt(MovementRows rows, std::size_t r) {
    const lanes::Cells tr = lanes::LoadCells(rows.tr + r);
    return (tr == kNoData) | (lanes::LoadCells(rows.pdm + r) == kNoData) |
           (lanes::LoadCells(rows.mdm + r) == kNoData) | (tr == 0);
}

// kept[r] := dm[r] x 10000 / tr[r] for every row whose indexes exist (rows without them divide
// by 1 and are not looked at). A day's movements never exceed its true range: the rise
// hi1 - hi2 is at most hi1 - f2, since the earlier window's high is at least its own last close
// f2, and likewise the fall lo2 - lo1 is at most f2 - lo1; both lie within the range
// max(hi1, f2) - min(lo1, f2). Means over the same days keep that order, so each index lies in
// 0 .. 10000. The movement times 10000 lies below 2^44 and the range is a cell other than 0, as
// ClampedQuotient needs; its clamp to 32 bits only keeps the conversion defined.
ZEM_LOOP_BODY void KeepIndexesBody(MovementRows rows, const std::int32_t* dm, std::int32_t* kept) {
    constexpr double kBound = INT32_MAX;
    for (std::size_t r = 0; r < kDays; r += lanes::kLanes) {
        const lanes::Masks missing = lanes::Widen(IndexesMissingAt(rows, r));
        const lanes::Doubles range = lanes::Select(missing, lanes::Splat(1),
                                                   lanes::ToDoubles(lanes::LoadCells(rows.tr + r)));
        const lanes::Doubles index = lanes::ClampedQuotient(
            lanes::ToDoubles(lanes::LoadCells(dm + r)) * 10000.0, range, -kBound, kBound);
        lanes::StoreCells(kept + r, lanes::TruncateToCells(index));
    }
}

void KeepIndexesGeneric(MovementRows rows, const std::int32_t* dm, std::int32_t* kept) {
    KeepIndexesBody(rows, dm, kept);
}

ZEM_AVX2_COPY void KeepIndexesAvx2(MovementRows rows, const std::int32_t* dm, std::int32_t* kept) {
    KeepIndexesBody(rows, dm, kept);
}

void KeepIndexes(VectorPath path, MovementRows rows, const std::int32_t* dm, std::int32_t* kept) {
    if (path == VectorPath::kAvx2) {
        KeepIndexesAvx2(rows, dm, kept);
    } else {
        KeepIndexesGeneric(rows, dm, kept);
    }
}

// +DI or -DI from kept indexes: the index clamped to a cell.
ZEM_LOOP_BODY void KeptIndexRowBody(MovementRows rows, const std::int32_t* kept,
                                    std::int32_t* row) {
    const lanes::Cells low = lanes::SplatCells(kCellMin);
    const lanes::Cells high = lanes::SplatCells(kCellMax);
    for (std::size_t r = 0; r < kDays; r += lanes::kLanes) {
        lanes::Cells cell = lanes::LoadCells(kept + r);
        cell = lanes::SelectCells(cell < low, low, cell);
        cell = lanes::SelectCells(cell > high, high, cell);
        lanes::StoreCells(row + r, lanes::SelectCells(IndexesMissingAt(rows, r),
                                                      lanes::SplatCells(kNoData), cell));
    }
}

void KeptIndexRowGeneric(MovementRows rows, const std::int32_t* kept, std::int32_t* row) {
    KeptIndexRowBody(rows, kept, row);
}

ZEM_AVX2_COPY void KeptIndexRowAvx2(MovementRows rows, const std::int32_t* kept,
                                    std::int32_t* row) {
    KeptIndexRowBody(rows, kept, row);
}

// DX from kept indexes: |+DI - -DI| x 10000 / (+DI + -DI), clamped. The numerator lies below
// 2^46 and the denominator below 2^33, and the magnitude of the truncated quotient is the
// truncated quotient of the magnitudes.
ZEM_LOOP_BODY void MovementIndexRowBody(MovementRows rows, const std::int32_t* plus,
                                        const std::int32_t* minus, std::int32_t* row) {
    for (std::size_t r = 0; r < kDays; r += lanes::kLanes) {
        const lanes::Doubles pdi = lanes::ToDoubles(lanes::LoadCells(plus + r));
        const lanes::Doubles mdi = lanes::ToDoubles(lanes::LoadCells(minus + r));
        const lanes::Doubles sum = pdi + mdi;
        const lanes::Doubles difference = (pdi - mdi) * 10000.0;
        const lanes::Masks zero = sum == 0.0;
        const lanes::Doubles magnitude = lanes::ClampedQuotient(
            lanes::Abs(difference), lanes::Select(zero, lanes::Splat(1), lanes::Abs(sum)), 0,
            kCellMax);
        const lanes::Masks missing = lanes::Widen(IndexesMissingAt(rows, r)) | zero;
        lanes::StoreCells(row + r, lanes::TruncateToCells(
                                       lanes::Select(missing, lanes::Splat(kNoData), magnitude)));
    }
}

void MovementIndexRowGeneric(MovementRows rows, const std::int32_t* plus, const std::int32_t* minus,
                             std::int32_t* row) {
    MovementIndexRowBody(rows, plus, minus, row);
}

ZEM_AVX2_COPY void MovementIndexRowAvx2(MovementRows rows, const std::int32_t* plus,
                                        const std::int32_t* minus, std::int32_t* row) {
    MovementIndexRowBody(rows, plus, minus, row);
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
    const MovementRows rows{ctx.eng.Scratch(kTrueRange).data(),
                            ctx.eng.Scratch(kPlusMovement).data(),
                            ctx.eng.Scratch(kMinusMovement).data()};
    // Each index is divided out once per series and kept for the table's other directional
    // columns.
    DirectionalIndexes& indexes = ctx.eng.directionalIndexes;
    const VectorPath path = ctx.eng.vectorPath;
    const bool plus = ctx.code == kPositiveDirectional;
    const bool minus = ctx.code == kNegativeDirectional;
    if (!plus && !reuse.minusIndexes) {
        KeepIndexes(path, rows, rows.mdm, indexes.minus.data());
        reuse.minusIndexes = true;
    }
    if (!minus && !reuse.plusIndexes) {
        KeepIndexes(path, rows, rows.pdm, indexes.plus.data());
        reuse.plusIndexes = true;
    }
    std::int32_t* row = ctx.Row().data();
    const bool avx2 = path == VectorPath::kAvx2;
    if (plus || minus) {
        const std::int32_t* kept = plus ? indexes.plus.data() : indexes.minus.data();
        return avx2 ? KeptIndexRowAvx2(rows, kept, row) : KeptIndexRowGeneric(rows, kept, row);
    }
    if (avx2) {
        MovementIndexRowAvx2(rows, indexes.plus.data(), indexes.minus.data(), row);
    } else {
        MovementIndexRowGeneric(rows, indexes.plus.data(), indexes.minus.data(), row);
    }
}

}  // namespace zem
