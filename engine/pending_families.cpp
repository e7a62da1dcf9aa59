// Placeholders for family routines whose files are not written yet: each leaves its column
// without values. A family file that defines one of these routines deletes its placeholder here
// in the same change (two definitions do not link).
#include <algorithm>

#include "engine/families.h"

namespace zem {
namespace {
void NoValues(ColumnContext& ctx) {
    auto row = ctx.Row();
    std::fill(row.begin(), row.begin() + ctx.rowCount, kNoData);
}
}  // namespace

void WilderRsi(ColumnContext& ctx) { NoValues(ctx); }
void LaneStochastic(ColumnContext& ctx) { NoValues(ctx); }
void CommodityChannelIndex(ColumnContext& ctx) { NoValues(ctx); }
void DirectionalMovement(ColumnContext& ctx) { NoValues(ctx); }
void OnBalanceVolume(ColumnContext& ctx) { NoValues(ctx); }
void PriceVolumeTrend(ColumnContext& ctx) { NoValues(ctx); }
void NegativeVolumeIndicator(ColumnContext& ctx) { NoValues(ctx); }
void PositiveVolumeIndicator(ColumnContext& ctx) { NoValues(ctx); }
void VolumeAccumulatorOscillator(ColumnContext& ctx) { NoValues(ctx); }
void EaseOfMovement(ColumnContext& ctx) { NoValues(ctx); }
void Wvad(ColumnContext& ctx) { NoValues(ctx); }
void MarketBreadth(ColumnContext& ctx) { NoValues(ctx); }
void RelativeStrength(ColumnContext& ctx) { NoValues(ctx); }
void Comparison(ColumnContext& ctx) { NoValues(ctx); }

}  // namespace zem
