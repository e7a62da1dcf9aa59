// ON BALANCE VOLUME: the running sum of the volume of rising days less that of falling days, in
// shares, from 0 at the oldest row.
#include "engine/daychange.h"
#include "engine/families.h"

namespace zem {

void OnBalanceVolume(ColumnContext& ctx) {
    // The direction as -1, 0 or 1 times the volume, not a branch: whether a close rose is as
    // hard to foresee as the market.
    CumulativeSeries(ctx, [](const DayChange& d) -> std::int64_t {
        const int direction = (d.close > d.prevClose) - (d.close < d.prevClose);
        return direction * std::int64_t{d.volume};
    });
}

}  // namespace zem
