// The sliding weighted average gives exactly the walk over each window that defines it.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "engine/helpers.h"

namespace zem {
namespace {

// The definition: from the newest row down, each row the weighted sum of the n most recent
// values at rows 1..r (weights n, n - 1, ...).
void WeightedByWalk(std::vector<std::int32_t>& x, int rowCount, int n) {
    // Walks from the newest row down, so each window still reads the unchanged values below it.
    // Row 0 never enters a window (k > 0).
    for (int r = rowCount - 1; r >= 0; --r) {
        // Gaps stay gaps, and rows below n - 1 within the first 50 have no value.
        if (x[r] == kNoData || (r < n - 1 && r < 50)) {
            x[r] = kNoData;
            continue;
        }
        std::int64_t sum = 0;
        std::int64_t weights = 0;
        int w = n;
        for (int k = r; k > 0 && w > 0; --k) {
            if (x[k] == kNoData) continue;
            // Products and sums stay in 64 bits. For example, 600 weights total 180300, and times
            // values of about 10^9 they stay far below 2^63.
            sum += static_cast<std::int64_t>(w) * x[k];
            weights += w;
            --w;
        }
        // A row that reaches this line has counted itself, so weights is positive.
        x[r] = weights > 0 ? ClampToCell(sum / weights) : kNoData;
    }
}

// Each row steps a linear congruential generator. With gapEvery above 0, about one row in gapEvery
// becomes a gap, and the other values lie between -10000 and 10000 times scale. Cells from kDays
// on stay 0.
std::vector<std::int32_t> Series(std::uint32_t seed, int gapEvery, std::int32_t scale) {
    std::vector<std::int32_t> x(kRowLength, 0);
    for (int r = 0; r < kDays; ++r) {
        seed = seed * 1664525u + 1013904223u;
        x[r] = (gapEvery > 0 && (seed >> 20) % gapEvery == 0)
                   ? kNoData
                   : static_cast<std::int32_t>((seed >> 8) % 20001) * scale - 10000 * scale;
    }
    return x;
}

TEST(WeightedAverage, SlidingEqualsTheWalk) {
    // The seed follows n, so each window length sees its own series. Row counts of 1, 60 and 520
    // cover a single row, a count just past 50, and a long one.
    for (int n : {2, 3, 7, 20, 49, 50, 51, 260, 299, 600}) {
        for (int gapEvery : {0, 2, 5, 40}) {
            for (std::int32_t scale : {1, 1000, 99999}) {
                for (int rows : {520, 60, 1}) {
                    SCOPED_TRACE(::testing::Message() << "n=" << n << " gaps=" << gapEvery
                                                      << " scale=" << scale << " rows=" << rows);
                    std::vector<std::int32_t> expected = Series(static_cast<std::uint32_t>(n), gapEvery, scale);
                    std::vector<std::int32_t> actual = expected;
                    WeightedByWalk(expected, rows, n);
                    WeightedAverage(actual, rows, n);
                    ASSERT_EQ(actual, expected);
                }
            }
        }
    }
}

// Rows 100 and 101 hold the only values, so row 100 has no earlier value and stays as it is. The
// step to row 101 is 1999999996; doubled it is 3999999992, beyond 32 bits, and / 3 gives
// 1333333330. So row 101 must be 333333332, still positive.
TEST(ExponentialAverage, LargeStepsKeepTheirSign) {
    std::vector<std::int32_t> x(kRowLength, kNoData);
    x[100] = -999999998;
    x[101] = 999999998;
    ExponentialAverage(x, kDays, 2);
    EXPECT_EQ(x[101], -999999998 + (static_cast<std::int64_t>(1999999996) * 2 / 3));
}

}  // namespace
}  // namespace zem

