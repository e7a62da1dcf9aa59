// The moving averages and the Wilder RSI give the cells of their definitions in both copies of
// their loops (any x86-64, and AVX2): random rows with single and longer gaps, small, full-range,
// extreme and non-genuine cells, short rows, and windows from 2 days to far beyond the rows. The
// cells past rowCount are never touched.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <random>
#include <vector>

#include "engine/helpers.h"
#include "engine/vectorpath.h"
#include "family_fixture.h"

namespace zem {
namespace {

using Row = std::vector<std::int32_t>;

// The definitions: each row's window walked down from the row, plain 64-bit divisions.
Row SimpleByWalk(const Row& x, int rows, int n) {
    // Starts from a copy, so gaps and every cell past rows keep their input values. Each row sums
    // up to n non-gap values from itself downward. A full window gives sum / n; a shorter window
    // gives sum / count above row 49 and no data at rows 0 to 49. For example, with n = 3 and rows
    // 0 to 3 holding 10, gap, 20, 30, row 3 is 60 / 3 = 20, and row 2, with only two values, is no
    // data.
    Row out = x;
    for (int r = 0; r < rows; ++r) {
        if (x[r] == kNoData) continue;
        std::int64_t sum = 0;
        std::int64_t count = 0;
        for (int k = r; k >= 0 && count < n; --k) {
            if (x[k] == kNoData) continue;
            sum += x[k];
            ++count;
        }
        // count is at least 1 here because x[r] itself was counted, and both divisions truncate
        // toward zero.
        out[r] = count == n ? ClampToCell(sum / n) : r > 49 ? ClampToCell(sum / count) : kNoData;
    }
    return out;
}

// Windows of the n most recent values at rows 1..r, weighted n, n - 1, ... from the row down; a
// weighted sum past 2^63 (windows of some 92000 days and more) wraps.
Row WeightedByWalk(const Row& x, int rows, int n) {
    // Row 0 is never in a window (k > 0) and is always no data. For example, with n = 2 and rows 1
    // and 2 holding 10 and 40, row 2 is (2 * 40 + 1 * 10) / 3 = 30.
    Row out = x;
    for (int r = 0; r < rows; ++r) {
        if (r == 0 || x[r] == kNoData || (r < n - 1 && r < 50)) {
            out[r] = kNoData;
            continue;
        }
        std::uint64_t sum = 0;
        std::int64_t weights = 0;
        std::int64_t w = n;
        for (int k = r; k > 0 && w > 0; --k) {
            if (x[k] == kNoData) continue;
            // w is 64-bit, so each product is exact; the unsigned sum wraps modulo 2^64 instead of
            // overflowing a signed type.
            sum += static_cast<std::uint64_t>(w * x[k]);
            weights += w;
            --w;
        }
        // weights is at least n, since x[r] is always counted first.
        out[r] = ClampToCell(static_cast<std::int64_t>(sum) / weights);
    }
    return out;
}

// Each value moves from the one before (a gap of one row bridged) by 2 / (n + 1) of the way.
Row ExponentialByWalk(Row x, int rows, int n) {
    // Works in place, so q is the already averaged value of the row before. A gap of one row takes
    // row r - 2 instead, and a longer gap leaves x[r] as a new start. For example, with n = 3, q =
    // 100 and x[r] = 200, the step is 100 * 2 / 4 = 50, giving 150.
    for (int r = 1; r < rows; ++r) {
        if (x[r] == kNoData) continue;
        std::int32_t q = x[r - 1];
        if (q == kNoData && r >= 2) q = x[r - 2];
        if (q != kNoData) {
            x[r] = ClampToCell(
                (static_cast<std::int64_t>(x[r]) - q) * 2 / (static_cast<std::int64_t>(n) + 1) + q);
        }
    }
    // The early rows are blanked only after the walk, so their values still seed the later rows.
    for (int r = 0; r < rows && r < 50; ++r) {
        if (r < n - 1) x[r] = kNoData;
    }
    return x;
}

enum class Cells { kSmall, kGenuine, kExtreme, kAny };

Row RandomRow(std::mt19937& rng, Cells cells, int gapPercent) {
    Row x(kRowLength);
    // The kSmall walk starts between -10000 and 10000, and each cell then moves it by -100 to 100.
    std::int32_t walk = static_cast<std::int32_t>(rng() % 20001) - 10000;
    const std::int32_t extremes[] = {kCellMin, kCellMax, 0, -1, 1, kCellMin + 1, kCellMax - 1};
    // Values just outside kCellMin to kCellMax, values on either side of kNoData, and the int32
    // extremes.
    const std::int32_t hostile[] = {INT32_MIN,    INT32_MAX,    kNoData + 1, kNoData - 1,
                                    kCellMax + 1, kCellMin - 1, -kNoData};
    for (auto& v : x) {
        // A gapPercent of 0 gives no gaps, and 100 gives a row of gaps only.
        if (static_cast<int>(rng() % 100) < gapPercent) {
            v = kNoData;
            continue;
        }
        switch (cells) {
            case Cells::kSmall:
                walk += static_cast<std::int32_t>(rng() % 201) - 100;
                v = walk;
                break;
            case Cells::kGenuine:
                // Any of the 2 * kCellMax + 1 values counting up from kCellMin.
                v = kCellMin + static_cast<std::int32_t>(rng() % (2u * kCellMax + 1));
                break;
            case Cells::kExtreme:
                v = extremes[rng() % std::size(extremes)];
                break;
            case Cells::kAny:
                v = rng() % 4 == 0 ? hostile[rng() % std::size(hostile)]
                                   : static_cast<std::int32_t>(rng());
                // Keeps gaps only where gapPercent put them.
                if (v == kNoData) v = 0;
                break;
        }
    }
    return x;
}

TEST(AverageCopies, EqualTheDefinitionsOnEveryPath) {
    // Row counts run from an empty row, through values on either side of 50 where the short-window
    // rules stop, up to 523.
    const int rowCounts[] = {0, 1, 2, 3, 5, 49, 50, 51, 53, 100, 517, 518, 519, 520, 521, 523};
    // Windows run from 2 days to INT_MAX, many far longer than any row count, so the short-window
    // rules run too. The references widen n before adding 1, so INT_MAX does not overflow.
    const int days[] = {2,
                        3,
                        4,
                        5,
                        10,
                        20,
                        49,
                        50,
                        51,
                        52,
                        53,
                        100,
                        259,
                        300,
                        517,
                        519,
                        520,
                        521,
                        522,
                        523,
                        524,
                        1023,
                        1447,
                        1448,
                        2047,
                        2048,
                        (1 << 20),
                        (1 << 20) + 1,
                        (1 << 21) - 1,
                        1 << 21,
                        INT_MAX - 1,
                        INT_MAX};
    const int gapPercents[] = {0, 2, 30, 70, 100};
    const Cells kinds[] = {Cells::kSmall, Cells::kGenuine, Cells::kExtreme, Cells::kAny};
    // The generic path always runs; the AVX2 path runs only where the host reports it.
    std::vector<VectorPath> paths = {VectorPath::kGeneric};
    if (HostVectorPath() == VectorPath::kAvx2) paths.push_back(VectorPath::kAvx2);
    // A fixed seed makes every trial repeatable, and the trace names the trial that failed.
    std::mt19937 rng(23);
    for (int trial = 0; trial < 600; ++trial) {
        const int rows = rowCounts[rng() % std::size(rowCounts)];
        const int n = days[rng() % std::size(days)];
        const Cells kind = kinds[rng() % std::size(kinds)];
        const Row x = RandomRow(rng, kind, gapPercents[rng() % std::size(gapPercents)]);
        SCOPED_TRACE(::testing::Message() << "trial " << trial << " rows " << rows << " n " << n
                                          << " cells " << static_cast<int>(kind));
        const Row simple = SimpleByWalk(x, rows, n);
        const Row weighted = WeightedByWalk(x, rows, n);
        const Row exponential = ExponentialByWalk(x, rows, n);
        for (VectorPath path : paths) {
            // Each routine gets a fresh copy of the row and whole vectors are compared, so a write
            // to any cell past rows fails the test.
            Row actual = x;
            SimpleAverage(actual, rows, n, path);
            ASSERT_EQ(actual, simple);
            actual = x;
            WeightedAverage(actual, rows, n, path);
            ASSERT_EQ(actual, weighted);
            actual = x;
            // The exponential average is reached through ApplyAverage with its kind.
            ApplyAverage(actual, rows, kExponentialAverageKind, n, path);
            ASSERT_EQ(actual, exponential);
        }
    }
}

}  // namespace
}  // namespace zem

