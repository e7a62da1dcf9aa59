#include "chart/dateaxis.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/calendar.h"
#include "store/store.h"

namespace zem {
namespace {

// The frame of the demo data: trading year 2026 starting Monday 5 January, SystemDate its last
// trading day (Friday 1 January 2027) in the lower half of the ring.
Store DemoFrame(int sysDay) {
    Store st;
    st.sysYear = 26;
    st.sysDay = sysDay;
    st.lastPos = sysDay;
    CompleteYearStarts(st);
    return st;
}

std::vector<DateAxisLabel> Line(const std::vector<DateAxisLabel>& all, DateAxisLabel::Line l) {
    std::vector<DateAxisLabel> out;
    for (const auto& a : all)
        if (a.line == l) out.push_back(a);
    return out;
}

TEST(DateAxis, FullWidthElevenMarks) {
    Store st = DemoFrame(259);
    const auto all = DateAxis(st, 520, true);
    const auto days = Line(all, DateAxisLabel::kDay);
    const auto dates = Line(all, DateAxisLabel::kDate);
    ASSERT_EQ(days.size(), 11u);
    ASSERT_EQ(dates.size(), 11u);
    // The oldest day of the ring (position 260, one more for the first mark) .. the SystemDate.
    EXPECT_EQ(days[0].text, "261");
    EXPECT_EQ(days[0].x, 58);
    EXPECT_EQ(days[1].text, "312");
    EXPECT_EQ(days[1].x, 110);
    EXPECT_EQ(days[10].text, "260");
    EXPECT_EQ(days[10].x, 578);
    // Position 260 is trading day 0 of 2025 (Monday 6 January); position 259 is day 259 of 2026.
    EXPECT_EQ(dates[0].text, "1/06 ");
    EXPECT_EQ(dates[0].x, 50);
    EXPECT_EQ(dates[10].text, "1/01 ");
    EXPECT_EQ(dates[10].x, 570 + 8);  // a one-digit month moves right

    // 130 days: marks 13 days apart, ending on the SystemDate.
    const auto short130 = Line(DateAxis(st, 130, true), DateAxisLabel::kDay);
    EXPECT_EQ(short130[0].text, "131");
    EXPECT_EQ(short130[1].text, "143");
    EXPECT_EQ(short130[10].text, "260");
}

TEST(DateAxis, HalfWidthLabelsBothHalves) {
    Store st = DemoFrame(259);
    const auto days = Line(DateAxis(st, 520, false), DateAxisLabel::kDay);
    std::vector<int> xs;
    for (const auto& d : days) xs.push_back(d.x);
    // Even marks only; each half gets its own copy, the first mark only on the left, the last
    // only on the right.
    EXPECT_EQ(xs, (std::vector<int>{58, 110, 370, 162, 422, 214, 474, 266, 526, 578}));
    EXPECT_EQ(days[0].text, "261");
    EXPECT_EQ(days[1].text, days[2].text);
    EXPECT_EQ(days.back().text, "260");
}

TEST(DateAxis, ShortDayNumbersAtTheRightEnd) {
    Store st = DemoFrame(4);  // the SystemDate is ring day 5
    const auto days = Line(DateAxis(st, 520, true), DateAxisLabel::kDay);
    EXPECT_EQ(days.back().text, "5  ");
    EXPECT_EQ(days.back().x, 578 + 16);
    Store st2 = DemoFrame(40);
    EXPECT_EQ(Line(DateAxis(st2, 520, true), DateAxisLabel::kDay).back().x, 578 + 8);
    EXPECT_EQ(Line(DateAxis(st2, 520, true), DateAxisLabel::kDay).back().text, "41 ");
}

}  // namespace
}  // namespace zem
