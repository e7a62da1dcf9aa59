// Splits and distributions on a symbol's older days: the arithmetic, the boundary of the
// adjusted part, and saturation instead of wrapping.

#include "store/dayadjust.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace zem {
namespace {

struct SplitCase {
    int newShares, oldShares;
    std::int32_t close, volume;
    std::int32_t wantClose, wantVolume;
};

TEST(DayAdjust, SplitScalesClosesDownAndVolumesUpTruncating) {
    const SplitCase cases[] = {
        {2, 1, 1235, 5000, 617, 10000},  // 12.35 becomes 6.17
        {3, 2, 1000, 300, 666, 450},     // 10.00 becomes 6.66
        {1, 2, 1000, 301, 2000, 150},    // a reverse split
        {1, 1, 4321, 77, 4321, 77},
    };
    for (const SplitCase& c : cases) {
        std::array<std::int32_t, 1> closes{c.close}, volumes{c.volume};
        const AdjustCount n = ApplySplit(closes, volumes, 0, c.newShares, c.oldShares);
        EXPECT_EQ(closes[0], c.wantClose) << c.newShares << " for " << c.oldShares;
        EXPECT_EQ(volumes[0], c.wantVolume) << c.newShares << " for " << c.oldShares;
        EXPECT_FALSE(n.Capped());
    }
}

TEST(DayAdjust, OnlyTheDaysUpToThePositionChange) {
    std::vector<std::int32_t> closes{200, 400, 600, 800}, volumes{10, 20, 30, 40};
    (void)ApplySplit(closes, volumes, 1, 2, 1);
    EXPECT_EQ(closes, (std::vector<std::int32_t>{100, 200, 600, 800}));
    EXPECT_EQ(volumes, (std::vector<std::int32_t>{20, 40, 30, 40}));
    ApplyDistribution(closes, 2, 150);
    EXPECT_EQ(closes, (std::vector<std::int32_t>{0, 50, 450, 800}));  // 1.00 - 1.50 stops at 0
    ApplyDistribution(closes, -1, 150);                               // the heading rows
    EXPECT_EQ(closes, (std::vector<std::int32_t>{0, 50, 450, 800}));
    (void)ApplySplit(closes, volumes, 999, 1, 1);  // past the end: the whole history, no more
}

TEST(DayAdjust, ValuesPastTheRecordSaturateAndAreCounted) {
    // A 1-for-99 reverse split of a 9999.99 close, and a 99-for-1 split of a huge typed volume
    // whose product would wrap 32 bits.
    std::array<std::int32_t, 2> closes{999999, 500}, volumes{100, 999999999};
    const AdjustCount up = ApplySplit(closes, volumes, 1, 1, 99);
    EXPECT_EQ(closes[0], kStoredCloseMax);
    EXPECT_EQ(closes[1], 49500);
    EXPECT_EQ(up.closesCapped, 1);
    std::array<std::int32_t, 1> c{100}, v{999999999};
    const AdjustCount down = ApplySplit(c, v, 0, 99, 1);
    EXPECT_EQ(v[0], kStoredVolumeMax);
    EXPECT_EQ(down.volumesCapped, 1);
    EXPECT_EQ(c[0], 1);
}

TEST(DayAdjust, ASplitOfZeroSharesChangesNothing) {
    for (const auto& [a, b] : {std::pair{0, 1}, std::pair{1, 0}, std::pair{0, 0}}) {
        std::array<std::int32_t, 1> closes{1000}, volumes{10};
        (void)ApplySplit(closes, volumes, 0, a, b);
        EXPECT_EQ(closes[0], 1000);
        EXPECT_EQ(volumes[0], 10);
    }
}

}  // namespace
}  // namespace zem
