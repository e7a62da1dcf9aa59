// Market breadth, relative strength and the comparisons over a few symbols held in the cache.
#include <algorithm>

#include "family_cases.h"
#include "kind_cases.h"

namespace zem::family_test {
namespace {

// Each of these kinds has its authoritative tests below.
static zem::testing::RegisterCoverage coverage{
    {kAdvances, kDeclines, kAdvancingVolume, kDecliningVolume, kArmsIndex, kRelativeStrength,
     kPriceComparison, kVolumeComparison, kEarningsComparison, kPeComparison}};

// Row 10: symbols 1-3 rise on volumes 1000, 2000, 3000; symbol 4 falls from a day of 500.
class Breadth : public ::testing::Test {
  protected:
    Breadth() : fs(4) {
        for (int s = 1; s <= 3; ++s) fs.SetRows(s, 9, {1000, 1100}, {9, 1000 * s});
        fs.SetRows(4, 9, {1000, 900}, {500, 77});
    }
    FamilyStore fs;
};

TEST_F(Breadth, CountsRisesAndFallsOfTheDay) {
    struct {
        int code;
        std::int32_t row10;
    } const cases[] = {{kAdvances, 300},
                       {kDeclines, 100},
                       {kAdvancingVolume, 6000},
                       {kDecliningVolume, 500},
                       {kArmsIndex, 25}};
    for (const auto& c : cases) {
        const auto row = fs.Series(Col(c.code), 2);
        EXPECT_EQ(row[10], c.row10) << c.code;
        EXPECT_EQ(row[0], c.code == kArmsIndex ? N : 0)
            << c.code;  // the oldest row has no day before
        EXPECT_EQ(row[11], c.code == kArmsIndex ? N : 0) << c.code;  // no symbol has data
        EXPECT_EQ(fs.st.currentSymbol, 2);
    }
}

TEST_F(Breadth, BridgesOneEmptyDayAndSkipsPreviousClosesBelowOne) {
    fs.SetRows(1, 12, {0, 1200}, {0, 40});  // compares with row 11: no data, then row 10
    fs.SetRows(4, 9, {50});                 // 0.50: a whole part of 0 is skipped
    EXPECT_EQ(fs.Series(Col(kDeclines))[10], 0);
    fs.SetRow(1, 11, 1100);
    EXPECT_EQ(fs.Series(Col(kAdvances))[13], 100);
    EXPECT_EQ(fs.Series(Col(kAdvancingVolume))[13], 40);
}

TEST_F(Breadth, OnlyRankedSymbolsCount) {
    fs.st.rankCount = 2;
    EXPECT_EQ(fs.Series(Col(kAdvances))[10], 200);
    EXPECT_EQ(fs.Series(Col(kDeclines))[10], 0);
}

// Symbol g rises by g hundredths a day: over any period symbol 4 beats the three others.
std::vector<std::int32_t> Growth(int g) {
    std::vector<std::int32_t> v;
    for (int r = 0; r < kDays; ++r) v.push_back(1000 + g * r);
    return v;
}

TEST(RelativeStrength, BestOfFourBeatsThreeOfFour) {
    FamilyStore fs(4);
    for (int g = 1; g <= 4; ++g) fs.SetRows(g, 0, Growth(g));
    const auto row = fs.Series(Col(kRelativeStrength, {{3, 20}}), 4);
    for (int r = 0; r < kDays; ++r) {
        const std::int32_t want = r % 5 != 4 ? N : r == 4 ? 0 : 7500;
        ASSERT_EQ(row[static_cast<std::size_t>(r)], want) << r;
    }
    EXPECT_EQ(fs.Series(Col(kRelativeStrength, {{3, 20}}), 1)[519], 0);
    EXPECT_EQ(fs.st.currentSymbol, 1);
}

// Weekly closes (rows 4, 9, 14): symbol 1 10.00, 10.00, 11.00 and symbol 2 10.00, 12.00, 12.60.
// Over one week symbol 1 gains 10 % against 5 %; over two weeks 10 % against 26 %.
TEST(RelativeStrength, PeriodIsWholeWeeksOfAtLeastOne) {
    FamilyStore fs(2);
    for (auto [r, a, b] : {std::tuple{4, 1000, 1000}, {9, 1000, 1200}, {14, 1100, 1260}}) {
        fs.SetRow(1, r, a);
        fs.SetRow(2, r, b);
    }
    EXPECT_EQ(fs.Series(Col(kRelativeStrength, {{3, 3}}))[14], 5000);
    EXPECT_EQ(fs.Series(Col(kRelativeStrength, {{3, 0}}))[14], 5000);
    EXPECT_EQ(fs.Series(Col(kRelativeStrength, {{3, 12}}))[14], 0);
    EXPECT_EQ(fs.Series(Col(kRelativeStrength, {{3, 14}}))[14], 0);
}

TEST(RelativeStrength, RankWorkHoldsScaledWeeklyClosesFromTheFirstColumnOn) {
    FamilyStore fs(2);
    fs.SetRow(1, 9, 0);
    fs.SetRow(1, 10, 1234);  // row 9 empty: the next day stands for the week
    fs.SetRow(2, 4, 40000);  // above 300.00: the symbol's row is divided by 10
    fs.SetRow(2, 9, 48000);
    fs.Series(Col(kRelativeStrength, {{3, 5}}));
    EXPECT_EQ(fs.eng.rankWorkReady, 1);
    EXPECT_EQ(fs.eng.Rank(1)[1], 1234);
    EXPECT_EQ(fs.eng.Rank(2)[0], 4000);
    EXPECT_EQ(fs.eng.Rank(2)[1], 4800);
    EXPECT_EQ(fs.eng.Rank(2)[103], 0);
    // Later changes to the data do not reach RankWork while the program runs.
    fs.SetRow(2, 9, 1000);
    fs.Series(Col(kRelativeStrength, {{3, 5}}));
    EXPECT_EQ(fs.eng.Rank(2)[1], 4800);
}

// A symbol at 400.00 and 470.00 is held as 4000 and 4700: its ratio is that of 40.00 to 47.00.
TEST(RelativeStrength, ScaledSymbolsKeepTheirRatios) {
    auto strength = [](std::int32_t scale) {
        FamilyStore fs(2);
        fs.SetRows(1, 4, {1000, 0, 0, 0, 0, 1190});
        fs.SetRows(2, 4, {4000 * scale, 0, 0, 0, 0, 4700 * scale});
        return fs.Series(Col(kRelativeStrength, {{3, 5}}))[9];
    };
    EXPECT_EQ(strength(1), 5000);
    EXPECT_EQ(strength(10), 5000);
}

TEST(RelativeStrength, AverageDaysCountWeeks) {
    FamilyStore fs(4);
    for (int g = 1; g <= 4; ++g) fs.SetRows(g, 0, Growth(g));
    const auto row = fs.Series(Col(kRelativeStrength, {{1, 10}, {3, 20}}), 4);
    EXPECT_EQ(row[4], N);  // the first value of a 2-week average, below row 50
    EXPECT_EQ(row[9], 3750);
    EXPECT_EQ(row[14], 7500);
}

// Symbols 1-3 and, after the last symbol of the list, the index.
class Comparisons : public ::testing::Test {
  protected:
    Comparisons() : fs(3) {
        for (int s = 0; s <= 3; ++s) fs.Record(s).epsDate = 1292;
        fs.SetRows(1, 500, {950}, {100});
        fs.SetRow(1, 519, 1050, 400);
        fs.SetRow(2, 519, 2000, 1500000);
        for (auto& q : fs.Record(2).quarterEps) q = 50;
        fs.SetRow(0, 519, 10000, 250);
    }
    Column Compare(int code, int start1, int end1, int type1, int start2, int end2, int type2) {
        return Col(code, {{6, start1}, {7, end1}, {5, type1}, {3, start2}, {4, end2}, {2, type2}});
    }
    FamilyStore fs;
};

TEST_F(Comparisons, EqualWindowsListTheValues) {
    fs.Compute({Compare(kPriceComparison, 260, 260, 2, 260, 260, 2)}, 2);
    EXPECT_EQ(fs.eng.rowCount[0], 4);
    EXPECT_EQ(fs.Row(0, 4), (std::vector<std::int32_t>{1050, 2000, N, 10000}));
    const auto results = fs.eng.Results(0);
    EXPECT_EQ(std::vector<std::int32_t>(results.begin(), results.begin() + 4), fs.Row(0, 4));
    EXPECT_EQ(fs.st.currentSymbol, 2);
    EXPECT_TRUE(fs.eng.comparisonSeen);

    fs.Compute({Compare(kVolumeComparison, 260, 260, 1, 260, 260, 1)});
    EXPECT_EQ(fs.Row(0, 4), (std::vector<std::int32_t>{400, N, N, 250}));  // 1500000 is too large
    fs.Compute({Compare(kEarningsComparison, 260, 260, 0, 260, 260, 0)});
    EXPECT_EQ(fs.Row(0, 4), (std::vector<std::int32_t>{0, 200, 0, 0}));
    fs.Compute({Compare(kPeComparison, 250, 260, 2, 250, 260, 2)});
    EXPECT_EQ(fs.Row(0, 4), (std::vector<std::int32_t>{N, 1000, N, N}));
}

TEST_F(Comparisons, ChangeFromWindowOneToWindowTwo) {
    // The days of the last 20 with a close average 10.00; today is 10.50.
    fs.Compute({Compare(kPriceComparison, 241, 260, 2, 260, 260, 2)});
    EXPECT_EQ(fs.Row(0, 4), (std::vector<std::int32_t>{500, 0, N, 0}));
    fs.Compute({Compare(kPriceComparison, 241, 260, 0, 241, 260, 1)});
    EXPECT_EQ(fs.Row(0, 1), (std::vector<std::int32_t>{1052}));  // 10.50 / 9.50: 10526 - 10000
    fs.Compute({Compare(kEarningsComparison, 1, 260, 2, 260, 260, 2)});
    EXPECT_EQ(fs.Row(0, 4), (std::vector<std::int32_t>{N, 0, N, N}));  // A = 0 but for symbol 2
}

TEST_F(Comparisons, GroupAndSymbolRowsBoundTheRows) {
    fs.st.groupFirst = 1;
    fs.st.symbolRows = 2;
    fs.Compute({Compare(kPriceComparison, 260, 260, 2, 260, 260, 2)});
    EXPECT_EQ(fs.eng.rowCount[0], 2);
    EXPECT_EQ(fs.Row(0, 2), (std::vector<std::int32_t>{2000, N}));
    // Statistics follow the symbol rows, for the comparison and every column after it.
    EXPECT_EQ(fs.eng.Work(0)[2], 2000);
    fs.Compute({Compare(kPriceComparison, 260, 260, 2, 260, 260, 2), Col(kStockPrice)});
    EXPECT_EQ(fs.eng.Work(1)[kAverageCell], N);  // no close on rows 0 and 1 of the day column
}

// Symbols without a single close: no counts, no strength, no values to compare (earnings are
// looked up without a close and so still list).
TEST(CrossSymbolFamilies, EmptySeries) {
    FamilyStore fs(3);
    for (int code : {kAdvances, kDeclines, kAdvancingVolume, kDecliningVolume}) {
        const auto row = fs.Series(Col(code));
        EXPECT_EQ(std::count(row.begin(), row.end(), 0), kDays) << code;
    }
    for (int code : {kArmsIndex, kRelativeStrength}) {
        const auto row = fs.Series(Col(code, {{3, 999}}));
        EXPECT_EQ(std::count(row.begin(), row.end(), N), kDays) << code;
    }
    for (int code : {kPriceComparison, kVolumeComparison, kPeComparison})
        EXPECT_EQ(fs.Series(Col(code, {{6, 999}, {7, -5}})).front(), N) << code;
    EXPECT_EQ(fs.Series(Col(kEarningsComparison)).front(), 0);
}

}  // namespace
}  // namespace zem::family_test