namespace zem::family_test {
namespace {

// The share of upward movement in the last n changes of the close (one day without a close
// bridged), each window walked down from its row.
std::vector<std::int32_t> RsiByWalk(const std::vector<std::int32_t>& close, int n) {
    // A close of 0 or less counts as no close. change[r] is close[r] minus the previous close,
    // taken from row r - 2 when row r - 1 has none, except at row 1. For example, with closes 100,
    // 0, 130, the change at row 2 is 30, and rows 0 and 1 have none.
    std::vector<std::int32_t> change(kDays, kNoData);
    std::vector<std::int32_t> out(kDays, kNoData);
    for (int r = 1; r < kDays; ++r) {
        std::int32_t q = close[r - 1];
        if (q <= 0 && r != 1) q = close[r - 2];
        if (close[r] > 0 && q > 0) change[r] = close[r] - q;
    }
    for (int r = 1; r < kDays; ++r) {
        // Any n below 1 leaves every row with no data.
        if (change[r] == kNoData || n < 1) continue;
        std::int64_t up = 0;
        std::int64_t total = 0;
        int taken = 0;
        for (int k = r; k > 0 && taken < n; --k) {
            if (change[k] == kNoData) continue;
            ++taken;
            up += std::max(change[k], 0);
            total += std::abs(change[k]);
        }
        // The share is in hundredths of a percent. For example, changes of +30 and -10 with n = 2
        // give 30 * 10000 / 40 = 7500. Fewer than n changes, or a flat window whose total is 0,
        // give no data.
        if (taken == n && total != 0) out[r] = static_cast<std::int32_t>(up * 10000 / total);
    }
    return out;
}

TEST(RsiCopies, EqualTheDefinitionOnEveryPath) {
    // The periods include negative values, zero and 1, values near 260 and 520, and 32767.
    const int periods[] = {-5, 0, 1, 2, 3, 14, 50, 259, 260, 517, 518, 519, 520, 999, 32767};
    std::vector<VectorPath> paths = {VectorPath::kGeneric};
    if (HostVectorPath() == VectorPath::kAvx2) paths.push_back(VectorPath::kAvx2);
    std::mt19937 rng(140);
    FamilyStore fs;
    for (int trial = 0; trial < 24; ++trial) {
        // Steady walks, walks with gaps of one and more days, flat stretches and full swings.
        const int gapPercent = trial % 4 == 0 ? 0 : trial % 4 == 1 ? 5 : trial % 4 == 2 ? 30 : 70;
        std::vector<std::int32_t> close(kDays);
        std::int32_t walk = 1 + static_cast<std::int32_t>(rng() % kMaxClose);
        for (int r = 0; r < kDays; ++r) {
            const std::uint32_t roll = rng() % 100;
            walk = std::clamp(walk + static_cast<std::int32_t>(rng() % 2001) - 1000, 1, kMaxClose);
            // A roll below gapPercent gives 0, the no-close value, and rolls 98 and 99 jump to
            // kMaxClose or 1. Otherwise every third trial holds at 5000, a flat stretch whose
            // windows have a total of 0.
            close[r] = static_cast<int>(roll) < gapPercent ? 0
                       : roll > 97                         ? (rng() % 2 ? kMaxClose : 1)
                       : trial % 3 == 0                    ? 5000
                                                           : walk;
            // The same closes go into the store that the engine reads.
            fs.SetRow(1, r, close[r]);
        }
        for (int n : periods) {
            SCOPED_TRACE(::testing::Message() << "trial " << trial << " n " << n);
            const auto expected = RsiByWalk(close, n);
            for (VectorPath path : paths) {
                // The RSI is recomputed on each path from the same stored closes, with n as
                // parameter 3.
                fs.eng.vectorPath = path;
                ASSERT_EQ(fs.Series(Col(kWilderRsi, {{3, n}})), expected);
            }
        }
    }
}

}  // namespace
}  // namespace zem::family_test
