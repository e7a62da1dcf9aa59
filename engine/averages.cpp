// The three moving averages of a column. Each works in place on rows 0 .. rowCount-1; kNoData
// cells are skipped and stay kNoData. Sums are 64-bit so that long windows of large volumes
// cannot overflow; every result lies within its inputs' range.
#include <algorithm>
#include <array>
#include <cstdint>

#include "engine/helpers.h"

namespace zem {
namespace {

// Truncating division by a divisor fixed for a whole series (d >= 2) through one multiply:
// floor(|a| x M / 2^64) with M = floor((2^64 - 1) / d) + 1 is exact while |a| x d < 2^64,
// so the quotient equals a / d; beyond that the plain division is taken.
class FixedDivisor {
  public:
    explicit FixedDivisor(std::int64_t d)
        : d_(d), limit_(~0ULL / static_cast<std::uint64_t>(d)), magic_(limit_ + 1) {}

    std::int64_t Divide(std::int64_t a) const {
        const std::uint64_t m =
            a < 0 ? 0 - static_cast<std::uint64_t>(a) : static_cast<std::uint64_t>(a);
        if (m > limit_) return a / d_;
        const auto q = static_cast<std::int64_t>(
            static_cast<std::uint64_t>((static_cast<unsigned __int128>(m) * magic_) >> 64));
        return a < 0 ? -q : q;
    }

  private:
    std::int64_t d_;
    std::uint64_t limit_;
    std::uint64_t magic_;
};

}  // namespace

void SimpleAverage(std::span<std::int32_t> x, int rowCount, int n) {
    if (n < 2 || rowCount <= 0) return;
    const FixedDivisor byN(n);
    std::int64_t sum = 0;
    int count = 0;
    int tail = rowCount - 1;
    // Walking down, the window holds n values once count reaches n - 1 more: the newest value
    // not yet averaged (tail) then gets the average of the n values from it down to r.
    for (int r = rowCount - 1; r >= 0; --r) {
        if (x[r] == kNoData) continue;
        sum += x[r];
        if (count < n - 1) {
            ++count;
            continue;
        }
        while (x[tail] == kNoData) --tail;
        const std::int32_t t = x[tail];
        x[tail] = ClampToCell(byN.Divide(sum));
        --tail;
        sum -= t;
    }
    // The oldest values lack a full window: above row 49 they average what exists below them.
    for (int r = tail; r >= 0; --r) {
        if (r > 49 && count > 0 && x[r] != kNoData) {
            const std::int32_t v = x[r];
            x[r] = ClampToCell(sum / count);
            --count;
            sum -= v;
        } else {
            x[r] = kNoData;
        }
    }
}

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
            x[r] = ClampToCell(weighted / weights);
        }
    }
    x[0] = kNoData;
}

void ExponentialAverage(std::span<std::int32_t> x, int rowCount, int n) {
    if (n < 2) return;
    const FixedDivisor byD(static_cast<std::int64_t>(n) + 1);
    for (int r = 1; r < rowCount; ++r) {
        if (x[r] == kNoData) continue;
        std::int32_t q = x[r - 1];
        // A gap of one row is bridged; after a longer gap the series starts afresh.
        if (q == kNoData && r >= 2) q = x[r - 2];
        if (q == kNoData) continue;
        // The quotient is on the chain from row to row: a multiply instead of a division.
        x[r] = ClampToCell(byD.Divide((static_cast<std::int64_t>(x[r]) - q) * 2) + q);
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