namespace zem {
namespace {

// The definitions, row by row, with plain divisions.
void SimpleByDefinition(std::vector<std::int32_t>& x, int rowCount, int n) {
    // Keeps one running sum from the newest row down. The first n - 1 values only add; each later
    // value completes the window whose newest row is tail, which gets sum / n and has its old
    // value taken out. For example, with n = 2 and 10, 20, 30 at rows 0 to 2, row 2 gets 50 / 2 =
    // 25 and row 1 gets 30 / 2 = 15.
    std::int64_t sum = 0;
    int count = 0;
    int tail = rowCount - 1;
    for (int r = rowCount - 1; r >= 0; --r) {
        if (x[r] == kNoData) continue;
        sum += x[r];
        if (count < n - 1) {
            ++count;
            continue;
        }
        while (x[tail] == kNoData) --tail;
        const std::int32_t t = x[tail];
        x[tail] = ClampToCell(sum / n);
        --tail;
        sum -= t;
    }
    // Rows from tail down have fewer than n values at or below them, and sum holds exactly count
    // of them. A row above 49 gets sum / count, then drops its own value for the next row; rows 0
    // to 49 become no data.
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

void ExponentialByDefinition(std::vector<std::int32_t>& x, int rowCount, int n) {
    // n + 1 is taken in 64 bits.
    const std::int64_t d = n + 1;
    for (int r = 1; r < rowCount; ++r) {
        if (x[r] == kNoData) continue;
        std::int32_t q = x[r - 1];
        if (q == kNoData && r >= 2) q = x[r - 2];
        if (q != kNoData) x[r] = ClampToCell((static_cast<std::int64_t>(x[r]) - q) * 2 / d + q);
    }
    for (int r = 0; r < rowCount && r < 50; ++r) {
        if (r < n - 1) x[r] = kNoData;
    }
}

// roll is below 2^31. One roll in three is used whole and the rest are cut below 100000; an odd
// roll also has itself subtracted, which gives large negatives. ClampToCell keeps every value in
// cell range.
std::vector<std::int32_t> Wide(std::uint32_t seed, int gapEvery) {
    std::vector<std::int32_t> x(kRowLength, 0);
    for (int r = 0; r < kDays; ++r) {
        seed = seed * 1664525u + 1013904223u;
        const auto roll = static_cast<std::int64_t>(seed >> 1);
        x[r] = (gapEvery > 0 && (seed >> 24) % gapEvery == 0)
                   ? kNoData
                   : ClampToCell((roll % 3 == 0 ? roll : roll % 100000) - (roll % 2) * roll);
    }
    // Rows 7 and 8 always hold the two cell limits, a full-range swing.
    x[7] = kCellMax;
    x[8] = kCellMin;
    return x;
}

TEST(SimpleAndExponentialAverage, EqualTheirDefinitions) {
    // Each n runs with no gaps and with gaps every few rows.
    for (int n : {2, 3, 4, 10, 19, 50, 64, 259, 299, 32767}) {
        for (int gapEvery : {0, 3, 17}) {
            SCOPED_TRACE(::testing::Message() << "n=" << n << " gaps=" << gapEvery);
            const std::vector<std::int32_t> series = Wide(static_cast<std::uint32_t>(n * 7 + gapEvery), gapEvery);
            std::vector<std::int32_t> expected = series;
            std::vector<std::int32_t> actual = series;
            SimpleByDefinition(expected, kDays, n);
            SimpleAverage(actual, kDays, n);
            ASSERT_EQ(actual, expected);
            expected = series;
            actual = series;
            ExponentialByDefinition(expected, kDays, n);
            ExponentialAverage(actual, kDays, n);
            ASSERT_EQ(actual, expected);
            // A cell no routine stores takes the walk that clamps every step.
            expected = series;
            expected[9] = std::numeric_limits<std::int32_t>::max();
            actual = expected;
            ExponentialByDefinition(expected, kDays, n);
            ExponentialAverage(actual, kDays, n);
            ASSERT_EQ(actual, expected);
        }
    }
}

}  // namespace
}  // namespace zem
