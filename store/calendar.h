#pragma once
// The trading calendar: 260 trading days a year, 52 weeks of Monday..Friday, the 520-day ring.
// Years are two-digit and compared modulo 100 inside one frame (sysYear - 2 .. sysYear + 1), so
// frames across 1999/2000 work.

#include "store/store.h"

namespace zem {

// 19yy for yy >= pivot, else 20yy.
int FourDigitYear(int twoDigit, int pivot = 40);
// The day of January (1..7) on which the first Monday of a four-digit year falls.
int FirstMonday(int year4);
// Computes the yearStart values below 1, makes them non-increasing, sets the leap flags.
void CompleteYearStarts(Store& st);

struct CalendarDate {
    int month = 0;  // 1..12
    int day = 0;    // 1..31
    int year = 0;   // two-digit
};
// The calendar date of trading day n of the two-digit trading year. n may be negative or above
// 259 (it then counts into earlier or later years). mode 0 converts only; mode 1 (called with
// sysDay and sysYear) also normalises and commits the SystemDate and frame, carrying out the
// week adjustment (weekShift, lastPos).
CalendarDate DateOf(Store& st, int mode, int tradingDay, int tradingYear);

struct TradingDay {
    bool inWindow = false;
    int year = 0;      // two-digit trading year
    int day = 0;       // 0..259
    int dayIndex = 0;  // position in the ring 0..519
};
// The trading day of a calendar date (two-digit year). Not in the window: years outside
// sysYear - 2 .. sysYear + 1, days of sysYear - 2 up to sysDay, days of sysYear after sysDay,
// January days of sysYear + 1 on or after its first trading Monday, trading days outside 0..259
// and impossible months or days.
TradingDay TradingDayOf(const Store& st, int yy, int month, int day);

// Two-digit year arithmetic: (yy + delta) modulo 100.
inline int YearPlus(int yy, int delta) { return ((yy + delta) % 100 + 100) % 100; }

// Whether trading year yy (two-digit) lives in the upper half (260..519) of the ring.
bool YearInUpperHalf(const Store& st, int yy);

// The ring position of row r (0 = oldest of the 520 days): (lastPos + 1 + r) % 520.
inline int DayIndexOfRow(const Store& st, int row) { return (st.lastPos + 1 + row) % kDays; }

}  // namespace zem
