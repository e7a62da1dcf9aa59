#pragma once
// The trading calendar: 260 trading days a year, 52 weeks of Monday..Friday, the 520-day ring.

#include "store/store.h"

namespace zem {

int FourDigitYear(int twoDigit, int pivot = 40);
int FirstMonday(int year4);
void CompleteYearStarts(Store& st);

struct CalendarDate {
    int month = 0;  // 1..12
    int day = 0;    // 1..31
    int year = 0;   // two-digit
};
// mode 0 converts only; mode 1 also normalises and commits the SystemDate and frame.
CalendarDate DateOf(Store& st, int mode, int tradingDay, int tradingYear);

struct TradingDay {
    bool inWindow = false;
    int year = 0;      // two-digit trading year
    int day = 0;       // 0..259
    int dayIndex = 0;  // position in the ring 0..519
};
TradingDay TradingDayOf(const Store& st, int yy, int month, int day);

// The ring position of row r (0 = oldest of the 520 days): (lastPos + 1 + r) % 520.
inline int DayIndexOfRow(const Store& st, int row) { return (st.lastPos + 1 + row) % kDays; }

}  // namespace zem
