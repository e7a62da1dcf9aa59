#include "store/calendar.h"

#include <gtest/gtest.h>

namespace zem {
namespace {

Store Frame(int sysYear, int sysDay, int lastPos) {
    Store st;
    st.sysYear = sysYear;
    st.sysDay = sysDay;
    st.lastPos = lastPos;
    st.yearStart = {0, 0, 0, 0};
    CompleteYearStarts(st);
    return st;
}

TEST(Calendar, FirstMonday) {
    EXPECT_EQ(FirstMonday(1994), 3);
    EXPECT_EQ(FirstMonday(1990), 1);
    EXPECT_EQ(FirstMonday(1995), 2);
    EXPECT_EQ(FirstMonday(2000), 3);
    EXPECT_EQ(FirstMonday(2026), 5);
}

TEST(Calendar, YearStartsAreCompletedAndMadeNonIncreasing) {
    Store st = Frame(94, 0, 0);  // 1992: 6, 1993: 4, 1994: 3, 1995: 2
    EXPECT_EQ(st.yearStart, (std::array<int, 4>{6, 4, 3, 2}));
    EXPECT_EQ(st.leapYear, (std::array<int, 4>{1, 0, 0, 0}));
    Store st2 = Frame(96, 0, 0);  // 1994: 3, 1995: 2, 1996: 1, 1997: 6
    EXPECT_EQ(st2.yearStart, (std::array<int, 4>{10, 9, 8, 6}));
    Store kept;
    kept.sysYear = 94;
    kept.yearStart = {0, 0, 10, 0};  // from the parameter file
    CompleteYearStarts(kept);
    EXPECT_EQ(kept.yearStart[2], 10);
}

TEST(Calendar, DateOfConvertsTradingDays) {
    Store st = Frame(94, 100, 100);
    struct Case {
        int n, year, month, day, yy;
    } cases[] = {
        {0, 94, 1, 3, 94},
        {4, 94, 1, 7, 94},
        {5, 94, 1, 10, 94},
        {259, 94, 12, 30, 94},
        {-1, 94, 12, 31, 93},   // the last trading day of the year before (start 4 in 1993)
        {260, 94, 1, 2, 95},    // trading day 0 of 1995 (start 2)
    };
    for (const auto& c : cases) {
        const CalendarDate d = DateOf(st, 0, c.n, c.year);
        EXPECT_EQ(d.month, c.month) << c.n;
        EXPECT_EQ(d.day, c.day) << c.n;
        EXPECT_EQ(d.year, c.yy) << c.n;
    }
    EXPECT_EQ(st.sysDay, 100);  // mode 0 commits nothing
}

TEST(Calendar, DateOfInALeapYearAndPastTheYearEnd) {
    Store st = Frame(96, 0, 0);
    st.yearStart[2] = 1;  // 1996 trading year from 1 January
    // day of year 60 is trading day 43 (8 weeks + 3): 29 February; 61: 1 March.
    EXPECT_EQ(DateOf(st, 0, 43, 96).day, 29);
    EXPECT_EQ(DateOf(st, 0, 43, 96).month, 2);
    const CalendarDate march = DateOf(st, 0, 44, 96);
    EXPECT_EQ(march.month, 3);
    EXPECT_EQ(march.day, 1);
    Store late = Frame(94, 0, 0);
    late.yearStart[2] = 10;  // shifted start: trading day 259 passes the year's 365 days
    const CalendarDate jan = DateOf(late, 0, 259, 94);
    EXPECT_EQ(jan.month, 1);
    EXPECT_EQ(jan.day, 6);
    EXPECT_EQ(jan.year, 95);
}

TEST(Calendar, DateOfAcrossTheCenturyEnds) {
    for (int sys : {98, 99, 0, 1}) {
        Store st = Frame(sys, 10, 10);
        for (int target : {sys, (sys + 99) % 100, (sys + 98) % 100, (sys + 1) % 100}) {
            const CalendarDate d = DateOf(st, 0, 100, target);
            EXPECT_GE(d.month, 1);
            EXPECT_LE(d.month, 12);
            EXPECT_TRUE(d.year == target || d.year == (target + 1) % 100) << sys << " " << target;
        }
        // The last trading day of the year before falls in late December or early January.
        const CalendarDate last = DateOf(st, 0, -1, sys);
        EXPECT_TRUE((last.year == (sys + 99) % 100 && last.month == 12) ||
                    (last.year == sys && last.month == 1))
            << sys;
    }
    Store st = Frame(0, 0, 0);
    EXPECT_EQ(DateOf(st, 0, 5, 250).month, 1);  // a nonsense year still ends
    EXPECT_EQ(DateOf(st, 0, 1000000, 0).month >= 1, true);
}

TEST(Calendar, DateOfModeOneCommitsTheStep) {
    Store st = Frame(94, 259, 259);
    st.lastPos = 260;  // the update-date screen moved both one day on
    DateOf(st, 1, 260, 94);
    EXPECT_EQ(st.sysYear, 95);
    EXPECT_EQ(st.sysDay, 0);
    EXPECT_EQ(st.lastPos, 260);
    EXPECT_EQ(st.yearStart, (std::array<int, 4>{4, 3, 2, 1}));
    EXPECT_EQ(st.weekShift, 0);
}

TEST(Calendar, TradingDayOfPlacesDatesInTheRing) {
    Store st = Frame(94, 100, 360);  // current year in the upper half; starts 6, 4, 3, 2
    struct Case {
        int yy, month, day;
        bool in;
        int year, tday, pos;
    } cases[] = {
        {94, 1, 3, true, 94, 0, 260},
        {94, 1, 10, true, 94, 5, 265},
        {94, 1, 8, true, 94, 5, 265},      // a Saturday lands on the next Monday's number
        {94, 6, 1, false, 0, 0, 0},        // after sysDay
        {93, 12, 31, true, 93, 259, 259},
        {94, 1, 2, false, 0, 0, 0},        // a Sunday after week 52 of 1993: trading day 261
        {93, 3, 1, true, 93, 40, 40},
        {92, 12, 1, true, 92, 236, 496},   // the year before last shares the current half
        {92, 3, 2, false, 0, 0, 0},        // not after sysDay
        {91, 6, 1, false, 0, 0, 0},
        {94, 13, 1, false, 0, 0, 0},
        {94, 2, 0, false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const TradingDay t = TradingDayOf(st, c.yy, c.month, c.day);
        EXPECT_EQ(t.inWindow, c.in) << c.yy << "/" << c.month << "/" << c.day;
        if (!c.in || !t.inWindow) continue;
        EXPECT_EQ(t.year, c.year);
        EXPECT_EQ(t.day, c.tday);
        EXPECT_EQ(t.dayIndex, c.pos);
    }
}

TEST(Calendar, JanuaryOfTheNextYearBelongsToTheCurrentYearOnlyBeforeItsStart) {
    // 1994 starts on the 3rd: 52 weeks end on Friday 30 December; 2 January 1995 would be
    // trading day 260, outside the window, although it lies before 1995's start (4 here).
    Store st = Frame(94, 259, 259);
    st.yearStart[3] = 4;
    EXPECT_FALSE(TradingDayOf(st, 95, 1, 2).inWindow);
    // A frame shifted by a week (start 10): 6 January 1995 is the last trading day.
    st.yearStart = {13, 11, 10, 9};
    const TradingDay t = TradingDayOf(st, 95, 1, 6);
    ASSERT_TRUE(t.inWindow);
    EXPECT_EQ(t.year, 94);
    EXPECT_EQ(t.day, 259);
    EXPECT_FALSE(TradingDayOf(st, 95, 1, 9).inWindow);  // on or after 1995's start
}

TEST(Calendar, TradingDayOfAcrossTheCentury) {
    Store st = Frame(0, 50, 50);  // 2000 in the lower half
    const TradingDay prev = TradingDayOf(st, 99, 6, 1);
    ASSERT_TRUE(prev.inWindow);
    EXPECT_EQ(prev.year, 99);
    EXPECT_GE(prev.dayIndex, 260);
    EXPECT_TRUE(TradingDayOf(st, 98, 12, 1).inWindow);
    EXPECT_FALSE(TradingDayOf(st, 97, 12, 1).inWindow);
    EXPECT_TRUE(TradingDayOf(st, 0, 2, 1).inWindow);
}

}  // namespace
}  // namespace zem

namespace zem {
namespace {

// 0 = Sunday .. 6 = Saturday.
int Weekday(int year4, int month, int day) {
    static const int t[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    if (month < 3) year4 -= 1;
    return (year4 + year4 / 4 - year4 / 100 + year4 / 400 + t[month - 1] + day) % 7;
}

// The update-date screen moves the SystemDate one trading day at a time and lets DateOf in
// mode 1 normalise it; over decades (and across 1999/2000) every day stays a weekday, the ring
// stays in range and the frame stays ordered.
TEST(Calendar, SteppingDayByDayOverDecades) {
    Store st = Frame(95, 0, 0);
    int weekShifts = 0;
    for (int step = 0; step < 30 * 260; ++step) {
        st.sysDay += 1;
        st.lastPos = (st.lastPos + 1) % kDays;
        const CalendarDate d = DateOf(st, 1, st.sysDay, st.sysYear);
        if (st.weekShift == 5) {
            ++weekShifts;
            st.weekShift = 0;  // the update-date screen moves the data and clears it
        }
        ASSERT_GE(st.sysDay, 0);
        ASSERT_LT(st.sysDay, kYearDays);
        ASSERT_GE(st.lastPos, 0);
        ASSERT_LT(st.lastPos, kDays);
        ASSERT_GE(st.yearStart[0], st.yearStart[1]);
        ASSERT_GE(st.yearStart[1], st.yearStart[2]);
        const int wd = Weekday(FourDigitYear(d.year), d.month, d.day);
        ASSERT_TRUE(wd >= 1 && wd <= 5) << step << ": " << d.year << "/" << d.month << "/" << d.day;
        if (st.sysDay == 0) {
            ASSERT_EQ(wd, 1) << step;
        }
    }
    // The week shifts take back the days that 52-week years lose against the calendar: 30 years
    // of 260 steps end in the 30th year (2024), a few weeks short of 2025.
    EXPECT_EQ(st.sysYear, 24);
    EXPECT_GT(weekShifts, 3);
}

}  // namespace
}  // namespace zem
