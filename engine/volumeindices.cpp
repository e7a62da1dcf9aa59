// NEGATIVE and POSITIVE VOLUME IND.: running sums of the daily percentage changes of the close
// (hundredths of a percent, summed rather than compounded) over the days whose volume fell or
// rose against the day compared with.
#include "engine/daychange.h"
#include "engine/families.h"

namespace zem {
namespace {

std::int64_t PercentChange(const DayChange& d) {
    return std::int64_t{d.close - d.prevClose} * 10000 / d.prevClose;
}

}  // namespace

void NegativeVolumeIndicator(ColumnContext& ctx) {
    CumulativeSeries(ctx, [](const DayChange& d) -> std::int64_t {
        return d.volume < d.prevVolume ? PercentChange(d) : 0;
    });
}

void PositiveVolumeIndicator(ColumnContext& ctx) {
    CumulativeSeries(ctx, [](const DayChange& d) -> std::int64_t {
        return d.volume > d.prevVolume ? PercentChange(d) : 0;
    });
}

}  // namespace zem
