// Market breadth: ADVANCES, DECLINES, ADVANCING VOLUME, DECLINING VOLUME and the ARMS INDEX
// count, day by day, the ranked symbols that rose or fell against the day before.
//
// Every row asks every ranked symbol, so the symbols are the outer loop: each is selected once
// (the cache window moves once per window) and adds its rises and falls to all rows. The counts
// are the same as a row-by-row pass would give.
#include <algorithm>
#include <array>

#include "engine/families.h"
#include "store/store.h"

namespace zem {
namespace {

struct BreadthCounts {
    std::array<std::int32_t, kDays> adv{};
    std::array<std::int32_t, kDays> dec{};
    std::array<std::int64_t, kDays> advVol{};
    std::array<std::int64_t, kDays> decVol{};
};

// A rise adds the day's volume, a fall the volume of the earlier day compared with. The record's
// days are decoded once in row order; a row is compared with the row before, or with the row
// before that when the row before has no close (as ForEachDayChange bridges one day).
void AddSymbol(const StockRecord& rec, int oldestDay, BreadthCounts& counts) {
    std::array<std::int32_t, kDays> close;
    std::array<std::int32_t, kDays> volume;
    std::array<std::int32_t, kDays> whole;  // the whole part alone: a close below 1.00 has none
    for (int r = 0, day = oldestDay; r < kDays; ++r, day = day + 1 == kDays ? 0 : day + 1) {
        const auto ru = static_cast<std::size_t>(r);
        close[ru] = CloseAt(rec, day);
        volume[ru] = VolumeAt(rec, day);
        whole[ru] = rec.closeWhole[day];
    }
    for (std::size_t r = 1; r < kDays; ++r) {
        // Flags as 0 or 1 that multiply, since a branch on them is mispredicted half the time.
        const std::size_t prev = r - 1 - static_cast<std::size_t>(r >= 2 && close[r - 1] == 0);
        const int compared = static_cast<int>(close[r] > 0) & static_cast<int>(whole[prev] > 0);
        const int rise = compared & static_cast<int>(close[r] > close[prev]);
        const int fall = compared & static_cast<int>(close[r] < close[prev]);
        counts.adv[r] += rise;
        counts.advVol[r] += std::int64_t{volume[r]} * rise;
        counts.dec[r] += fall;
        counts.decVol[r] += std::int64_t{volume[prev]} * fall;
    }
}

std::int32_t BreadthValue(int code, const BreadthCounts& counts, std::size_t r) {
    const std::int64_t adv = counts.adv[r];
    const std::int64_t dec = counts.dec[r];
    switch (code) {
        case kAdvances:
            return ClampToCell(adv * 100);
        case kDeclines:
            return ClampToCell(dec * 100);
        case kAdvancingVolume:
            return ClampToCell(counts.advVol[r]);
        case kDecliningVolume:
            return ClampToCell(counts.decVol[r]);
        default:  // ARMS INDEX
            if (adv == 0 || dec == 0 || counts.advVol[r] == 0 || counts.decVol[r] == 0)
                return kNoData;
            return ClampToCell(adv * 100 / dec * counts.decVol[r] / counts.advVol[r]);
    }
}

}  // namespace

void MarketBreadth(ColumnContext& ctx) {
    const int ranked = std::min(ctx.st.stockCount, ctx.st.rankCount);
    BreadthCounts counts;
    for (int s = 1; s <= ranked; ++s) {
        ctx.Select(s);
        AddSymbol(ctx.Record(), ctx.DayOfRow(0), counts);
    }
    ctx.SelectTableSymbol();
    auto row = ctx.Row();
    for (std::size_t r = 0; r < kDays; ++r) row[r] = BreadthValue(ctx.code, counts, r);
}

}  // namespace zem
