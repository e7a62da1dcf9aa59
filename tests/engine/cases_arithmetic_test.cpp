// Authoritative cases of column arithmetic.
#include "kind_cases.h"

namespace zem::testing {
namespace {

// Parameter 5 selects the operation, parameters 6 and 7 the operands, and parameter 4 the
// hundredths of a constant. In these cases 0 is A + B, 1 is A - B, 3 is A / B, 6 is A * constant
// and 7 is A / constant. The constant's whole part comes from b, so Math(6, 1, 2, 50) is named "x
// 2.50".
Col Math(int op, int a, int b, int constantHundredths = 0) {
    return {kColumnMath, {{5, op}, {6, a}, {7, b}, {4, constantHundredths}}};
}

// Closes 10.00, 11.00, no data, 10.50 on rows 0-3, nothing later.
void ChangeSeries(EngineFixture& fx) { fx.SetCloses(1, 0, {1000, 1100, 0, 1050}); }

// 10.00 at row 0, rising 0.10 a row, so Rising(519) is 6190.
int Rising(int r) { return 1000 + 10 * r; }

}  // namespace

ZEM_KIND_CASES(ColumnMathCases) {
    CaseList cases;
    // 500 / 400 is 1.25, stored as 125 hundredths.
    cases.push_back({"A / B: 5.00 / 4.00 is 1.25",
                     kColumnMath,
                     {PlainPrice(), {kStockPrice, {{3, 3}, {6, 260}, {7, 260}}}, Math(3, 1, 2)},
                     [](EngineFixture& fx) {
                         fx.SetCloses(1, 0, {500, 500});
                         fx.SetCloses(2, 0, {400, 400});
                     },
                     {{2, 0, 1, 125}, {2, 2, 519, ND}, {2, 0, 1, 125, true}}});
    // 100 / 5000 is 0.02, which is 200 ten-thousandths.
    cases.push_back({"A / B with B more than ten times A is in ten-thousandths",
                     kColumnMath,
                     {PlainPrice(), {kStockPrice, {{3, 3}, {6, 260}, {7, 260}}}, Math(3, 1, 2)},
                     [](EngineFixture& fx) {
                         fx.SetCloses(1, 0, {100});
                         fx.SetCloses(2, 0, {5000});
                     },
                     {{2, 0, 0, 200}}});
    cases.push_back({"A * constant: 12.00 x 2.50 is 30.00",
                     kColumnMath,
                     {PlainPrice(), Math(6, 1, 2, 50)},
                     [](EngineFixture& fx) { fx.SetCloses(1, 0, {1200}); },
                     {{1, 0, 0, 3000}}});
    // A volume of 1000000 times 1.50 would be 1500000; the expected 15000 is a factor 100 smaller.
    cases.push_back({"A * constant with a large volume loses a factor 100",
                     kColumnMath,
                     {{kStockVolume, {{6, 260}, {7, 260}}}, Math(6, 1, 1, 50)},
                     [](EngineFixture& fx) {
                         fx.SetRow(1, 0, 1000, 2000000);
                         fx.SetRow(1, 1, 1000, 1000000);
                     },
                     {{1, 1, 1, 15000}}});
    // An A of 0 names no column, which leaves column 1 as it is.
    cases.push_back({"A + B with A none gives B",
                     kColumnMath,
                     {PlainPrice(), Math(0, 0, 1)},
                     [](EngineFixture& fx) { fx.SetAllRows(1, Rising); },
                     {{1, 0, 0, 1000}, {1, 519, 519, Rising(519)}}});
    // Column 1 minus itself is 0, and a constant of 0 as the divisor gives no data.
    cases.push_back({"A - B and A / 0",
                     kColumnMath,
                     {PlainPrice(), Math(1, 1, 1), Math(7, 1, 0, 0)},
                     [](EngineFixture& fx) { fx.SetCloses(1, 0, {1234}); },
                     {{1, 0, 0, 0}, {2, 0, 0, ND}}});
    // Op 3 divides kMaxVolume by a close of 1 hundredth; the result is past any cell and must be
    // stored as kCellMax.
    cases.push_back({"a product beyond a cell is stored at the widest value, never as no data",
                     kColumnMath,
                     {{kStockVolume, {{6, 260}, {7, 260}}}, PlainPrice(), Math(3, 1, 2)},
                     [](EngineFixture& fx) { fx.SetRow(1, 0, 1, kMaxVolume); },
                     {{2, 0, 0, kCellMax}}});
    return cases;
}

ZEM_KIND_CASES(ColumnChangeCases) {
    CaseList cases;
    // 1100 - 1000 is 100, and row 2 has no close. Row 3 is compared with row 1, the last close, so
    // 1050 - 1100 is -50.
    cases.push_back({"change: 0, 100, no data, -50",
                     kColumnChange,
                     {PlainPrice(), {kColumnChange, {{5, 0}, {6, 2}}}},
                     ChangeSeries,
                     {{1, 0, 0, 0}, {1, 1, 1, 100}, {1, 2, 2, ND}, {1, 3, 3, -50}}});
    cases.push_back({"change positive only turns -50 into 0",
                     kColumnChange,
                     {PlainPrice(), {kColumnChange, {{5, 0}, {6, 0}}}},
                     ChangeSeries,
                     {{1, 1, 1, 100}, {1, 3, 3, 0}}});
    cases.push_back({"change absolute turns -50 into 50",
                     kColumnChange,
                     {PlainPrice(), {kColumnChange, {{5, 0}, {6, 2}, {7, 1}}}},
                     ChangeSeries,
                     {{1, 3, 3, 50}}});
    // Changes are in hundredths of a percent: 100 / 1000 is 1000, and -50 / 1100 is -4.545
    // percent, truncated to -454.
    cases.push_back({"percent change: 0, 1000, no data, -454",
                     kColumnChangePercent,
                     {PlainPrice(), {kColumnChangePercent, {{5, 0}, {6, 2}}}},
                     ChangeSeries,
                     {{1, 0, 0, 0}, {1, 1, 1, 1000}, {1, 2, 2, ND}, {1, 3, 3, -454}}});
    // Both rows are divided by 10.00: 1100 gives 11000 and 900 gives 9000 ten-thousandths.
    cases.push_back({"change vs average: 11.00 against an average of 10.00 is 11000",
                     kColumnChangeVsAvg,
                     {PlainPrice(), {kColumnChangeVsAvg, {{5, 0}, {6, 2}}}},
                     [](EngineFixture& fx) { fx.SetCloses(1, 0, {900, 1100, 1000}); },
                     {{1, 1, 1, 11000}, {1, 0, 0, 9000}}});
    // Selection 2 gives the sign of the change, and selection 5 scales it to 100.
    cases.push_back({"logic change: 0, 1, no data, -1; selection 5 gives -100",
                     kColumnChangeLogic,
                     {PlainPrice(), {kColumnChangeLogic, {{5, 0}, {6, 2}}},
                      {kColumnChangeLogic, {{5, 0}, {6, 5}}}},
                     ChangeSeries,
                     {{1, 0, 0, 0}, {1, 1, 1, 1}, {1, 2, 2, ND}, {1, 3, 3, -1},
                      {2, 3, 3, -100}, {2, 1, 1, 100}}});
    // Selection 3 gives 100 on rows 0 and 1, where there is no fall, and 0 on row 3. Selection 4
    // gives 100 on rows 0 and 3, where there is no rise, and 0 on row 1.
    cases.push_back({"change selections 3 and 4 are flags",
                     kColumnChange,
                     {PlainPrice(), {kColumnChange, {{5, 0}, {6, 3}}},
                      {kColumnChange, {{5, 0}, {6, 4}}}},
                     ChangeSeries,
                     {{1, 0, 1, 100}, {1, 3, 3, 0}, {2, 0, 0, 100}, {2, 1, 1, 0}, {2, 3, 3, 100}}});
    return cases;
}

ZEM_KIND_CASES(PeriodCases) {
    CaseList cases;
    // Rows 515 to 519 average Rising(517), so their sum is five times it. Row 1 has only rows 0
    // and 1 to sum.
    cases.push_back({"summation period 0 copies; period 4 sums five values",
                     kColumnSummation,
                     {PlainPrice(), {kColumnSummation, {{5, 0}, {7, 0}}},
                      {kColumnSummation, {{5, 0}, {7, 4}}}},
                     [](EngineFixture& fx) { fx.SetAllRows(1, Rising); },
                     {{1, 519, 519, Rising(519)},
                      {2, 519, 519, 5 * Rising(517)},
                      {2, 1, 1, Rising(0) + Rising(1)}}});
    // Rising(5) - Rising(0) is 50, and at row 519 the row ten back is 100 lower. Row 0 has no
    // earlier row and gives 0.
    cases.push_back({"momentum 10 on row 5 compares with row 0",
                     kMomentum,
                     {PlainPrice(), {kMomentum, {{3, 10}, {6, 1}}}},
                     [](EngineFixture& fx) { fx.SetAllRows(1, Rising); },
                     {{1, 5, 5, 50}, {1, 519, 519, 100}, {1, 0, 0, 0}}});
    cases.push_back({"momentum with period below 2 has no values",
                     kMomentum,
                     {PlainPrice(), {kMomentum, {{3, 1}, {6, 1}}}},
                     [](EngineFixture& fx) { fx.SetAllRows(1, Rising); },
                     {{1, 0, 519, ND}}});
    // Row 4 compares 12345 with row 2's 1100. The ratio, 11.2227, would be 112227 but is expected
    // as 112200. Row 1 has no close, and row 3, compared with row 1, has no value either.
    cases.push_back({"rate of change: 11.00 / 10.00 is 11000; from 100.00 a multiple of 100",
                     kRateOfChange,
                     {PlainPrice(), {kRateOfChange, {{3, 2}, {6, 1}}}},
                     [](EngineFixture& fx) { fx.SetCloses(1, 0, {1000, 0, 1100, 9999, 12345}); },
                     {{1, 2, 2, 11000}, {1, 1, 1, ND}, {1, 4, 4, 112200}, {1, 3, 3, ND}}});
    // Rising(r) minus the mean of Rising(r) and Rising(r - 1) is 10 / 2 = 5.
    cases.push_back({"oscillator: 1-day copy minus 2-day average",
                     kOscillator,
                     {PlainPrice(), {kOscillator, {{3, 1}, {6, 1}, {7, 2}}}},
                     [](EngineFixture& fx) { fx.SetAllRows(1, Rising); },
                     {{1, 100, 100, 5}, {1, 1, 49, 5}, {1, 0, 0, ND}}});
    cases.push_back({"standard deviation n = 3 over 1.00, 2.00, 3.00 is 1.01",
                     kStdDeviation,
                     {PlainPrice(), {kStdDeviation, {{3, 3}, {6, 1}}}},
                     [](EngineFixture& fx) { fx.SetCloses(1, 1, {100, 200, 300}); },
                     {{1, 3, 3, 101}, {1, 0, 0, ND}}});
    return cases;
}

}  // namespace zem::testing
