// PRICE VOLUME TREND: the running sum of each day's volume weighted by its relative price
// change, in hundredths of shares.
#include "engine/daychange.h"
#include "engine/families.h"

namespace zem {

void PriceVolumeTrend(ColumnContext& ctx) {
    CumulativeSeries(ctx, [](const DayChange& d) -> std::int64_t {
        return std::int64_t{d.close - d.prevClose} * d.volume * 100 / d.prevClose;
    });
}

}  // namespace zem
