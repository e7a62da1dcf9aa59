#pragma once
// The date axis under the graphs: eleven marks over the drawn range (six per half when no graph
// spans the full width), each a day number of the ring (1..520) and the month/day of that day.

#include <string>
#include <vector>

namespace zem {

struct Store;

struct DateAxisLabel {
    enum Line { kDay, kDate };
    Line line = kDay;  // kDay: first line, in the Day colour; kDate: one text height lower
    int x = 0;         // logical x of the text's left edge
    std::string text;
};

// The labels for a range of n days ending at the SystemDate day. Dates come from the trading
// calendar with the trading year of each ring day; the Store is only read.
std::vector<DateAxisLabel> DateAxis(Store& st, int days, bool fullWidth);

}  // namespace zem
