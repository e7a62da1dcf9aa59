/*
 * Converts between calendar dates and trading days, five a week counted from each trading year's
 * first Monday. It works from a frame of four two-digit years whose January first-Monday days are
 * held in Store::yearStart, oldest first. CompleteYearStarts fills missing starts and orders them.
 * DateOf slides a copy of that frame year by year until the day fits its year, and in mode 1
 * writes the frame back with the new day and lastPos. TradingDayOf reads the frame unchanged and
 * accepts only days the 520-position ring holds.
 */
#include "store/calendar.h"

#include <algorithm>

namespace zem {

namespace {

constexpr int kDaysBefore[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
constexpr int kMonthEnd[12] = {31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
// Stepping further than this many years means the arguments were nonsense; stop there.
constexpr int kMaxSteps = 4000;

int LeapFlag(int year4) { return year4 % 4 == 0 ? 1 : 0; }

// Frame working copies of DateOf.
struct Frame {
    // The starts (day of January of the first Monday) of cy - 2, cy - 1, cy and cy + 1, in that
    // order.
    int cy, m2, m1, m0, p1;
};

// Every start slides one place toward p1 and only the new oldest start is computed, raised by a
// week when it would fall below its successor so the starts stay non-increasing.
void StepBack(Frame& f) {
    f.cy = YearPlus(f.cy, -1);
    const int y = FourDigitYear(f.cy, 50);
    f.p1 = f.m0;
    f.m0 = f.m1;
    f.m1 = f.m2;
    f.m2 = FirstMonday(y - 2);
    if (f.m2 < f.m1) f.m2 += 7;
}

void StepForward(Frame& f) {
    f.cy = YearPlus(f.cy, 1);
    const int y = FourDigitYear(f.cy, 50);
    f.m2 = f.m1;
    f.m1 = f.m0;
    f.m0 = f.p1;
    f.p1 = FirstMonday(y + 1);
}

// The week adjustment that keeps 52-week years on the calendar (mode 1 only).
void AdjustWeek(Store& st, Frame& f, int& n) {
    // When next year's start lies later than this year's, the three older starts move a week
    // later, the pending day and lastPos move five trading days back, and weekShift = 5 marks a
    // week shift as due.
    if (f.p1 > f.m0) {
        f.m2 += 7;
        f.m1 += 7;
        f.m0 += 7;
        st.weekShift = 5;
        n -= 5;
        st.lastPos -= 5;
    }
    // A p1 above 7 means the frame already carries an added week; for a day strictly inside 1..254
    // all four starts drop back a week, the five days are given back and weekShift is cleared.
    if (f.p1 > 7 && n > 0 && n < 255) {
        f.m2 -= 7;
        f.m1 -= 7;
        f.m0 -= 7;
        f.p1 -= 7;
        n += 5;
        st.lastPos += 5;
        st.weekShift = 0;
    }
}

// target - cy as a two-digit distance in -50..49.
int YearDistance(int target, int cy) {
    // Example: target 1 with cy 99 gives YearPlus(-98, 0) = 2; target 98 with cy 2 gives 96,
    // returned as -4.
    const int d = YearPlus(target - cy, 0);
    return d >= 50 ? d - 100 : d;
}

}  // namespace

int FourDigitYear(int twoDigit, int pivot) {
    const int yy = YearPlus(twoDigit, 0);
    return yy < pivot ? 2000 + yy : 1900 + yy;
}

int FirstMonday(int year4) {
    const int y1 = year4 - 1;
    // w is the weekday of January 1 counted from Sunday as 0: for 2024, y1 = 2023 gives 2024 + 505
    // - 20 + 5 = 2514, so w = 1 and 9 - w = 8 folds back to January 1.
    const int w = (year4 + y1 / 4 - y1 / 100 + y1 / 400) % 7;
    const int result = 9 - w;
    return result > 7 ? result - 7 : result;
}

bool YearInUpperHalf(const Store& st, int yy) {
    const bool currentUpper = st.lastPos >= kYearDays;
    // Years two apart share a half: sysYear and sysYear - 2 with lastPos, sysYear - 1 the other.
    const bool sameParityAsCurrent = YearPlus(st.sysYear - yy, 0) % 2 == 0;
    return sameParityAsCurrent ? currentUpper : !currentUpper;
}

void CompleteYearStarts(Store& st) {
    const int y = FourDigitYear(st.sysYear);
    auto& s = st.yearStart;  // [0] = sysYear - 2 ... [3] = sysYear + 1
    for (int i = 0; i < 4; ++i) {
        if (s[static_cast<std::size_t>(i)] < 1) s[static_cast<std::size_t>(i)] = FirstMonday(y - 2 + i);
    }
    // The pairs are checked oldest first and each raise also lifts every older start, so pairs
    // already ordered stay ordered: 2, 1, 7, 6 becomes 9, 8, 7, 6.
    if (s[0] < s[1]) s[0] += 7;
    if (s[1] < s[2]) {
        s[1] += 7;
        s[0] += 7;
    }
    if (s[2] < s[3]) {
        s[2] += 7;
        s[1] += 7;
        s[0] += 7;
    }
    for (int i = 0; i < 4; ++i) st.leapYear[static_cast<std::size_t>(i)] = LeapFlag(y - 2 + i);
}

CalendarDate DateOf(Store& st, int mode, int tradingDay, int tradingYear) {
    Frame f{YearPlus(st.sysYear, 0), st.yearStart[0], st.yearStart[1], st.yearStart[2],
            st.yearStart[3]};
    int n = tradingDay;
    int target = YearPlus(tradingYear, 0);
    // Each pass either carries n by a whole trading year, moving target along so the distance is
    // kept, or steps the frame one year toward target; it ends when n is in 0..259 and the frame
    // year equals target.
    for (int steps = 0;; ++steps) {
        if (steps == kMaxSteps) {
            n = std::clamp(n, 0, kYearDays - 1);
            break;
        }
        if (n < 0) {
            n += kYearDays;
            target = YearPlus(target, -1);
            StepBack(f);
        } else if (n >= kYearDays) {
            n -= kYearDays;
            target = YearPlus(target, 1);
            StepForward(f);
        } else if (const int d = YearDistance(target, f.cy); d < 0) {
            StepBack(f);
        } else if (d > 0) {
            StepForward(f);
        } else {
            break;
        }
        if (mode == 1) AdjustWeek(st, f, n);
    }

    const int y = FourDigitYear(f.cy);
    const int leap = LeapFlag(y);
    const int length = 365 + leap;
    // Every five trading days add a weekend: n = 7 with m0 = 3 gives 7 + 2 + 3 = 12, January 12.
    int g = n + 2 * (n / 5) + f.m0;
    if (g < 1) g = 1;  // only a damaged frame (a start below 1) gets here
    CalendarDate date;
    if (g > length) {
        date.month = 1;
        date.day = g - length;
        date.year = YearPlus(f.cy, 1);
    } else {
        // Month ends from February on move by the leap day: g = 60 stops at February and gives the
        // 29th in a leap year, otherwise March 1.
        int month = 0;
        while (month < 11 && g > kMonthEnd[month] + (month >= 1 ? leap : 0)) ++month;
        date.month = month + 1;
        date.day = g - (kDaysBefore[month] + (month >= 2 ? leap : 0));
        date.year = f.cy;
    }

    if (mode == 1) {
        if (st.lastPos < 0) st.lastPos += kDays;
        if (st.lastPos >= kDays) st.lastPos -= kDays;
        st.sysDay = n;
        st.sysYear = f.cy;
        st.yearStart = {f.m2, f.m1, f.m0, f.p1};
        st.leapYear = {LeapFlag(y - 2), LeapFlag(y - 1), leap, LeapFlag(y + 1)};
    }
    return date;
}

TradingDay TradingDayOf(const Store& st, int yy, int month, int day) {
    TradingDay out;
    if (month < 1 || month > 12 || day < 1 || day > 31) return out;
    const int doy = kDaysBefore[month - 1] + day;
    const int sys = YearPlus(st.sysYear, 0);
    yy = YearPlus(yy, 0);
    const auto& start = st.yearStart;  // [0] = sysYear - 2 ... [3] = sysYear + 1
    const auto& leap = st.leapYear;
    int year = yy;
    int offset = 0;
    if (yy == sys) {
        if (doy < start[2]) {
            year = YearPlus(sys, -1);
            offset = doy + leap[1] + 365 - start[1];
        } else {
            offset = doy + (month > 2 ? leap[2] : 0) - start[2];
        }
    } else if (yy == YearPlus(sys, 1)) {
        if (month != 1 || doy >= start[3]) return out;
        year = sys;
        offset = doy + leap[2] + 365 - start[2];
    } else if (yy == YearPlus(sys, -1)) {
        if (doy < start[1]) {
            // Early January before that year's first Monday: the end of the year before.
            year = YearPlus(sys, -2);
            offset = doy + leap[0] + 365 - start[0];
        } else {
            offset = doy + (month > 2 ? leap[1] : 0) - start[1];
        }
    } else if (yy == YearPlus(sys, -2)) {
        offset = doy + (month > 2 ? leap[0] : 0) - start[0];
    } else {
        return out;
    }
    // Early January of sysYear - 2 belongs to a year the window does not reach.
    if (offset < 0) return out;
    // Whole weeks count five trading days each, plus the day within the week: offset 9 gives 1 * 5
    // + 2 = 7.
    const int tradingDay = (offset / 7) * kWeekDays + offset % 7;
    if (tradingDay >= kYearDays) return out;
    // These two checks keep exactly the ring's 520 days: those of sysYear - 2 after sysDay, all of
    // sysYear - 1, and those of sysYear up to sysDay.
    if (year == YearPlus(sys, -2) && tradingDay <= st.sysDay) return out;
    if (year == sys && tradingDay > st.sysDay) return out;
    out.inWindow = true;
    out.year = year;
    out.day = tradingDay;
    out.dayIndex = tradingDay + (YearInUpperHalf(st, year) ? kYearDays : 0);
    return out;
}

}  // namespace zem
