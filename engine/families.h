#pragma once
// The routines of the column families, one family per source file, all with the signature of
// ColumnRoutine (engine/kinds.h). The registry in kinds.cpp names them by code; a new family
// declares its routines here and adds its kinds to the registry.
//
// A routine computes row c (ctx.Row()) over ctx.rowCount rows. ComputeTable has already selected
// the table's symbol and done nothing else to the row; afterwards it applies the moving average
// (ctx.averageDays, unless the kind has kFlagNoAverage) and ColumnStats. Scratch rows are taken
// through Engine::WriteScratch. Kinds that select other symbols select ctx.tableSymbol again
// before returning.

#include "engine/kinds.h"

namespace zem {

// Basic series: price, volume, truncated volume, earnings, PE, targets (basicseries.cpp).
void BasicSeries(ColumnContext& ctx);

// Column arithmetic (arithmetic*.cpp).
void ColumnMath(ColumnContext& ctx);         // 40
void ColumnChange(ColumnContext& ctx);       // 41, 42, 43, 44 by ctx.code
void ColumnSummation(ColumnContext& ctx);    // 50
void Momentum(ColumnContext& ctx);           // 51
void RateOfChange(ColumnContext& ctx);       // 52
void Oscillator(ColumnContext& ctx);         // 53
void StandardDeviation(ColumnContext& ctx);  // 30

// Price oscillators (rsi.cpp, stochastic.cpp, cci.cpp, directional.cpp; windows over the days
// with data from datadays.h).
void WilderRsi(ColumnContext& ctx);              // 140
void LaneStochastic(ColumnContext& ctx);         // 161
void CommodityChannelIndex(ColumnContext& ctx);  // 150
void DirectionalMovement(ColumnContext& ctx);    // 151, 152, 153 by ctx.code

// Volume indicators (obv.cpp, pricevolumetrend.cpp, volumeindices.cpp over daychange.h;
// volumeaccumulator.cpp, wvad.cpp, easeofmovement.cpp).
void OnBalanceVolume(ColumnContext& ctx);              // 100
void PriceVolumeTrend(ColumnContext& ctx);             // 101
void NegativeVolumeIndicator(ColumnContext& ctx);      // 102
void PositiveVolumeIndicator(ColumnContext& ctx);      // 103
void VolumeAccumulatorOscillator(ColumnContext& ctx);  // 110
void EaseOfMovement(ColumnContext& ctx);               // 120
void Wvad(ColumnContext& ctx);                         // 121

// Cross-symbol columns (breadth.cpp, relativestrength.cpp, comparisons.cpp).
void MarketBreadth(ColumnContext& ctx);     // 80, 81, 82, 83, 85 by ctx.code
void RelativeStrength(ColumnContext& ctx);  // 54; divides ctx.averageDays by 5
void Comparison(ColumnContext& ctx);        // 180, 181, 182, 183; sets ctx.rowCount

}  // namespace zem
