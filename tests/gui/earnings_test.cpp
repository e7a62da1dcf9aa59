// The earnings screen: the quarter table and the summary as drawn, for the demo's symbols with
// and without earnings, and the cases of its arithmetic.

#include "store/earnings.h"

#include <gtest/gtest.h>

#include "harness.h"
#include "platform/surface.h"
#include "screens/earningsscreen.h"
#include "store/access.h"

namespace zem::test {
namespace {

std::string Padded(std::string s) {
    s.resize(34, ' ');
    return s;
}

StockRecord RecordWith(std::initializer_list<std::int16_t> quarters, std::int16_t epsDate) {
    StockRecord r{};
    int i = 0;
    for (std::int16_t q : quarters) r.quarterEps[i++] = q;
    r.epsDate = epsDate;
    return r;
}

TEST(EarningsLines, QuarterLabelsSumsAndGrowth) {
    const auto lines = EarningsQuarterLines(RecordWith({50, 60, 70, 80, 55, -25}, 1293));
    ASSERT_EQ(lines.size(), 20u);
    EXPECT_EQ(lines[1], Padded(" QTR YR    QTR   YEAR   QTR  YEAR"));
    EXPECT_EQ(lines[2], Padded(" ------   ----  -----  ---- -----"));
    EXPECT_EQ(lines[3], Padded(" MAR 93   0.50"));
    EXPECT_EQ(lines[6], Padded(" DEC 93   0.80   2.60"));
    EXPECT_EQ(lines[7], Padded(" MAR 94   0.55   2.65   10%    7%"));
    // A negative quarter: its magnitude, the sign in its own column; growth on a base that is
    // not above 0 is 0.
    EXPECT_EQ(lines[8], Padded(" JUN 94 - 0.25   1.80    0% -128%"));
    // Rows after the last quarter with a figure show 0 for the year and both rates.
    EXPECT_EQ(lines[9], Padded(" SEP 94   0.00   0.00    0%    0%"));
    EXPECT_EQ(lines[18], Padded(" DEC 96   0.00   0.00    0%    0%"));
    EXPECT_EQ(EarningsQuarterLines(RecordWith({}, 393))[3].substr(0, 7), " JUN 92");
    // A damaged date never indexes outside the month names.
    EXPECT_EQ(EarningsQuarterLines(RecordWith({}, -4711))[3].substr(1, 3), "???");
}

TEST(EarningsLines, EmptyRecordShowsZerosAndNoDivision) {
    Store st;
    st.sysYear = 24;
    st.sysDay = 100;
    st.lastPos = 100;
    const auto lines = EarningsSummaryLines(st, RecordWith({}, 1223));
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[1], Padded("             LOW     HIGH    LAST"));
    EXPECT_EQ(lines[3], Padded("   PRICE:    0.00    0.00    0.00"));
    EXPECT_EQ(lines[4], Padded("     EPS:    0.00    0.00    0.00"));
    EXPECT_EQ(lines[5], Padded("      PE:    0.00    0.00    0.00"));
}

TEST(EarningsLines, RatioIsCappedAt99) {
    Store st;
    st.sysYear = 24;
    st.sysDay = 10;
    st.lastPos = 10;
    // Trailing earnings of 0.25 on every day of the frame, and a close of 50.00 on the last day.
    StockRecord r = RecordWith({6, 6, 6, 7, 6, 6, 6, 7, 6, 6, 6, 7, 6, 6, 6, 7}, 1221);
    SetDay(r, 10, 5000, 100);
    const auto lines = EarningsSummaryLines(st, r);
    EXPECT_EQ(lines[3], Padded("   PRICE:   50.00   50.00   50.00"));
    EXPECT_EQ(lines[5].substr(25, 8), "   99.00");
}

TEST(EarningsScreen, DemoSymbolsWithAndWithoutEarningsByKeyboard) {
    Harness h;
    Program& p = h.Start();
    h.Click(109);  // EARNINGS
    ASSERT_EQ(p.app.screenId, ScreenEarnings);
    EXPECT_EQ(h.FocusId(), 801);
    SelectSymbol(p.store, SelectMode::kLoad, 1);
    const auto lines = EarningsQuarterLines(*p.store.curRecord);
    EXPECT_EQ(lines[3], Padded(" MAR 23   0.24"));
    EXPECT_EQ(lines[7], Padded(" MAR 24   0.28   1.09   16%   15%"));
    h.Shot("earnings_screen");
    // The paint draws the table in white on the black inner quarter box.
    const QImage& img = p.window.client().Image();
    EXPECT_EQ(img.pixelColor(322 * p.store.drawWidth / 620, 87 * p.store.drawHeight / 450),
              QColor(0, 0, 0));

    // A symbol the earnings file has no block for: the empty form, zeros throughout.
    int without = 0;
    for (int n = 1; n <= p.store.stockCount && without == 0; ++n) {
        p.store.currentSymbol = n;
        LoadEarnings(p.store);
        SelectSymbol(p.store, SelectMode::kLoad, n);
        bool any = false;
        for (std::int16_t q : p.store.curRecord->quarterEps) any |= q != 0;
        if (!any) without = n;
    }
    ASSERT_GT(without, 0) << "the demo has earnings for every symbol";
    p.store.currentSymbol = without - 1;
    h.Key(Qt::Key_N, "n");
    EXPECT_EQ(p.store.currentSymbol, without);
    h.Pump();
    SelectSymbol(p.store, SelectMode::kLoad, without);
    const auto empty = EarningsSummaryLines(p.store, *p.store.curRecord);
    EXPECT_EQ(empty[4], Padded("     EPS:    0.00    0.00    0.00"));
    EXPECT_EQ(empty[5], Padded("      PE:    0.00    0.00    0.00"));
    EXPECT_EQ(EarningsQuarterLines(*p.store.curRecord)[18].substr(7),
              Padded(" DEC 96   0.00   0.00    0%    0%").substr(7));
    h.Shot("earnings_screen_without_earnings");
    h.Key(Qt::Key_X, "x");
    EXPECT_EQ(p.app.screenId, ScreenAnalysis);
}

}  // namespace
}  // namespace zem::test
