#pragma once
// A day compared with the day before it, as the cumulative volume indicators and market breadth
// see it: the day of the row before, or of the row before that when the row before has a close
// of 0 (one day without data is bridged).

#include <cstdint>

#include "engine/kinds.h"

namespace zem {

struct DayChange {
    std::int32_t close = 0;       // cT
    std::int32_t volume = 0;      // vT
    std::int32_t prevClose = 0;   // cP
    std::int32_t prevVolume = 0;  // vP
    int prevDay = 0;              // q
};

// Row r >= 1 of `rec`, with `day` the ring day of row r and `back1`, `back2` those of rows
// r - 1 and r - 2 (back2 < 0 when row r - 2 does not exist).
inline DayChange ChangeAt(const StockRecord& rec, int day, int back1, int back2) {
    DayChange d;
    d.close = CloseAt(rec, day);
    d.volume = VolumeAt(rec, day);
    d.prevDay = back1;
    d.prevClose = CloseAt(rec, back1);
    if (d.prevClose == 0 && back2 >= 0) {
        d.prevDay = back2;
        d.prevClose = CloseAt(rec, back2);
    }
    d.prevVolume = VolumeAt(rec, d.prevDay);
    return d;
}

// Calls step(r, change) for rows 1 .. 519 in order; oldestDay is the ring day of row 0.
template <class Step>
void ForEachDayChange(const StockRecord& rec, int oldestDay, Step&& step) {
    int back2 = -1;
    int back1 = oldestDay;
    for (int r = 1; r < kDays; ++r) {
        const int day = back1 + 1 == kDays ? 0 : back1 + 1;
        step(r, ChangeAt(rec, day, back1, back2));
        back2 = back1;
        back1 = day;
    }
}

// Calls step(r, change) for rows 1 .. 519 of a decoded series, as ForEachDayChange does on its
// record.
template <class Step>
void ForEachDayChange(const DaySeries& s, Step&& step) {
    for (std::size_t r = 1; r < kDays; ++r) {
        DayChange d;
        d.close = s.close[r];
        d.volume = s.volume[r];
        std::size_t prev = r - 1;
        d.prevClose = s.close[prev];
        if (d.prevClose == 0 && r >= 2) {
            prev = r - 2;
            d.prevClose = s.close[prev];
        }
        d.prevVolume = s.volume[prev];
        const int day = s.oldestDay + static_cast<int>(prev);
        d.prevDay = day >= kDays ? day - kDays : day;
        step(static_cast<int>(r), d);
    }
}

// The running sums of the cumulative family (on balance volume, price volume trend, the volume
// indices): row 0 and every row without both closes are kNoData, the others the sum so far of
// add(change) over the rows with both closes.
template <class Add>
void CumulativeSeries(ColumnContext& ctx, Add&& add) {
    auto row = ctx.Row();
    row[0] = kNoData;
    std::int64_t acc = 0;
    ForEachDayChange(ctx.Series(), [&](int r, const DayChange& d) {
        const auto ru = static_cast<std::size_t>(r);
        if (d.prevClose <= 0 || d.close <= 0) {
            row[ru] = kNoData;
            return;
        }
        acc += add(d);
        row[ru] = ClampToCell(acc);
    });
}

}  // namespace zem
