// The left-to-right semantics of ComputeTable and the shared helpers.
#include <gtest/gtest.h>

#include "engine/helpers.h"
#include "kind_cases.h"

namespace zem::testing {
namespace {

// Op 0 adds, as the traces below show. Operands are 1-based column numbers, and operand 0 adds
// nothing.
Col Math(int op, int a, int b) { return {kColumnMath, {{5, op}, {6, a}, {7, b}}}; }

TEST(ComputeTable, WorkAreasStartAtZero) {
    Engine eng;
    eng.Allocate(12);
    // Allocate(12) sizes the work area for 15 rows of kRowLength.
    EXPECT_EQ(eng.columnWork.size(), static_cast<std::size_t>(15 * kRowLength));
    EXPECT_EQ(std::count(eng.columnWork.begin(), eng.columnWork.end(), 0),
              static_cast<std::ptrdiff_t>(eng.columnWork.size()));
    EXPECT_EQ(std::count(eng.columnResults.begin(), eng.columnResults.end(), 0),
              static_cast<std::ptrdiff_t>(eng.columnResults.size()));
}

TEST(ComputeTable, ColumnsToTheRightAreSeenAsTheirPreviousValues) {
    EngineFixture fx;
    fx.SetRow(1, 0, 1000);
    fx.SetTable({Math(0, 2, 0), PlainPrice()});
    fx.Compute();
    // Column 1 runs before column 2, so it reads what column 2 held from the previous run.
    EXPECT_EQ(fx.Row(0)[0], 0);  // column 2 held zeros before the first run
    EXPECT_EQ(fx.Row(1)[0], 1000);
    fx.Compute();
    EXPECT_EQ(fx.Row(0)[0], 1000);  // now it holds the first run's closes
}

TEST(ComputeTable, AColumnReadingItselfSeesItsPreviousRun) {
    EngineFixture fx;
    fx.SetRow(1, 0, 1000);
    fx.SetTable({PlainPrice(), Math(0, 1, 2)});
    fx.Compute();
    EXPECT_EQ(fx.Row(1)[0], 1000);
    fx.Compute();
    // Second run: 1000 from column 1 plus this column's own 1000 from the first run.
    EXPECT_EQ(fx.Row(1)[0], 2000);
}

TEST(ComputeTable, TheTableSymbolIsSelectedAgainAfterAnotherSymbolsColumn) {
    EngineFixture fx;
    fx.SetRow(1, 0, 100);
    fx.SetRow(3, 0, 300);
    fx.SetTable({PlainPrice(), {kStockPrice, {{3, 4}, {6, 260}, {7, 260}}}, PlainPrice()});
    // stockHeader is cleared first, so the expectation below proves ComputeTable writes it.
    fx.eng.stockHeader = 0;
    fx.Compute(1);
    // Parameter 3 = 4 selects symbol 3.
    EXPECT_EQ(fx.Row(1)[0], 300);
    EXPECT_EQ(fx.Row(2)[0], 100);
    EXPECT_EQ(fx.st.heldSymbol, 1);
    EXPECT_EQ(fx.st.currentSymbol, 1);
    EXPECT_EQ(fx.eng.stockHeader, 1);
}

TEST(ComputeTable, PriceOfTheIndexLeavesTheStockHeaderAlone) {
    EngineFixture fx;
    fx.SetTable({{kStockPrice, {{3, 1}, {6, 260}, {7, 260}}}});
    fx.eng.stockHeader = 0;
    // Parameter 3 = 1 selects symbol 0, the index.
    fx.Compute(1);
    EXPECT_EQ(fx.eng.stockHeader, 0);
}

TEST(ComputeTable, AMissingTargetBecomesTheRecordsTargetUntilReloaded) {
    EngineFixture fx;
    fx.SetCloses(1, 3, {1234, 2000});
    fx.Record(1).targetCents = 56;
    fx.SetTable({{kTargetPrice1, {{6, 260}, {7, 260}}}});
    fx.Compute();
    EXPECT_EQ(fx.st.workRecord.target1Whole, 12);
    // The oldest close 1234 gives whole part 12; its cents 34 go ahead of the existing 56.
    EXPECT_EQ(fx.st.workRecord.targetCents, 3456);
    EXPECT_EQ(fx.Record(1).target1Whole, 0);  // the cache is not written
}

TEST(ComputeTable, AnUnknownCodeKeepsItsCellsAndGetsFreshStatistics) {
    EngineFixture fx;
    fx.SetTable({{77, {{1, 10}}}});
    std::fill(fx.Row(0).begin(), fx.Row(0).end(), 7);
    // Code 77 leaves cells 4 and 5 as they are, but the maximum is taken over them afresh: 9.
    fx.Row(0)[5] = 9;
    fx.Compute();
    EXPECT_EQ(fx.Row(0)[4], 7);
    EXPECT_EQ(fx.Row(0)[5], 9);
    EXPECT_EQ(fx.Row(0)[kMaximumCell], 9);
}

TEST(ComputeTable, StatisticsAfterAComparisonUseTheSymbolRows) {
    EngineFixture fx(4);
    fx.st.groupFirst = 0;
    fx.st.symbolRows = 3;
    for (int s = 1; s <= 4; ++s) fx.SetRow(s, 519, 100 * s);
    fx.SetTable({{kPriceComparison, {{2, 2}, {3, 260}, {4, 260}, {5, 2}, {6, 260}, {7, 260}}},
                 PlainPrice()});
    fx.SetRow(1, 0, 5000);
    fx.Compute();
    EXPECT_TRUE(fx.eng.comparisonSeen);
    // The price column's statistics cover its rows 0..2 only and sit at cells 3..5 too.
    EXPECT_EQ(fx.Row(1)[kMaximumCell], 5000);
    EXPECT_EQ(fx.Row(1)[3], 5000);
    EXPECT_EQ(fx.eng.Results(1)[5], 5000);
    fx.SetTable({PlainPrice(), PlainPrice()});
    fx.Compute();
    EXPECT_FALSE(fx.eng.comparisonSeen);
    EXPECT_EQ(fx.Row(1)[kMaximumCell], 5000);
    // Without a comparison, statistics span all rows, so row 519's 100 is the minimum.
    EXPECT_EQ(fx.Row(1)[kMinimumCell], 100);
}

TEST(ComputeTable, ARingThatWrapsMapsRowsToDays) {
    EngineFixture fx;
    // lastPos = 100 makes ring day 101 the oldest row and day 100 the newest.
    fx.st.lastPos = 100;
    SetDay(fx.Record(1), 101, 1111, 1);  // the oldest day: row 0
    SetDay(fx.Record(1), 100, 2222, 1);  // the SystemDate day: row 519
    fx.SetTable({PlainPrice()});
    fx.Compute();
    EXPECT_EQ(fx.Row(0)[0], 1111);
    EXPECT_EQ(fx.Row(0)[519], 2222);
}

TEST(ComputeTable, MoreColumnsThanTheEngineWasSizedFor) {
    // The fixture holds 28 columns but the engine is sized for 10. The last column must still be
    // computed.
    EngineFixture fx(2, 28);
    fx.eng.Allocate(10);
    fx.SetColumn(27, PlainPrice());
    for (int c = 0; c < 27; ++c) fx.SetColumn(c, {kNotes, {}});
    fx.SetRow(1, 0, 4321);
    fx.Compute();
    EXPECT_EQ(fx.Row(27)[0], 4321);
}

StockRecord Quarters(std::int16_t epsDate, std::initializer_list<int> q) {
    StockRecord rec{};
    rec.epsDate = epsDate;
    int i = 0;
    // Quarters past the list stay zero.
    for (int v : q) rec.quarterEps[i++] = static_cast<std::int16_t>(v);
    return rec;
}

TEST(EarningsAt, TrailingQuartersMoveTowardTheNextSum) {
    const StockRecord rec = Quarters(1293, {10, 20, 30, 40, 50});
    EXPECT_EQ(EarningsAt(rec, 93, 65), 40);       // e = 0: quarter 0 four times
    EXPECT_EQ(EarningsAt(rec, 93, 130), 20 + 30);  // e = 65: quarters 1, 0, 0, 0
    // e = 97, halfway through quarter 1: from 20 + 3 x 10 toward 30 + 3 x 20.
    EXPECT_EQ(EarningsAt(rec, 93, 162), 50 + 32 * 40 / 65);
    EXPECT_EQ(EarningsAt(rec, 92, 200), 40);      // before the earnings year: its base day
    EXPECT_EQ(EarningsAt(rec, 99, 0), 0);          // beyond four years: the last quarters
}

TEST(EarningsAt, DifferenceIsTakenInThirtyTwoBits) {
    // From -327.68 toward 327.64: a 16-bit difference would wrap to -4.
    const StockRecord wide = Quarters(1293, {-8192, 8191});
    EXPECT_EQ(EarningsAt(wide, 93, 65 + 64), -32768 + 64 * 65532 / 65);
}

TEST(EarningsAt, YearOfDayFollowsTheHalvesOfTheRing) {
    Store st;
    st.sysYear = 94;
    st.lastPos = 100;
    EXPECT_EQ(YearOfDay(st, 100), 94);
    EXPECT_EQ(YearOfDay(st, 50), 94);
    EXPECT_EQ(YearOfDay(st, 200), 92);
    EXPECT_EQ(YearOfDay(st, 300), 93);
}

// Out-of-range values clamp to the cell limits and never turn into no data; in-range values pass
// unchanged.
TEST(Helpers, ClampToCellNeverGivesNoData) {
    EXPECT_EQ(ClampToCell(999999999), kCellMax);
    EXPECT_EQ(ClampToCell(-5000000000LL), kCellMin);
    EXPECT_EQ(ClampToCell(-999999998), -999999998);
    EXPECT_EQ(ClampToCell(12), 12);
}

}  // namespace
}  // namespace zem::testing
