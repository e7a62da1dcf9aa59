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
#include "engine/lanes.h"
#include "engine/quotient.h"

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

// A row's three series all have values and its range is not 0: its indexes exist.
bool IndexesExist(std::int32_t tr, std::int32_t pdm, std::int32_t mdm) {
    return tr != kNoData && pdm != kNoData && mdm != kNoData && tr != 0;
}

// The rows' series, read by the loops below.
struct MovementRows {
    const std::int32_t* tr;
    const std::int32_t* pdm;
    const std::int32_t* mdm;
};

// IndexesExist of rows r .. r + 3, as a mask.
ZEM_LOOP_BODY lanes::Cells IndexesExistAt(MovementRows rows, std::size_t r) {
    const lanes::Cells tr = lanes::LoadCells(rows.tr + r);
    return (tr != kNoData) & (lanes::LoadCells(rows.pdm + r) != kNoData) &
           (lanes::LoadCells(rows.mdm + r) != kNoData) & (tr != 0);
}

// kept[r] := dm[r] x 10000 / tr[r] for every row whose indexes exist, and whether every one of
// them fits in 32 bits. The movement times 10000 lies below 2^44 and the range is a cell, so a
// correctly rounded double division truncates to the integer quotient (BoundedQuotient); rows
// without indexes divide by 1 and keep 0.
ZEM_LOOP_BODY bool KeepIndexesBody(MovementRows rows, const std::int32_t* dm, std::int32_t* kept) {
    const lanes::Doubles bound = lanes::Splat(2147483647.0);
    lanes::Cells outside = lanes::SplatCells(0);
    for (std::size_t r = 0; r < kDays; r += lanes::kLanes) {
        const lanes::Cells exist = IndexesExistAt(rows, r);
        const lanes::Masks wide = lanes::Widen(exist);
        const lanes::Doubles range =
            lanes::Select(wide, lanes::ToDoubles(lanes::LoadCells(rows.tr + r)), lanes::Splat(1));
        const lanes::Doubles index =
            lanes::ToDoubles(lanes::LoadCells(dm + r)) * 10000.0 / range;
        const lanes::Masks fits = wide & (index > -bound) & (index < bound);
        outside |= exist & ~lanes::Narrow(fits);
        lanes::StoreCells(kept + r, lanes::TruncateToCells(lanes::Select(fits, index, lanes::Splat(0))));
    }
    return !lanes::Any(outside);
}

bool KeepIndexesGeneric(MovementRows rows, const std::int32_t* dm, std::int32_t* kept) {
    return KeepIndexesBody(rows, dm, kept);
}

ZEM_AVX2_COPY bool KeepIndexesAvx2(MovementRows rows, const std::int32_t* dm, std::int32_t* kept) {
    return KeepIndexesBody(rows, dm, kept);
}

bool KeepIndexes(VectorPath path, MovementRows rows, const std::int32_t* dm, std::int32_t* kept) {
    return path == VectorPath::kAvx2 ? KeepIndexesAvx2(rows, dm, kept)
                                     : KeepIndexesGeneric(rows, dm, kept);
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
        lanes::StoreCells(row + r, lanes::SelectCells(IndexesExistAt(rows, r), cell,
                                                      lanes::SplatCells(kNoData)));
    }
}

void KeptIndexRowGeneric(MovementRows rows, const std::int32_t* kept, std::int32_t* row) {
    KeptIndexRowBody(rows, kept, row);
}

ZEM_AVX2_COPY void KeptIndexRowAvx2(MovementRows rows, const std::int32_t* kept,
                                    std::int32_t* row) {
    KeptIndexRowBody(rows, kept, row);
}

// DX from kept indexes: |+DI - -DI| x 10000 / (+DI + -DI), clamped. Both indexes fit in 32 bits,
// so the numerator lies below 2^46 and the denominator below 2^33: the double division truncates
// to the integer quotient, and truncating its magnitude clamped to a cell is the clamped
// magnitude of the quotient.
ZEM_LOOP_BODY void MovementIndexRowBody(MovementRows rows, const std::int32_t* plus,
                                        const std::int32_t* minus, std::int32_t* row) {
    for (std::size_t r = 0; r < kDays; r += lanes::kLanes) {
        const lanes::Doubles pdi = lanes::ToDoubles(lanes::LoadCells(plus + r));
        const lanes::Doubles mdi = lanes::ToDoubles(lanes::LoadCells(minus + r));
        const lanes::Doubles sum = pdi + mdi;
        const lanes::Masks nonzero = sum != 0.0;
        const lanes::Doubles quotient =
            (pdi - mdi) * 10000.0 / lanes::Select(nonzero, sum, lanes::Splat(1));
        const lanes::Doubles magnitude =
            lanes::Min(lanes::Abs(quotient), lanes::Splat(static_cast<double>(kCellMax)));
        const lanes::Cells exists = IndexesExistAt(rows, r) & lanes::Narrow(nonzero);
        lanes::StoreCells(row + r, lanes::SelectCells(exists, lanes::TruncateToCells(magnitude),
                                                      lanes::SplatCells(kNoData)));
    }
}

