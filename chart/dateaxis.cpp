/*
 * Builds the date-axis labels: for each mark, a day-number text and a month/day text at a logical
 * x. DateAxis finds where the range starts on the ring, MarkDay turns a mark into a 1-based ring
 * day, the calendar dates it, and AddMark pushes both labels, pulling the last mark's texts back
 * inside the window. Without full width only the even marks are used, each copied into the left
 * half, the right half or both.
 */
#include "chart/dateaxis.h"

#include <algorithm>
#include <cstdio>

#include "chart/graphlayout.h"
#include "engine/helpers.h"
#include "store/calendar.h"
#include "store/store.h"

namespace zem {

namespace {

constexpr int kMarks = 10;
constexpr int kLastDayX = 615;   // the last day number stays inside the window
constexpr int kLastDateX = 599;  // likewise the last date

std::string DayText(int d) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d   ", d);
    return std::string(buf, 3);
}

std::string DateText(const CalendarDate& date) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%d/%2.2d  ", date.month, date.day);
    return std::string(buf, 5);
}

// The day number (1-based DayIndex) of mark k.
int MarkDay(int k, int step, int first) {
    int d = k * step + first + 1;
    if (k == 0) ++d;
    if (d > kDays) d -= kDays;
    return d;
}

void AddMark(std::vector<DateAxisLabel>& out, int k, int x, int d, const CalendarDate& date) {
    int dayX = x;
    int dateX = x - 8;
    if (k == kMarks) {
        dayX = std::min(dayX, kLastDayX) + (d < 10 ? 16 : d < 100 ? 8 : 0);
        dateX = std::min(dateX, kLastDateX) + (date.month < 10 ? 8 : 0);
    }
    out.push_back({DateAxisLabel::kDay, dayX, DayText(d)});
    out.push_back({DateAxisLabel::kDate, dateX, DateText(date)});
}

}  // namespace

std::vector<DateAxisLabel> DateAxis(Store& st, int days, bool fullWidth) {
    std::vector<DateAxisLabel> out;
    const int step = days / kMarks;
    // The double modulo keeps a negative difference in range: lastPos 100 with 520 days gives
    // first 100, so mark 0 gets day 102 and mark 10 gets 621 - 520 = 101, the lastPos day.
    const int first = ((st.lastPos - days) % kDays + kDays) % kDays;
    for (int k = 0; k <= kMarks; ++k) {
        if (!fullWidth && k % 2 != 0) continue;
        const int d = MarkDay(k, step, first);
        const int p = d - 1;
        const CalendarDate date = DateOf(st, 0, p % kYearDays, YearOfDay(st, p));
        const int x = fullWidth ? kGraphLeft + k * kHashStep - 14
                                : kGraphLeft + k * (kHashStep / 2) - 14;
        if (fullWidth) {
            AddMark(out, k, x, d, date);
            continue;
        }
        if (k != kMarks) AddMark(out, k, x, d, date);
        if (k != 0) AddMark(out, k, x + kHalfWidth, d, date);
    }
    return out;
}

}  // namespace zem
