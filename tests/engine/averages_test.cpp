// The sliding weighted average gives exactly the walk over each window that defines it.
#include <gtest/gtest.h>

#include <vector>

#include "engine/helpers.h"

namespace zem {
namespace {

// The definition: from the newest row down, each row the weighted sum of the n most recent
// values at rows 1..r (weights n, n - 1, ...).
void WeightedByWalk(std::vector<std::int32_t>& x, int rowCount, int n) {
    for (int r = rowCount - 1; r >= 0; --r) {
        if (x[r] == kNoData || (r < n - 1 && r < 50)) {
            x[r] = kNoData;
            continue;
        }
        std::int64_t sum = 0;
        std::int64_t weights = 0;
        int w = n;
        for (int k = r; k > 0 && w > 0; --k) {
            if (x[k] == kNoData) continue;
            sum += static_cast<std::int64_t>(w) * x[k];
            weights += w;
            --w;
        }
        x[r] = weights > 0 ? ClampToCell(sum / weights) : kNoData;
    }
}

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

TEST(ExponentialAverage, LargeStepsKeepTheirSign) {
    std::vector<std::int32_t> x(kRowLength, kNoData);
    x[100] = -999999998;
    x[101] = 999999998;
    ExponentialAverage(x, kDays, 2);
    EXPECT_EQ(x[101], -999999998 + (static_cast<std::int64_t>(1999999996) * 2 / 3));
}

}  // namespace
}  // namespace zem