void MovementIndexRowGeneric(MovementRows rows, const std::int32_t* plus,
                             const std::int32_t* minus, std::int32_t* row) {
    MovementIndexRowBody(rows, plus, minus, row);
}

ZEM_AVX2_COPY void MovementIndexRowAvx2(MovementRows rows, const std::int32_t* plus,
                                        const std::int32_t* minus, std::int32_t* row) {
    MovementIndexRowBody(rows, plus, minus, row);
}

// The indexes of one row in 64 bits, for series whose indexes do not all fit in 32 bits.
std::int64_t WideIndex(std::span<const std::int32_t> dm, std::span<const std::int32_t> tr,
                       std::size_t r) {
    return BoundedQuotient(std::int64_t{dm[r]} * 10000, tr[r]);
}

// +DI, -DI or DX, every index divided out in 64 bits.
void WideIndexRow(ColumnContext& ctx, MovementRows rows) {
    const auto tr = ctx.eng.Scratch(kTrueRange);
    const auto pdm = ctx.eng.Scratch(kPlusMovement);
    const auto mdm = ctx.eng.Scratch(kMinusMovement);
    auto row = ctx.Row();
    for (std::size_t r = 0; r < kDays; ++r) {
        row[r] = kNoData;
        if (!IndexesExist(rows.tr[r], rows.pdm[r], rows.mdm[r])) continue;
        const std::int64_t pdi = WideIndex(pdm, tr, r);
        const std::int64_t mdi = WideIndex(mdm, tr, r);
        if (ctx.code == kPositiveDirectional) {
            row[r] = ClampToCell(pdi);
        } else if (ctx.code == kNegativeDirectional) {
            row[r] = ClampToCell(mdi);
        } else if (pdi + mdi != 0) {
            row[r] = ClampToCell(std::abs(Quotient((pdi - mdi) * 10000, pdi + mdi)));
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
    const MovementRows rows{ctx.eng.Scratch(kTrueRange).data(),
                            ctx.eng.Scratch(kPlusMovement).data(),
                            ctx.eng.Scratch(kMinusMovement).data()};
    // Each index is divided out once per series and kept for the table's other directional
    // columns, when all of them fit in 32 bits.
    DirectionalIndexes& indexes = ctx.eng.directionalIndexes;
    const VectorPath path = ctx.eng.vectorPath;
    const bool plus = ctx.code == kPositiveDirectional;
    const bool minus = ctx.code == kNegativeDirectional;
    if ((plus || ctx.code == kDirectionalMovement) && !reuse.plusIndexes)
        reuse.plusIndexes = KeepIndexes(path, rows, rows.pdm, indexes.plus.data());
    if ((minus || ctx.code == kDirectionalMovement) && !reuse.minusIndexes)
        reuse.minusIndexes = KeepIndexes(path, rows, rows.mdm, indexes.minus.data());

    std::int32_t* row = ctx.Row().data();
    const bool avx2 = path == VectorPath::kAvx2;
    if (plus || minus) {
        if (!(plus ? reuse.plusIndexes : reuse.minusIndexes)) return WideIndexRow(ctx, rows);
        const std::int32_t* kept = plus ? indexes.plus.data() : indexes.minus.data();
        return avx2 ? KeptIndexRowAvx2(rows, kept, row) : KeptIndexRowGeneric(rows, kept, row);
    }
    if (!(reuse.plusIndexes && reuse.minusIndexes)) return WideIndexRow(ctx, rows);
    if (avx2) {
        MovementIndexRowAvx2(rows, indexes.plus.data(), indexes.minus.data(), row);
    } else {
        MovementIndexRowGeneric(rows, indexes.plus.data(), indexes.minus.data(), row);
    }
}

}  // namespace zem
