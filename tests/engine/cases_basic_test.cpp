// Authoritative cases of the basic series, the value window and the moving averages.
#include "kind_cases.h"

namespace zem::testing {
namespace {

// Rows rise by 10 from 1000, so row 41 holds 1410 and row 519 holds 6190. A shifted window
// therefore shows up as a different value.
int Rising(int r) { return 1000 + 10 * r; }
// Every row holds 1000, so this symbol's column can be told apart from a Rising symbol's column.
int Flat(int) { return 1000; }

}  // namespace

// Each case gives a title, the code under test, and the table's columns as parameter-index/value
// pairs. It then gives an optional setup on the fixture and expectations of column, first row,
// last row and value.
ZEM_KIND_CASES(BasicSeriesCases) {
    CaseList cases;
    cases.push_back({"price is the close; a day without close has no data",
                     kStockPrice,
                     {{kStockPrice, {{5, 2}, {6, 260}, {7, 260}}}},
                     [](EngineFixture& fx) {
                         // Row 1's zero close gives no data, unlike a real price. Rows 3 onward
                         // are never set and also give no data.
                         fx.SetCloses(1, 0, {1234, 0, 999999});
                     },
                     {{0, 0, 0, 1234}, {0, 1, 1, ND}, {0, 2, 2, 999999}, {0, 3, 519, ND}}});
    // Row 100 averages rows 81..100, so 1000 + 10 x 90.5 = 1905. Row 5 has only rows 0..5 to
    // average: 1000 + 10 x 2.5 = 1025.
    cases.push_back({"price window 241..260 averages the 20 closes up to the row",
                     kStockPrice,
                     {{kStockPrice, {{5, 2}, {6, 241}, {7, 260}}}},
                     [](EngineFixture& fx) { fx.SetAllRows(1, Rising); },
                     {{0, 100, 100, 1905}, {0, 5, 5, 1025}, {0, 0, 0, 1000}}});
    // The one-day window sits 259 rows back: 300 - 259 = 41. Rows whose window would fall before
    // row 0 read row 0 instead. Row 7 has no close of its own and so has no data.
    cases.push_back({"price window 1..1 maximum: row 300 shows row 41, early rows row 0",
                     kStockPrice,
                     {{kStockPrice, {{5, 1}, {6, 1}, {7, 1}}}},
                     [](EngineFixture& fx) {
                         fx.SetAllRows(1, Rising);
                         // Only row 7 loses its close. Rows 8..258 still read row 0, because the
                         // window is placed by row number, not by the nearest close.
                         fx.SetRow(1, 7, 0);
                     },
                     {{0, 300, 300, Rising(41)},
                      {0, 0, 6, Rising(0)},
                      {0, 7, 7, ND},
                      {0, 8, 258, Rising(0)}}});
    // Parameter 3 = 3 selects symbol 2, which is Rising. The following PlainPrice column reads the
    // table's own symbol 1 again and shows 1000.
    cases.push_back({"price of another symbol (params[3] = s + 1)",
                     kStockPrice,
                     {{kStockPrice, {{3, 3}, {6, 260}, {7, 260}}}, PlainPrice()},
                     [](EngineFixture& fx) {
                         fx.SetAllRows(1, Flat);
                         fx.SetAllRows(2, Rising);
                     },
                     {{0, 519, 519, Rising(519)}, {1, 519, 519, 1000}}});
    cases.push_back({"volume in whole shares",
                     kStockVolume,
                     {{kStockVolume, {{6, 260}, {7, 260}}}},
                     [](EngineFixture& fx) {
                         // Volume is reported as given.
                         fx.SetRow(1, 10, 1050, 123456);
                         // A day without a close has no volume value, though its volume is 5000.
                         fx.SetRow(1, 11, 0, 5000);
                     },
                     {{0, 10, 10, 123456}, {0, 11, 11, ND}}});
    cases.push_back({"truncated volume caps a day at four times the average",
                     kTruncatedVolume,
                     {{kTruncatedVolume, {{6, 260}, {7, 260}}}},
                     [](EngineFixture& fx) {
                         // Nine days of 5000 and one of 55000 average (45000 + 55000) / 10 =
                         // 10000. The cap is 4 x 10000 = 40000.
                         for (int r = 0; r < 9; ++r) fx.SetRow(1, r, 1000, 5000);
                         fx.SetRow(1, 9, 1000, 55000);
                     },
                     {{0, 9, 9, 40000}, {0, 0, 8, 5000}, {0, kAverageCell, kAverageCell, 10000},
                      {0, kMaximumCell, kMaximumCell, 40000}}});
    // With no closes at all, every row and the statistic cells from average to minimum have no
    // data. The maximum cell is left at -ND, since no value raised it.
    cases.push_back({"truncated volume without values has no average and no cap",
                     kTruncatedVolume,
                     {{kTruncatedVolume, {{6, 260}, {7, 260}}}},
                     nullptr,
                     {{0, 0, 519, ND}, {0, kAverageCell, kMinimumCell, ND},
                      {0, kMaximumCell, kMaximumCell, -ND}}});
    cases.push_back({"target price 1 missing becomes the oldest close",
                     kTargetPrice1,
                     {{kTargetPrice1, {{6, 260}, {7, 260}}}},
                     [](EngineFixture& fx) {
                         // The oldest row has no close, so the oldest close is row 1's 1234.
                         fx.SetRow(1, 0, 0);
                         fx.SetRow(1, 1, 1234);
                         fx.SetRow(1, 2, 2000);
                     },
                     {{0, 0, 0, ND}, {0, 1, 2, 1234}, {0, 1, 2, 1234, true}}});
    cases.push_back({"target price 2 set",
                     kTargetPrice2,
                     {{kTargetPrice2, {{6, 260}, {7, 260}}}},
                     [](EngineFixture& fx) {
                         fx.SetRow(1, 5, 1000);
                         // Whole part 15 plus target 2's cents, the low two digits 34, gives 1534
                         // on the day with a close.
                         fx.Record(1).target2Whole = 15;
                         fx.Record(1).targetCents = 1234;  // 12 for target 1, 34 for target 2
                     },
                     {{0, 5, 5, 1534}, {0, 4, 4, ND}}});
    cases.push_back({"stock PE: close * 100 / earnings, 99.00 without positive earnings",
                     kStockPe,
                     {{kStockPe, {{6, 260}, {7, 260}}}},
                     [](EngineFixture& fx) {
                         // December 93: quarter 0 is the last of 93, a flat 4 x 0.25 = 1.00.
                         StockRecord& rec = fx.Record(1);
                         rec.epsDate = 1293;
                         for (int q = 0; q < 16; ++q) rec.quarterEps[q] = 25;
                         fx.SetRow(1, 400, 2000);   // ring day 400 of 94
                         fx.SetRow(1, 401, 999999);  // 9999.99: PE 9999.99 is capped
                         // Symbol 2's close must not leak into symbol 1's column.
                         fx.SetRow(2, 400, 2000);
                     },
                     {{0, 400, 400, 2000}, {0, 401, 401, 9900}, {0, 399, 399, ND}}});
    // The quarters are all zero, so earnings are not positive and the cap applies.
    cases.push_back({"stock PE without earnings shows the cap",
                     kStockPe,
                     {{kStockPe, {{6, 260}, {7, 260}}}},
                     [](EngineFixture& fx) { fx.SetRow(1, 400, 2000); },
                     {{0, 400, 400, 9900}}});
    cases.push_back({"stock earnings: every row has a value, the window's minimum",
                     kStockEarnings,
                     {{kStockEarnings, {{5, 0}, {6, 260}, {7, 260}}}},
                     [](EngineFixture& fx) {
                         StockRecord& rec = fx.Record(1);
                         rec.epsDate = 1293;
                         // Four quarters of 25 give 100 on every row, even rows without a close.
                         for (int q = 0; q < 16; ++q) rec.quarterEps[q] = 25;
                     },
                     {{0, 0, 519, 100}}});
    // A notes column zeroes rows 0..522, so its statistic cells after row 519 are zeroed too. The
    // price column after it is still computed.
    cases.push_back({"notes columns are zero and the run goes on",
                     kNotes,
                     {{kNotes, {{1, 10}}}, PlainPrice()},
                     [](EngineFixture& fx) { fx.SetRow(1, 3, 777); },
                     {{0, 0, 522, 0}, {1, 3, 3, 777}}});
    // Each null code, even placed mid-table, zeroes its own cells. The column after it is never
    // computed.
    for (int code : {0, 1, 32, 170}) {
        cases.push_back({"null column " + std::to_string(code) + " ends the run",
                         code,
                         {PlainPrice(), {code, {}}, PlainPrice()},
                         [](EngineFixture& fx) {
                             fx.SetRow(1, 3, 777);
                             // Pre-filling with 5 shows the null column writing zeros over it and
                             // the last column keeping its 5s.
                             std::fill(fx.Row(1).begin(), fx.Row(1).end(), 5);
                             std::fill(fx.Row(2).begin(), fx.Row(2).end(), 5);
                         },
                         {{0, 3, 3, 777}, {1, 0, 522, 0}, {2, 0, 522, 5}}});
    }
    return cases;
}

// Parameter 1 chooses the average, as the cases show: plain day counts simple, 300 + n weighted,
// 600 + n exponential.
ZEM_KIND_CASES(AverageCases) {
    CaseList cases;
    cases.push_back({"10-day simple average: full from row 9, rows 0-8 no data",
                     kStockPrice,
                     {{kStockPrice, {{1, 10}, {6, 260}, {7, 260}}}},
                     [](EngineFixture& fx) { fx.SetAllRows(1, Rising); },
                     {{0, 0, 8, ND}, {0, 9, 9, 1045}, {0, 519, 519, Rising(519) - 45}}});
    // Rows 50..59 average everything from row 0: row 58 gives 1000 + 10 x 29 = 1290, and row 59 is
    // the first full window.
    cases.push_back({"60-day simple average: rows 50-58 partial, 0-49 no data",
                     kStockPrice,
                     {{kStockPrice, {{1, 60}, {6, 260}, {7, 260}}}},
                     [](EngineFixture& fx) { fx.SetAllRows(1, Rising); },
                     {{0, 0, 49, ND},
                      {0, 50, 50, 1250},  // average of rows 0..50
                      {0, 58, 58, 1290},
                      {0, 59, 59, 1295}}});
    cases.push_back({"exponential 19 days: 10.00 after a smoothed 9.00 gives 9.10",
                     kStockPrice,
                     {{kStockPrice, {{1, 600 + 19}, {6, 260}, {7, 260}}}},
                     [](EngineFixture& fx) {
                         for (int r = 0; r < 100; ++r) fx.SetRow(1, r, 900);
                         fx.SetRow(1, 100, 1000);
                     },
                     {{0, 0, 17, ND}, {0, 18, 99, 900}, {0, 100, 100, 910}}});
    cases.push_back({"weighted 3 days over 1.00, 2.00, 3.00 gives 2.33",
                     kStockPrice,
                     {{kStockPrice, {{1, 300 + 3}, {6, 260}, {7, 260}}}},
                     [](EngineFixture& fx) { fx.SetCloses(1, 10, {100, 200, 300}); },
                     {{0, 12, 12, 233}, {0, 10, 10, 100}, {0, 0, 0, ND}}});
    cases.push_back({"an average of 1 day is no average",
                     kStockPrice,
                     {{kStockPrice, {{1, 1}, {6, 260}, {7, 260}}}},
                     [](EngineFixture& fx) { fx.SetAllRows(1, Rising); },
                     {{0, 0, 0, 1000}, {0, 519, 519, Rising(519)}}});
    return cases;
}

}  // namespace zem::testing
