// The three moving averages of a column. Each works in place on rows 0 .. rowCount-1; kNoData
// cells are skipped and stay kNoData. Sums are 64-bit so that long windows of large volumes
// cannot overflow; every result lies within its inputs' range.
//
// The divisions are what a moving average costs. The simple and weighted averages take prefix
// sums in one serial pass over the values (the rows without one listed as it meets them), and a
// second pass forms the window sums and their quotients four values at a time (engine/lanes.h),
// as doubles: every sum here is an integer below 2^52 in magnitude, so exact. The results go
// back to their rows in runs between the rows without a value. The exponential average is a chain
// from row to row, kept to an add, a multiply and a subtract.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/helpers.h"
#include "engine/lanes.h"
#include "engine/quotient.h"
#include "engine/vectorpath.h"

namespace zem {
namespace {

// Room for the four-value blocks: a block that starts at the last value reads and writes three
// entries past it (padding, never stored into a row).
constexpr std::size_t kPadded = kRowLength + lanes::kLanes;

// ClampToCell(trunc(q)) of four quotients that truncate to 32-bit integers (a mean of 32-bit
// cells lies between the least and the greatest of them): the clamp in integer lanes, which the
// copy for any x86-64 has and does not have for doubles.
ZEM_LOOP_BODY lanes::Cells MeanCells(lanes::Doubles q) {
    const lanes::Cells c = lanes::TruncateToCells(q);
    const lanes::Cells high = lanes::SplatCells(kCellMax);
    const lanes::Cells low = lanes::SplatCells(kCellMin);
    const lanes::Cells below = lanes::SelectCells(c > high, high, c);
    return lanes::SelectCells(below < low, low, below);
}

// A full window of the simple average divides by n <= kRowLength, one of the weighted average by
// n (n + 1) / 2 with n <= kRowLength.
static_assert(std::int64_t{kRowLength} * (kRowLength + 1) / 2 < lanes::kReciprocalDivisors);

// value[j] := ClampToCell(trunc((prefix[j + 1] - prefix[j + 1 - width]) / width)) for j = from ..
// to - 1 (and up to three more, from the padding), from >= width - 1, by the reciprocal.
ZEM_LOOP_BODY void WindowMeansBody(const std::int64_t* prefix, std::size_t from, std::size_t to,
                                   std::size_t width, double reciprocal, std::int32_t* value) {
    const lanes::Doubles r = lanes::Splat(reciprocal);
    for (std::size_t j = from; j < to; j += lanes::kLanes) {
        const lanes::Longs sum =
            lanes::LoadLongs(prefix + j + 1) - lanes::LoadLongs(prefix + j + 1 - width);
        lanes::StoreCells(value + j, MeanCells(lanes::ExactDoubles(sum) * r));
    }
}

void WindowMeansGeneric(const std::int64_t* prefix, std::size_t from, std::size_t to,
                        std::size_t width, double reciprocal, std::int32_t* value) {
    WindowMeansBody(prefix, from, to, width, reciprocal, value);
}

ZEM_AVX2_COPY void WindowMeansAvx2(const std::int64_t* prefix, std::size_t from, std::size_t to,
                                   std::size_t width, double reciprocal, std::int32_t* value) {
    WindowMeansBody(prefix, from, to, width, reciprocal, value);
}

// Stores value[j], j = from .. to - 1, into the row of value j, where the values lie in rows
// first .. gaps[gapCount] - 1 in order except the rows gaps[0 .. gapCount - 1] (ascending): the
// rows between two gaps take a run of values whole.
void StoreByRow(std::span<std::int32_t> x, const std::int32_t* value, std::size_t from,
                std::size_t to, int first, const int* gaps, int gapCount) {
    std::size_t j = 0;  // the value of row `first`
    int a = first;
    for (int g = 0; g <= gapCount && j < to; ++g) {
        const auto run = static_cast<std::size_t>(gaps[g] - a);  // rows a .. gaps[g] - 1
        const std::size_t lo = std::max(from, j);
        const std::size_t hi = std::min(to, j + run);
        if (lo < hi) {
            std::memcpy(x.data() + static_cast<std::size_t>(a) + (lo - j), value + lo,
                        (hi - lo) * sizeof(std::int32_t));
        }
        j += run;
        a = gaps[g] + 1;
    }
}

}  // namespace

void SimpleAverage(std::span<std::int32_t> x, int rowCount, int n, VectorPath path) {
    if (n < 2 || rowCount <= 0) return;
    // The prefix sums of the values in row order and the rows without one (rare: the loop
    // branches on them). A sum of at most kRowLength 32-bit cells lies below 2^41.
    std::array<std::int64_t, kPadded + 1> prefix;
    std::array<int, kRowLength + 1> gaps;
    prefix[0] = 0;
    std::size_t count = 0;
    int gapCount = 0;
    std::int64_t running = 0;
    for (int r = 0; r < rowCount; ++r) {
        const std::int32_t v = x[r];
        if (v == kNoData) {
            gaps[static_cast<std::size_t>(gapCount++)] = r;
            continue;
        }
        running += v;
        prefix[++count] = running;
    }
    gaps[static_cast<std::size_t>(gapCount)] = rowCount;
    // The oldest values lack a full window: above row 49 they average what exists below them,
    // the others have none.
    const auto width = static_cast<std::size_t>(n);
    for (std::size_t j = 0, r = 0; j < std::min(count, width - 1); ++r) {
        if (x[r] == kNoData) continue;
        x[r] = r > 49 ? ClampToCell(prefix[j + 1] / static_cast<std::int64_t>(j + 1)) : kNoData;
        ++j;
    }
    // Value j with n - 1 values below it gets the average of those and itself: the mean of
    // 32-bit cells, below 2^31 in magnitude, and n <= count < 2^20.
    if (width <= count) {
        std::fill_n(prefix.begin() + static_cast<std::ptrdiff_t>(count) + 1, lanes::kLanes,
                    running);
        std::array<std::int32_t, kPadded> value;
        const double reciprocal = lanes::ReciprocalAbove(n);
        if (path == VectorPath::kAvx2) {
            WindowMeansAvx2(prefix.data(), width - 1, count, width, reciprocal, value.data());
        } else {
            WindowMeansGeneric(prefix.data(), width - 1, count, width, reciprocal, value.data());
        }
        StoreByRow(x, value.data(), width - 1, count, 0, gaps.data(), gapCount);
    }
}

namespace {

// value[j] := ClampToCell(trunc(W_j / weights_j)) for j = from .. to - 1 (and up to three more,
// from the padding), where W_j is the weighted sum of values lo = max(0, j - n + 1) .. j with
// weights n - j + i (n for the newest). In prefix sums p0 of the values and p1 of i x value i,
// W_j = (p1[j + 1] - p1[lo]) + (n - j) (p0[j + 1] - p0[lo]). The values j < n - 1 (rampEnd)
// divide by their partial weights (j + 1) (2n - j) / 2, the others multiply by the reciprocal
// of n (n + 1) / 2.
//
// Bounds, with at most kRowLength values of 32-bit cells and n <= 2047: p0 differences lie below
// 2^41, p1 differences below 2^49, (n - j) times a p0 difference below 2^52 and W_j (weights up
// to 2^21) below 2^52: every term is an exact double and so is W_j. A full window has n <= 522
// (it needs n values), so n (n + 1) / 2 < 2^20 and its quotient by the reciprocal is exact.
ZEM_LOOP_BODY void WeightedMeansBody(const std::int64_t* p0, const std::int64_t* p1,
                                     std::size_t from, std::size_t rampEnd, std::size_t to, int n,
                                     double reciprocal, std::int32_t* value) {
    const lanes::Doubles days = lanes::Splat(n);
    const lanes::Doubles step = lanes::Splat(lanes::kLanes);
    std::size_t j = from;
    lanes::Doubles index = lanes::Doubles{0, 1, 2, 3} + lanes::Splat(static_cast<double>(j));
    for (; j < rampEnd; j += lanes::kLanes) {
        const lanes::Doubles w = lanes::ExactDoubles(lanes::LoadLongs(p1 + j + 1)) +
                                 (days - index) * lanes::ExactDoubles(lanes::LoadLongs(p0 + j + 1));
        const lanes::Doubles weights =
            (index + lanes::Splat(1)) * (days + days - index) * lanes::Splat(0.5);
        lanes::StoreCells(value + j, lanes::TruncateToCells(
                                         lanes::ClampedQuotient(w, weights, kCellMin, kCellMax)));
        index += step;
    }
    j = std::max(from, rampEnd);
    index = lanes::Doubles{0, 1, 2, 3} + lanes::Splat(static_cast<double>(j));
    const auto width = static_cast<std::size_t>(n);
    const lanes::Doubles r = lanes::Splat(reciprocal);
    for (; j < to; j += lanes::kLanes) {
        const std::size_t lo = j + 1 - width;
        const lanes::Doubles w =
            lanes::ExactDoubles(lanes::LoadLongs(p1 + j + 1) - lanes::LoadLongs(p1 + lo)) +
            (days - index) *
                lanes::ExactDoubles(lanes::LoadLongs(p0 + j + 1) - lanes::LoadLongs(p0 + lo));
        lanes::StoreCells(value + j, MeanCells(w * r));
        index += step;
    }
}

void WeightedMeansGeneric(const std::int64_t* p0, const std::int64_t* p1, std::size_t from,
                          std::size_t rampEnd, std::size_t to, int n, double reciprocal,
                          std::int32_t* value) {
    WeightedMeansBody(p0, p1, from, rampEnd, to, n, reciprocal, value);
}

ZEM_AVX2_COPY void WeightedMeansAvx2(const std::int64_t* p0, const std::int64_t* p1,
                                     std::size_t from, std::size_t rampEnd, std::size_t to, int n,
                                     double reciprocal, std::int32_t* value) {
    WeightedMeansBody(p0, p1, from, rampEnd, to, n, reciprocal, value);
}

constexpr int kBoundedWeightedDays = 2047;
static_assert(std::int64_t{kBoundedWeightedDays} * (kBoundedWeightedDays + 1) / 2 <
              (std::int64_t{1} << 21));

}  // namespace

void WeightedAverage(std::span<std::int32_t> x, int rowCount, int n, VectorPath path) {
    if (n < 2 || rowCount <= 0) return;
    // Each row's window is the n most recent values at rows 1..r (row 0 never contributes),
    // weighted n, n - 1, ... from the row down; rows 0 .. min(n - 1, 50) - 1 keep none.
    if (n <= kBoundedWeightedDays) {
        // The prefix sums of the values in row order (see WeightedMeansBody) and the rows
        // without one (rare: the loop branches on them).
        std::array<std::int64_t, kPadded + 1> p0;
        std::array<std::int64_t, kPadded + 1> p1;
        std::array<int, kRowLength + 1> gaps;
        p0[0] = 0;
        p1[0] = 0;
        std::int64_t sum0 = 0;
        std::int64_t sum1 = 0;
        std::size_t count = 0;
        int gapCount = 0;
        for (int r = 1; r < rowCount; ++r) {
            const std::int32_t v = x[r];
            if (v == kNoData) {
                gaps[static_cast<std::size_t>(gapCount++)] = r;
                continue;
            }
            sum0 += v;
            sum1 += static_cast<std::int64_t>(count) * v;
            ++count;
            p0[count] = sum0;
            p1[count] = sum1;
        }
        gaps[static_cast<std::size_t>(gapCount)] = rowCount;
        x[0] = kNoData;
        const int firstRow = std::min(n - 1, 50);
        std::size_t from = 0;
        for (int r = 1; r < std::min(firstRow, rowCount); ++r) {
            if (x[r] == kNoData) continue;
            x[r] = kNoData;
            ++from;
        }
        if (from >= count) return;
        std::fill_n(p0.begin() + static_cast<std::ptrdiff_t>(count) + 1, lanes::kLanes, sum0);
        std::fill_n(p1.begin() + static_cast<std::ptrdiff_t>(count) + 1, lanes::kLanes, sum1);
        const auto width = static_cast<std::size_t>(n);
        const std::size_t rampEnd = std::min(width - 1, count);
        const double reciprocal = lanes::ReciprocalAbove(static_cast<double>(n) * (n + 1) / 2);
        std::array<std::int32_t, kPadded> value;
        if (path == VectorPath::kAvx2) {
            WeightedMeansAvx2(p0.data(), p1.data(), from, rampEnd, count, n, reciprocal,
                              value.data());
        } else {
            WeightedMeansGeneric(p0.data(), p1.data(), from, rampEnd, count, n, reciprocal,
                                 value.data());
        }
        StoreByRow(x, value.data(), from, count, 1, gaps.data(), gapCount);
        return;
    }
    // Longer windows slide over the values: the next weighted sum is n x v + the weighted sum -
    // the plain sum of the previous window, which gives exactly the sums of a walk over each
    // window. Beyond about 92000 days a weighted sum of large cells passes 2^63: it wraps, in
    // unsigned words.
    std::array<std::int32_t, kRowLength> window{};  // the values taken, oldest first
    int taken = 0;
    std::uint64_t weighted = 0;
    std::int64_t plain = 0;
    std::int64_t weights = 0;
    for (int r = 1; r < rowCount; ++r) {
        const std::int32_t v = x[r];
        if (v == kNoData) continue;
        weighted += static_cast<std::uint64_t>(static_cast<std::int64_t>(n) * v) -
                    static_cast<std::uint64_t>(plain);
        plain += v;
        window[static_cast<std::size_t>(taken)] = v;
        ++taken;
        if (taken > n) {
            plain -= window[static_cast<std::size_t>(taken - 1 - n)];
        } else {
            weights += n - taken + 1;
        }
        x[r] = r < n - 1 && r < 50
                   ? kNoData
                   : ClampToCell(Quotient(static_cast<std::int64_t>(weighted), weights));
    }
    x[0] = kNoData;
}

namespace {

// Whether every cell of x[0 .. rows - 1] is kNoData or a genuine cell (kCellMin .. kCellMax), as
// every routine stores them. Without a branch, and at the full ring's fixed length vectorised.
template <int kRows>
bool CellsAreGenuine(std::span<const std::int32_t> x, int rows) {
    const int n = kRows > 0 ? kRows : rows;
    int outside = 0;
    for (int r = 0; r < n; ++r) {
        const std::int32_t v = x[static_cast<std::size_t>(r)];
        outside |= (v != kNoData) & ((v < kCellMin) | (v > kCellMax));
    }
    return outside == 0;
}

// The walk of ExponentialAverage. Each step moves from the value before (q) towards the row's
// value v by (v - q) x 2 / (n + 1), truncated: less than the whole way, so the result lies
// between q and v. When every cell is genuine, q and v are (q is a row's value or a result)
// and so is the result: the clamp is then left out of the chain from row to row.
template <bool kClamp>
void ExponentialWalk(std::span<std::int32_t> x, int rowCount, const FixedDivisor& byD) {
    // The two rows before stay in registers (their cells as already averaged), so that the
    // chain from row to row passes through no store and reload.
    std::int32_t before2 = kNoData;
    std::int32_t before1 = rowCount > 0 ? x[0] : kNoData;
    for (int r = 1; r < rowCount; ++r) {
        std::int32_t v = x[r];
        if (v != kNoData) {
            std::int32_t q = before1;
            // A gap of one row is bridged; after a longer gap the series starts afresh.
            if (q == kNoData && r >= 2) q = before2;
            if (q != kNoData) {
                const std::int64_t moved = byD.Divide((static_cast<std::int64_t>(v) - q) * 2) + q;
                v = kClamp ? ClampToCell(moved) : static_cast<std::int32_t>(moved);
                x[r] = v;
            }
        }
        before2 = before1;
        before1 = v;
    }
}

// The largest n + 1 of ShortExponentialWalk.
constexpr std::uint64_t kShortWalkDivisor = std::uint64_t{1} << 21;

// The walk of ExponentialAverage over genuine cells with 3 <= d = n + 1 <= 2^21, its step
// shortened to a few instructions from one row's value to the next.
//
// The step is q + trunc(2s / d) with s = v - q, |s| < 2^31 (two genuine cells). Take
// M = floor(2^65 / d) + 1 = (2^65 + e) / d with 1 <= e <= d (below 2^64 as d >= 3). Then
// s M / 2^64 = 2s / d + s e / (d 2^64), and |s| e < 2^52 puts the second term strictly between
// -1 / d and 1 / d, of the sign of s. For s >= 0, floor(s M / 2^64) is floor(2s / d): 2s / d lies
// at least 1 / d below the next integer or is one. For s < 0 it is 2s / d - 1 when d divides 2s
// and floor(2s / d) otherwise, in both cases trunc(2s / d) - 1. So the step is
// q + high + (s < 0), high the signed high half of the 128-bit product s M: the unsigned high
// half of the 64-bit words, less M when s < 0.
//
// The walk keeps -q, so that s is one add (v + (-q)); the sign terms are added to -q beside the
// multiply, and -q of the next row is that less the high half: an add, a multiply and a subtract
// from row to row.
void ShortExponentialWalk(std::span<std::int32_t> x, int rowCount, std::uint64_t d) {
    const auto magic =
        static_cast<std::uint64_t>((static_cast<unsigned __int128>(1) << 65) / d + 1);
    std::int64_t negQ = 0;  // -q: minus the last value
    int lastRow = -3;       // the row of that value; a q exists within two rows of it
    for (int r = 0; r < rowCount; ++r) {
        const std::int32_t v = x[r];
        if (v == kNoData) continue;
        if (lastRow < r - 2 || r == 0) {
            // No value in the two rows before (row 0 has none): the series starts afresh.
            negQ = -static_cast<std::int64_t>(v);
            lastRow = r;
            continue;
        }
        const std::int64_t s = static_cast<std::int64_t>(v) + negQ;
        const auto high = static_cast<std::uint64_t>(
            (static_cast<unsigned __int128>(static_cast<std::uint64_t>(s)) * magic) >> 64);
        const auto sign = static_cast<std::uint64_t>(s >> 63);  // all ones when s < 0
        negQ = static_cast<std::int64_t>(static_cast<std::uint64_t>(negQ) + sign + (sign & magic) -
                                         high);
        x[r] = static_cast<std::int32_t>(-negQ);
        lastRow = r;
    }
}

}  // namespace

void ExponentialAverage(std::span<std::int32_t> x, int rowCount, int n) {
    if (n < 2) return;
    const auto d = static_cast<std::uint64_t>(n) + 1;
    const bool genuine =
        rowCount == kDays ? CellsAreGenuine<kDays>(x, rowCount) : CellsAreGenuine<0>(x, rowCount);
    if (genuine && d <= kShortWalkDivisor) {
        ShortExponentialWalk(x, rowCount, d);
    } else if (genuine) {
        ExponentialWalk<false>(x, rowCount, FixedDivisor(static_cast<std::int64_t>(d)));
    } else {
        ExponentialWalk<true>(x, rowCount, FixedDivisor(static_cast<std::int64_t>(d)));
    }
    for (int r = 0; r < std::min(rowCount, 50); ++r) {
        if (r < n - 1) x[r] = kNoData;
    }
}

void ApplyAverage(std::span<std::int32_t> x, int rowCount, int kind, int days, VectorPath path) {
    if (days < 2) return;
    if (kind == kWeightedAverageKind) {
        WeightedAverage(x, rowCount, days, path);
    } else if (kind == kExponentialAverageKind) {
        ExponentialAverage(x, rowCount, days);
    } else {
        SimpleAverage(x, rowCount, days, path);
    }
}

}  // namespace zem
