#include "engine/datadays.h"

#include <algorithm>

#include "engine/kinds.h"

namespace zem {

void CollectDataDays(ColumnContext& ctx, DataDays& days) {
    const StockRecord& rec = ctx.Record();
    int k = 0;
    days.volumeSum[0] = 0;
    days.packedSum[0] = 0;
    int p = ctx.DayOfRow(0);
    for (int r = 0; r < kDays; ++r) {
        const std::int32_t c = CloseAt(rec, p);
        days.rowClose[static_cast<std::size_t>(r)] = c;
        if (c > 0) {
            const auto ku = static_cast<std::size_t>(k);
            days.rowOf[ku] = static_cast<std::int16_t>(r);
            days.close[ku] = c;
            days.volumeSum[ku + 1] = days.volumeSum[ku] + VolumeAt(rec, p);
            days.packedSum[ku + 1] = days.packedSum[ku] + rec.volCents[p];
            days.dayOfRow[static_cast<std::size_t>(r)] = static_cast<std::int16_t>(k);
            ++k;
        } else {
            days.dayOfRow[static_cast<std::size_t>(r)] = -1;
        }
        if (++p == kDays) p = 0;
    }
    days.count = k;
}

// Monotonic queues of indexes: the front is the extreme of the current window.
void SlidingExtremes(std::span<const std::int32_t> v, int w, std::span<std::int32_t> hi,
                     std::span<std::int32_t> lo) {
    std::array<int, kDays> maxQ{};
    std::array<int, kDays> minQ{};
    std::size_t maxHead = 0, maxTail = 0, minHead = 0, minTail = 0;
    const int n = static_cast<int>(std::min(v.size(), std::size_t{kDays}));
    for (int k = 0; k < n; ++k) {
        const std::int32_t x = v[static_cast<std::size_t>(k)];
        while (maxTail > maxHead && v[static_cast<std::size_t>(maxQ[maxTail - 1])] <= x) --maxTail;
        maxQ[maxTail++] = k;
        while (minTail > minHead && v[static_cast<std::size_t>(minQ[minTail - 1])] >= x) --minTail;
        minQ[minTail++] = k;
        if (maxQ[maxHead] <= k - w) ++maxHead;
        if (minQ[minHead] <= k - w) ++minHead;
        hi[static_cast<std::size_t>(k)] = v[static_cast<std::size_t>(maxQ[maxHead])];
        lo[static_cast<std::size_t>(k)] = v[static_cast<std::size_t>(minQ[minHead])];
    }
}

}  // namespace zem
