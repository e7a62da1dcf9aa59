// Wilder RSI, Lane stochastic, commodity channel index and the directional-movement trio.
#include "family_cases.h"
#include "kind_cases.h"

namespace zem::family_test {
namespace {

// RSI n = 3 (params[3]); stochastic n = 5; CCI and DM: params[6] = w, params[3] = m.
// clang-format off
const KindCase kOscillatorCases[] = {
    // Changes +100, -50, +100: up 200 of 250.
    {"RsiShareOfUpwardMovement", Col(kWilderRsi, {{3, 3}}), 0, {1000, 1100, 1050, 1150}, {},
     {{0, N}, {1, N}, {2, N}, {3, 8000}}},
    // Row 2 has no close: its row is empty and row 3 compares with row 1.
    {"RsiBridgesADayWithoutClose", Col(kWilderRsi, {{3, 2}}), 0, {1000, 1100, 0, 1050, 1150},
     {}, {{2, N}, {3, 6666}, {4, 6666}}},
    {"StochasticWithinTheRange", Col(kLaneStochastic, {{3, 5}}), 0,
     {1000, 1100, 1200, 1100, 1050}, {}, {{3, N}, {4, 2500}}},
    {"StochasticOfEqualClosesIsEmpty", Col(kLaneStochastic, {{3, 5}}), 0,
     {1000, 1000, 1000, 1000, 1000}, {}, {{4, N}}},
    // m = 1 shows the typical price in thousandths: (10.00 + 11.00 + 9.00) / 3.
    {"CciTypicalPrice", Col(kCommodityChannel, {{3, 1}, {6, 3}}), 0, {900, 1100, 1000}, {},
     {{0, 9000}, {1, 10333}, {2, 10000}}},
    // w = 1, m = 2, row 0 without data: T = 10000, 11000, 10000, 12000 on rows 1-4, deviations
    // 0, 500, -500, 1000; rows below w + m = 3 (and below 50) have no index.
    {"CciIndexFromMeanDeviation", Col(kCommodityChannel, {{3, 2}, {6, 1}}), 1,
     {1000, 1100, 1000, 1200}, {}, {{1, N}, {2, N}, {3, -6666}, {4, 8888}}},
    // w = 2, m = 1: windows {14, 8} and {12, 10}: hi1 - hi2 = lo2 - lo1 = 2, so pdm = 0.
    {"DxTieGoesToMinusMovement", Col(kDirectionalMovement, {{3, 1}, {6, 2}}), 0,
     {1000, 1200, 1400, 800}, {}, {{0, N}, {1, N}, {2, 10000}, {3, 10000}}},
    {"PlusDiTieGoesToMinusMovement", Col(kPositiveDirectional, {{3, 1}, {6, 2}}), 0,
     {1000, 1200, 1400, 800}, {}, {{2, 10000}, {3, 0}}},
    {"MinusDiTieGoesToMinusMovement", Col(kNegativeDirectional, {{3, 1}, {6, 2}}), 0,
     {1000, 1200, 1400, 800}, {}, {{2, 0}, {3, 3333}}},
    // Window {12, 12} inside {10, 14}: no movement but a range; DX alone has no value.
    {"DxWithoutMovementIsEmpty", Col(kDirectionalMovement, {{3, 1}, {6, 2}}), 0,
     {1000, 1400, 1200, 1200}, {}, {{3, N}}},
    {"PlusDiWithoutMovementIsZero", Col(kPositiveDirectional, {{3, 1}, {6, 2}}), 0,
     {1000, 1400, 1200, 1200}, {}, {{3, 0}}},
};
// clang-format on
static zem::testing::RegisterCoverage coverage(kOscillatorCases);

class OscillatorCases : public ::testing::TestWithParam<KindCase> {};
TEST_P(OscillatorCases, Hold) { RunKindCase(GetParam()); }
INSTANTIATE_TEST_SUITE_P(Oscillators, OscillatorCases, ::testing::ValuesIn(kOscillatorCases),
                         CaseName);

std::vector<std::int32_t> Rising(int days = kDays) {
    std::vector<std::int32_t> v;
    for (int r = 0; r < days; ++r) v.push_back(1000 + 10 * r);
    return v;
}

TEST(Rsi, RisingEveryDayIsAllUpFromRowN) {
    FamilyStore fs;
    fs.SetRows(1, 0, Rising());
    const auto row = fs.Series(Col(kWilderRsi, {{3, 14}}));
    for (int r = 0; r < kDays; ++r)
        EXPECT_EQ(row[static_cast<std::size_t>(r)], r < 14 ? N : 10000) << r;
}

TEST(Rsi, FlatSeriesHasNoValues) {
    FamilyStore fs;
    fs.SetRows(1, 0, std::vector<std::int32_t>(kDays, 1234));
    for (auto v : fs.Series(Col(kWilderRsi, {{3, 14}}))) EXPECT_EQ(v, N);
}

TEST(Cci, RowsBelowFiftyNeedWPlusM) {
    FamilyStore fs;
    std::vector<std::int32_t> closes;
    for (int r = 0; r < kDays; ++r) closes.push_back(1000 + (r * 37) % 200);
    fs.SetRows(1, 0, closes);
    const auto row = fs.Series(Col(kCommodityChannel, {{3, 20}, {6, 14}}));
    for (int r = 0; r < 34; ++r) EXPECT_EQ(row[static_cast<std::size_t>(r)], N) << r;
    EXPECT_NE(row[34], N);
    const auto wide = fs.Series(Col(kCommodityChannel, {{3, 40}, {6, 30}}));
    for (int r = 0; r < 50; ++r) EXPECT_EQ(wide[static_cast<std::size_t>(r)], N) << r;
    EXPECT_NE(wide[50], N);
}

// The three directional columns of one table share their series; a column that overwrites the
// scratch rows, or other periods, in between must not make them read stale series.
TEST(DirectionalMovement, TrioMatchesEachColumnAlone) {
    FamilyStore fs;
    std::vector<std::int32_t> closes;
    for (int r = 0; r < kDays; ++r) closes.push_back(r % 11 == 3 ? 0 : 1500 + (r * 53) % 400 - r);
    fs.SetRows(1, 0, closes);
    const Column dx = Col(kDirectionalMovement, {{3, 14}, {6, 14}});
    const Column pdi = Col(kPositiveDirectional, {{3, 14}, {6, 14}});
    const Column mdi = Col(kNegativeDirectional, {{3, 14}, {6, 14}});
    const Column other = Col(kNegativeDirectional, {{3, 5}, {6, 9}});
    const Column osc = Col(kOscillator, {{3, 3}, {6, 1}, {7, 8}});
    const auto dxAlone = fs.Series(dx);
    const auto pdiAlone = fs.Series(pdi);
    const auto mdiAlone = fs.Series(mdi);
    const auto otherAlone = fs.Series(other);

    fs.Compute({dx, pdi, other, mdi, Col(kStockPrice), osc, pdi});
    EXPECT_EQ(fs.Row(0), dxAlone);
    EXPECT_EQ(fs.Row(1), pdiAlone);
    EXPECT_EQ(fs.Row(2), otherAlone);
    EXPECT_EQ(fs.Row(3), mdiAlone);
    EXPECT_EQ(fs.Row(6), pdiAlone);
    EXPECT_NE(dxAlone[301], N);
}

}  // namespace
}  // namespace zem::family_test
