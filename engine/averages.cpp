// The three moving averages of a column. Each works in place on rows 0 .. rowCount-1; kNoData
// cells are skipped and stay kNoData. Sums are 64-bit so that long windows of large volumes
// cannot overflow; every result lies within its inputs' range.
#include <algorithm>
#include <array>
#include <cstdint>

#include "engine/helpers.h"
#include "engine/quotient.h"

namespace zem {

void SimpleAverage(std::span<std::int32_t> x, int rowCount, int n) {
    if (n < 2 || rowCount <= 0) return;
    // The values in row order (rows without one skipped) and their prefix sums; a row without
    // a value is written and then overwritten by the next.
    std::array<int, kRowLength + 1> rowOf;
    std::array<std::int64_t, kRowLength + 1> prefix;
    prefix[0] = 0;
    std::size_t count = 0;
    std::int64_t running = 0;
    for (int r = 0; r < rowCount; ++r) {
        const std::int32_t v = x[r];
        const bool has = v != kNoData;
        running += has ? v : 0;
        rowOf[count] = r;
        prefix[count + 1] = running;
        count += has;
    }
    // Value j with n - 1 values below it gets the average of those and itself.
    const FixedDivisor byN(n);
    const auto width = static_cast<std::size_t>(n);
    for (std::size_t j = width - 1; j < count; ++j)
        x[rowOf[j]] = ClampToCell(byN.Divide(prefix[j + 1] - prefix[j + 1 - width]));
    // The oldest values lack a full window: above row 49 they average what exists below them,
    // the others have none.
    for (std::size_t j = 0; j < std::min(count, width - 1); ++j) {
        const int r = rowOf[j];
        x[r] = r > 49 ? ClampToCell(prefix[j + 1] / static_cast<std::int64_t>(j + 1)) : kNoData;
    }
}

constexpr int kBoundedWeightedDays = 2047;
static_assert(std::int64_t{kBoundedWeightedDays} * (kBoundedWeightedDays + 1) / 2 <
              (std::int64_t{1} << 21));

void WeightedAverage(std::span<std::int32_t> x, int rowCount, int n) {
    if (n < 2 || rowCount <= 0) return;
    // Each row's window is the n most recent values at rows 1..r (row 0 never contributes),
    // weighted n, n - 1, ... from the row down; the rows are read as they were before averaging.
    // Sliding over those values: the next weighted sum is n x v + the weighted sum - the plain
    // sum of the previous window, which gives exactly the sums of a walk over each window.
    std::array<std::int32_t, kRowLength> window{};  // the values taken, oldest first
    int taken = 0;
    std::int64_t weighted = 0;
    std::int64_t plain = 0;
    std::int64_t weights = 0;
    // weighted is the exact weighted sum of 32-bit cells whose weights add up to at most
    // n (n + 1) / 2: up to 2047 days that is below 2^21, so weighted stays below 2^52 and
    // divides as BoundedQuotient.
    const bool bounded = n <= kBoundedWeightedDays;
    for (int r = 1; r < rowCount; ++r) {
        const std::int32_t v = x[r];
        if (v == kNoData) continue;
        weighted += static_cast<std::int64_t>(n) * v - plain;
        plain += v;
        window[static_cast<std::size_t>(taken)] = v;
        ++taken;
        if (taken > n) {
            plain -= window[static_cast<std::size_t>(taken - 1 - n)];
        } else {
            weights += n - taken + 1;
        }
        if (r < n - 1 && r < 50) {
            x[r] = kNoData;
        } else {
            x[r] = ClampToCell(bounded ? BoundedQuotient(weighted, weights)
                                       : Quotient(weighted, weights));
        }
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
                // The quotient is on the chain from row to row: a multiply, not a division.
                const std::int64_t moved =
                    byD.Divide((static_cast<std::int64_t>(v) - q) * 2) + q;
                v = kClamp ? ClampToCell(moved) : static_cast<std::int32_t>(moved);
                x[r] = v;
            }
        }
        before2 = before1;
        before1 = v;
    }
}

}  // namespace

void ExponentialAverage(std::span<std::int32_t> x, int rowCount, int n) {
    if (n < 2) return;
    const FixedDivisor byD(static_cast<std::int64_t>(n) + 1);
    const bool genuine = rowCount == kDays ? CellsAreGenuine<kDays>(x, rowCount)
                                           : CellsAreGenuine<0>(x, rowCount);
    if (genuine) {
        ExponentialWalk<false>(x, rowCount, byD);
    } else {
        ExponentialWalk<true>(x, rowCount, byD);
    }
    for (int r = 0; r < std::min(rowCount, 50); ++r) {
        if (r < n - 1) x[r] = kNoData;
    }
}

void ApplyAverage(std::span<std::int32_t> x, int rowCount, int kind, int days) {
    if (days < 2) return;
    if (kind == kWeightedAverageKind) {
        WeightedAverage(x, rowCount, days);
    } else if (kind == kExponentialAverageKind) {
        ExponentialAverage(x, rowCount, days);
    } else {
        SimpleAverage(x, rowCount, days);
    }
}

}  // namespace zem
