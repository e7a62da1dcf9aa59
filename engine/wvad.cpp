// WVAD (Williams' variable accumulation distribution, closes only): each day's move from the
// oldest close of its window, as a share of the window's range, times the window's volume; then
// summed over the last m days.
#include <algorithm>

#include "engine/datadays.h"
#include "engine/families.h"

namespace zem {
namespace {

// Step one: the value of each row over the last w days with data.
void DayValues(ColumnContext& ctx, int w, std::span<std::int32_t> row) {
    std::fill(row.begin(), row.begin() + kDays, kNoData);
    const int n = WindowDays(w);
    if (n < 1) return;  // the walk finds no day
    const DaySeries& series = ctx.SeriesWithExtremes(n);
    const DataDays& days = ctx.DaysWithVolumeSums();
    const auto count = static_cast<std::size_t>(days.count);
    const auto& hi = series.high;
    const auto& lo = series.low;
    const auto span = static_cast<std::size_t>(n);
    for (std::size_t k = 0; k < count; ++k) {
        // With w days found the walk ends on the oldest of them; otherwise it ends on row 0,
        // whose close counts as 0 when it has none.
        std::size_t from = 0;
        std::int64_t last = days.rowOf[0] == 0 ? days.close[0] : 0;
        if (k + 1 >= span) {
            from = k + 1 - span;
            last = days.close[from];
        }
        const std::int64_t high = std::max(hi[k], kHighStart);
        const std::int64_t low = std::min(lo[k], kLowStart);
        if (high == low) continue;
        const std::int64_t volume = days.volumeSum[k + 1] - days.volumeSum[from];
        row[static_cast<std::size_t>(days.rowOf[k])] =
            ClampToCell((days.close[k] - last) * volume / (high - low));
    }
}

}  // namespace

void Wvad(ColumnContext& ctx) {
    const int w = ctx.Param(6);
    const int m = ctx.Param(3);
    auto row = ctx.Row();
    DayValues(ctx, w, row);
    if (m <= 1) return;

    // The moving sum of the last m values, row 0 left out; rows too close to the first value
    // get none.
    int first = kDays - 1;
    for (int r = 0; r < kDays; ++r) {
        if (row[static_cast<std::size_t>(r)] != kNoData) {
            first = r;
            break;
        }
    }
    std::array<std::int64_t, kDays + 1> sum{};
    std::size_t taken = 0;
    for (int r = 1; r < kDays; ++r) {
        auto& cell = row[static_cast<std::size_t>(r)];
        if (cell == kNoData) continue;
        sum[taken + 1] = sum[taken] + cell;
        ++taken;
        if (r >= first + m + w || r >= first + 50) {
            const std::size_t n = std::min(taken, static_cast<std::size_t>(m));
            cell = ClampToCell(sum[taken] - sum[taken - n]);
        } else {
            cell = kNoData;
        }
    }
    row[0] = kNoData;
}

}  // namespace zem
