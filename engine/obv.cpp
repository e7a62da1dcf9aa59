// ON BALANCE VOLUME: the running sum of the volume of rising days less that of falling days, in
// shares, from 0 at the oldest row.
#include "engine/daychange.h"
#include "engine/families.h"

namespace zem {

void OnBalanceVolume(ColumnContext& ctx) {
    CumulativeSeries(ctx, [](const DayChange& d) -> std::int64_t {
        if (d.close > d.prevClose) return d.volume;
        if (d.close < d.prevClose) return -std::int64_t{d.volume};
        return 0;
    });
}

}  // namespace zem
