// Moving the SystemDate, the update choices, and the week shift of all stock files.
#include <gtest/gtest.h>

#include "update/weekshift.h"
#include "update_fixture.h"

namespace zem::update_test {
namespace {

// Trading days of a year run 0..259, so day 259 is the last of 94. One step lands on day 0 of 95
// and moves lastPos from 259 to 260, still inside the 520-slot ring. It also flags the parameters
// as changed and leaves no week shift pending.
TEST(DateStep, IncreaseIntoTheNextYear) {
    Workspace ws({"IBM"}, 52, 259);
    const CalendarDate d = IncreaseDate(ws.st);
    EXPECT_EQ(ws.st.weekShift, 0);
    EXPECT_EQ(ws.st.sysYear, 95);
    EXPECT_EQ(ws.st.sysDay, 0);
    EXPECT_EQ(ws.st.lastPos, 260);
    EXPECT_EQ(ws.st.parmsChanged, 1);
    // The day number in the line is one-based: sysDay 0 prints as (001).
    EXPECT_EQ(LastUpdateLine(d, ws.st.sysDay), "LAST UPDATE : 01/02/95  (001)");
}

TEST(DateStep, IncreaseWrapsTheRingAndDecreaseGoesBack) {
    // In the upper half lastPos starts at 259 + 260 = 519, the ring's last slot. The step wraps it
    // to 0, and stepping back restores 519 and year 94.
    Workspace ws({"IBM"}, 52, 259, true);
    IncreaseDate(ws.st);
    EXPECT_EQ(ws.st.lastPos, 0);
    const CalendarDate d = DecreaseDate(ws.st);
    EXPECT_EQ(ws.st.sysYear, 94);
    EXPECT_EQ(ws.st.sysDay, 259);
    EXPECT_EQ(ws.st.lastPos, 519);
    EXPECT_EQ(LastUpdateLine(d, ws.st.sysDay), "LAST UPDATE : 12/30/94  (260)");
}

TEST(DateStep, UpdateChoices) {
    const struct {
        int type, source, kind, quoteSource, variant;
    } cases[] = {
        {kDailyUpdate, kDowJones, 2, 0, 0},
        {kDailyUpdate, kCompuServe, 2, 4, 0},
        {kDailyUpdate, kGenie, 2, 3, 0},
        {kDailyUpdate, kProdigy, 2, 6, 1},
        {kDailyUpdate, kOther, 2, 0, 1},
        {kHistoricalUpdate, kDowJones, 0, 2, 0},
        {kHistoricalUpdate, kCompuServe, 0, 5, 1},
        {kHistoricalUpdate, kGenie, 0, 2, 0},
        {kHistoricalUpdate, kProdigy, 0, 2, 0},
        {kHistoricalUpdate, kOther, 0, 2, 1},
        {kHolidayUpdate, 0, 2, 9, 0},
        {kGenerateScript, 0, 0, 10, 0},
    };
    for (const auto& c : cases) {
        Store st;
        st.lastPos = 519;
        UpdateState u;
        ChooseUpdate(st, u, c.type, c.source);
        EXPECT_EQ(st.updateMode, c.type);
        EXPECT_EQ(st.updateKind, c.kind);
        EXPECT_EQ(u.quoteSource, c.quoteSource) << c.type << " " << c.source;
        EXPECT_EQ(u.quoteVariant, c.variant) << c.type << " " << c.source;
        // Kind 2 updates only the slot at lastPos. Kind 0 starts one past it, at 520, so its span
        // covers the whole ring and ends at lastPos, like 301..300 in the historical upper-half
        // run.
        EXPECT_EQ(u.updateFirst, c.kind == 2 ? 519 : 520);
        EXPECT_EQ(u.updateLast, 519);
    }
}

TEST(WeekShift, EveryRecordMovesExactlyOnce) {
    // Twelve symbols in windows of five: the shift loads two more windows from files written in
    // the frame before the year start moved.
    std::vector<std::string> symbols;
    for (int i = 1; i <= 12; ++i) symbols.push_back("S" + std::to_string(i));
    Workspace ws(symbols, 5, 250);
    ws.st.sysYear = 95;
    // Clearing yearStart lets CompleteYearStarts derive the starts again for year 95 before the
    // stock files are written.
    ws.st.yearStart = {};
    CompleteYearStarts(ws.st);
    for (int n = 1; n <= 12; ++n) ws.SetDays(n, {{200, 1000 + n, n}});
    ws.st.cacheFirst = 1;
    LoadCache(ws.st);
    // At most 20 steps are taken; the loop stops at the first step that leaves a shift pending.
    for (int i = 0; i < 20 && ws.st.weekShift == 0; ++i) IncreaseDate(ws.st);
    ASSERT_EQ(ws.st.weekShift, 5);
    RunWeekShift(ws.st);
    EXPECT_EQ(ws.st.weekShift, 0);
    EXPECT_EQ(ws.st.dataChanged, 1);
    for (int n = 1; n <= 12; ++n) {
        const StockRecord rec = ws.OnDisk(n);
        // Every symbol has day 200 moved to 195, including those in windows 2 and 3 that were not
        // cached. An empty 200 shows the record moved, and an empty 190 shows it did not move
        // twice.
        EXPECT_EQ(CloseOf(rec, 195), 1000 + n) << n;
        EXPECT_EQ(VolumeOf(rec, 195), n) << n;
        EXPECT_EQ(CloseOf(rec, 200), 0) << n;
        EXPECT_EQ(CloseOf(rec, 190), 0) << n;
    }
}

}  // namespace
}  // namespace zem::update_test
