// RELATIVE STRENGTH: week by week, the share of ranked symbols whose price ratio over the last
// P days is below the table's symbol's, in hundredths of a percent (7500 = better than 75 %).
//
// The ranked symbols' weekly closes are taken into RankWork once per program run (the first
// relative-strength column fills it, and later data changes do not reach it); every column then
// works on RankWork without selecting another symbol.
#include <algorithm>
#include <cstdlib>

#include "engine/families.h"
#include "store/store.h"

namespace zem {
namespace {

inline constexpr int kWeeks = kDays / kWeekDays;  // 104: rows 4, 9, ... 519
inline constexpr int kMaxRankCell = 30000;
inline constexpr int kMaxRanked = kRankRows - 1;

// The close of week w (row 5w + 4), or of the next day when that day's whole part is 0 and it
// is not the newest row.
std::int32_t WeeklyClose(ColumnContext& ctx, const StockRecord& rec, int w) {
    const int r = w * kWeekDays + kWeekDays - 1;
    const int p = ctx.DayOfRow(r);
    if (rec.closeWhole[p] == 0 && r < kDays - 1) return CloseAt(rec, ctx.DayOfRow(r + 1));
    return CloseAt(rec, p);
}

// One symbol's weekly closes, divided by the smallest power of ten that brings them all within
// 30000. (Only damaged data has negative closes; they are held to the same bound in size.)
void FillRankRow(ColumnContext& ctx, const StockRecord& rec, std::span<std::int16_t> cells) {
    std::array<std::int32_t, kWeeks> close{};
    std::int32_t largest = 0;
    for (int w = 0; w < kWeeks; ++w) {
        close[static_cast<std::size_t>(w)] = WeeklyClose(ctx, rec, w);
        largest = std::max(largest, std::abs(close[static_cast<std::size_t>(w)]));
    }
    std::int32_t divisor = 1;
    while (largest / divisor > kMaxRankCell) divisor *= 10;
    for (std::size_t w = 0; w < kWeeks; ++w)
        cells[w] = static_cast<std::int16_t>(close[w] / divisor);
}

void FillRankWork(ColumnContext& ctx, int ranked) {
    ctx.eng.rankWorkReady = 1;
    for (int s = 1; s <= ranked; ++s) {
        ctx.Select(s);
        FillRankRow(ctx, ctx.Record(), ctx.eng.Rank(s));
    }
    ctx.SelectTableSymbol();
}

// a / b in hundredths of a percent, a scaled down first when a large a would overflow 32 bits.
std::int64_t Ratio(std::int64_t a, std::int64_t b) {
    return a < 10000 ? a * 10000 / b : (a * 100 / b) * 100;
}

}  // namespace

void RelativeStrength(ColumnContext& ctx) {
    auto row = ctx.Row();
    std::fill(row.begin(), row.begin() + kDays, 0);
    const int ranked = std::min({ctx.st.stockCount, ctx.st.rankCount, kMaxRanked});
    if (ctx.eng.rankWorkReady == 0) FillRankWork(ctx, ranked);

    const int period = std::max(ctx.Param(3) / kWeekDays * kWeekDays, kWeekDays);
    const int back = period / kWeekDays;  // in weeks

    // The table's symbol's own change over each week's period; no value where either end has
    // no close.
    std::array<std::int64_t, kWeeks> own{};
    std::array<bool, kWeeks> ownValid{};
    {
        std::array<std::int32_t, kWeeks> close{};
        const StockRecord& rec = ctx.Record();
        for (std::size_t w = 0; w < kWeeks; ++w)
            close[w] = WeeklyClose(ctx, rec, static_cast<int>(w));
        for (int w = 0; w < kWeeks; ++w) {
            const auto a = close[static_cast<std::size_t>(w)];
            const auto b = close[static_cast<std::size_t>(std::max(w - back, 0))];
            ownValid[static_cast<std::size_t>(w)] = a != 0 && b != 0;
            if (a != 0 && b != 0) own[static_cast<std::size_t>(w)] = Ratio(a, b);
        }
    }

    // Cell x of a week counts the symbols compared (x / 10000) and those the table's symbol beat
    // (x mod 10000).
    for (int s = 1; s <= ranked; ++s) {
        const auto other = ctx.eng.Rank(s);
        for (int w = 0; w < kWeeks; ++w) {
            const std::int32_t a = other[static_cast<std::size_t>(w)];
            const std::int32_t b = other[static_cast<std::size_t>(std::max(w - back, 0))];
            if (a == 0 || b == 0 || !ownValid[static_cast<std::size_t>(w)]) continue;
            const bool beats = own[static_cast<std::size_t>(w)] > Ratio(a, b);
            auto& cell = row[static_cast<std::size_t>(w * kWeekDays + kWeekDays - 1)];
            cell = (cell / 10000 + 1) * 10000 + cell % 10000 + (beats ? 1 : 0);
        }
    }
    for (std::size_t r = 0; r < kDays; ++r) {
        const std::int32_t x = row[r];
        row[r] =
            x / 10000 > 0 ? ClampToCell(std::int64_t{x % 10000} * 10000 / (x / 10000)) : kNoData;
    }
    ctx.averageDays /= kWeekDays;
}

}  // namespace zem
