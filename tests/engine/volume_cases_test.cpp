// On balance volume, price volume trend, the volume indices, the volume accumulator, WVAD and
// ease of movement.
#include <algorithm>

#include "family_cases.h"
#include "kind_cases.h"

namespace zem::family_test {
namespace {

// clang-format off
const KindCase kVolumeCases[] = {
    {"ObvRisingAndFallingDays", Col(kOnBalanceVolume), 0, {1000, 1050, 1050, 1020},
     {100, 200, 300, 400}, {{0, N}, {1, 200}, {2, 200}, {3, -200}}},
    // Row 1 has no close; row 2 compares with row 0 and the sum carries over.
    {"ObvBridgesADayWithoutClose", Col(kOnBalanceVolume), 0, {1000, 0, 1050, 1100},
     {100, 0, 300, 50}, {{1, N}, {2, 300}, {3, 350}}},
    // Row 0 has no close: row 1 has no earlier row to fall back to.
    {"ObvRowOneWithoutRowZero", Col(kOnBalanceVolume), 1, {1000, 1100, 1200}, {10, 20, 30},
     {{0, N}, {1, N}, {2, 20}, {3, 50}}},
    // (11.00 - 10.00) x 1000 x 100 / 10.00.
    {"PvtWeighsVolumeByRelativeChange", Col(kPriceVolumeTrend), 0, {1000, 1100, 1045},
     {500, 1000, 2000}, {{1, 10000}, {2, 0}}},
    // +2.00 % on a day of lower volume; the rise on higher volume is left out.
    {"NviAddsOnLowerVolume", Col(kNegativeVolume), 0, {1000, 1020, 1122}, {500, 400, 900},
     {{1, 200}, {2, 200}}},
    {"PviAddsOnHigherVolume", Col(kPositiveVolume), 0, {1000, 1020, 1122}, {500, 400, 900},
     {{1, 0}, {2, 1000}}},
    // Middles 10.00, 11.00, 11.00: (12.00 - 11.00) x 300 / 100 on row 1, then 0.
    {"VaoSumsWeightedDistances", Col(kVolumeAccumulator, {{3, 3}}), 0, {1000, 1200, 1100},
     {100, 200, 300}, {{0, 0}, {1, 300}, {2, 300}, {3, N}}},
    {"VaoPeriodOneIsZero", Col(kVolumeAccumulator, {{3, 1}}), 0, {1000, 1200, 900, 0, 1500},
     {100, 200, 300, 0, 50}, {{0, 0}, {1, 0}, {2, 0}, {3, N}, {4, 0}}},
    // w = 3, m = 1: the move from the oldest close of the window (row 0's close while the
    // window is short) over the range, times the volume.
    {"WvadDayValues", Col(kWvad, {{3, 1}, {6, 3}}), 0, {1000, 1200, 1100, 1300},
     {100, 100, 100, 100}, {{0, N}, {1, 200}, {2, 150}, {3, 150}}},
    // A short window whose walk ends on row 0 without data takes its close as 0.
    {"WvadShortWindowFromEmptyRowZero", Col(kWvad, {{3, 1}, {6, 3}}), 1, {1000, 1200},
     {100, 100}, {{1, N}, {2, 1200 * 200 / 200}}},
    // n = 2: windows {16, 14} and {12, 10}: (15.00 - 11.00) x 2.00 x 10000 / 200 packed.
    {"EaseOfMovement", Col(kEaseOfMovement, {{3, 2}}), 0, {1000, 1200, 1400, 1600}, {1, 1, 1, 1},
     {{0, N}, {1, N}, {2, 3000000}, {3, 4000000}}},
    {"EaseOfMovementFlatClosesFromRowN", Col(kEaseOfMovement, {{3, 3}}), 0,
     {1000, 1000, 1000, 1000, 1000}, {7, 7, 7, 7, 7}, {{2, N}, {3, 0}, {4, 0}}},
};
// clang-format on
static zem::testing::RegisterCoverage coverage(kVolumeCases);

class VolumeCases : public ::testing::TestWithParam<KindCase> {};
TEST_P(VolumeCases, Hold) { RunKindCase(GetParam()); }
INSTANTIATE_TEST_SUITE_P(Volume, VolumeCases, ::testing::ValuesIn(kVolumeCases), CaseName);

// With m = 5 the sums start at the first row with a value (row 1 here: row 0's window has no
// range) plus m + w.
TEST(Wvad, MovingSumStartsAfterFirstValuePlusMPlusW) {
    FamilyStore fs;
    std::vector<std::int32_t> closes, volumes;
    for (int r = 0; r < kDays; ++r) {
        closes.push_back(1000 + 10 * r);
        volumes.push_back(100);
    }
    fs.SetRows(1, 0, closes, volumes);
    const auto day = fs.Series(Col(kWvad, {{3, 1}, {6, 3}}));
    EXPECT_EQ(Slice(day, 0, 4), (std::vector<std::int32_t>{N, 200, 300, 300}));
    const auto sum = fs.Series(Col(kWvad, {{3, 5}, {6, 3}}));
    for (int r = 0; r < 9; ++r) EXPECT_EQ(sum[static_cast<std::size_t>(r)], N) << r;
    EXPECT_EQ(sum[9], 1500);
    EXPECT_EQ(sum[519], 1500);
}

// Price volume trend on large volumes runs past 32 bits: the stored values are held at the
// bound while the running sum itself stays exact and comes back.
TEST(PriceVolumeTrend, OverflowingSumIsHeldAtTheBound) {
    FamilyStore fs;
    fs.SetRows(1, 0, {1000, 2000, 1000, 500}, {kMaxVolume, kMaxVolume, kMaxVolume, kMaxVolume});
    const auto row = fs.Series(Col(kPriceVolumeTrend));
    EXPECT_EQ(Slice(row, 0, 4), (std::vector<std::int32_t>{N, kCellMax, kCellMax, 0}));
}

}  // namespace
}  // namespace zem::family_test

namespace zem::family_test {
namespace {

// A symbol without a single close gives no value on any row, whatever the periods.
TEST(SingleSymbolFamilies, EmptySeriesHasNoValues) {
    FamilyStore fs;
    const int codes[] = {kWilderRsi,           kLaneStochastic,      kCommodityChannel,
                         kDirectionalMovement, kPositiveDirectional, kNegativeDirectional,
                         kOnBalanceVolume,     kPriceVolumeTrend,    kNegativeVolume,
                         kPositiveVolume,      kVolumeAccumulator,   kWvad,
                         kEaseOfMovement};
    for (int code : codes) {
        for (int period : {0, 1, 14, 999}) {
            const auto row = fs.Series(Col(code, {{3, period}, {6, period}}));
            EXPECT_EQ(std::count(row.begin(), row.end(), N), kDays) << code << " " << period;
        }
    }
}

}  // namespace
}  // namespace zem::family_test
