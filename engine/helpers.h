#pragma once
// The procedures that every column family shares: moving averages, the value window, column
// statistics, trailing earnings and the trading year of a ring day.

#include <array>
#include <cstdint>
#include <span>

#include "engine/engine.h"
#include "store/records.h"

namespace zem {

struct Store;

// The average of a column: params[1] = kind * 300 + days; any other kind is simple.
enum AverageKind : int {
    kSimpleAverageKind = 0,
    kWeightedAverageKind = 1,
    kExponentialAverageKind = 2
};

// valueType of a value window: 0 minimum, 1 maximum, anything else the average.
inline constexpr int kMinimumValue = 0;
inline constexpr int kMaximumValue = 1;

// In-place moving averages of rows 0 .. rowCount-1 of a series, n >= 2 days (n < 2: no-op).
// The oldest rows without a full window become kNoData on rows 0..49 (see averages.cpp). `path`
// picks the copy of the division loops (the cells are the same on either).
void SimpleAverage(std::span<std::int32_t> x, int rowCount, int n,
                   VectorPath path = VectorPath::kGeneric);
void WeightedAverage(std::span<std::int32_t> x, int rowCount, int n,
                     VectorPath path = VectorPath::kGeneric);
void ExponentialAverage(std::span<std::int32_t> x, int rowCount, int n);
// Applies the column's moving average (kind = params[1] / 300) when days >= 2.
void ApplyAverage(std::span<std::int32_t> x, int rowCount, int kind, int days,
                  VectorPath path = VectorPath::kGeneric);

// Replaces each value of row c by the minimum, maximum or average (valueType) of the window
// start..end (1..260 scale, 260 = the row's own day) of the values around it; kNoData rows stay
// kNoData. Start and end both 260 leave the row unchanged.
void WindowValue(std::span<std::int32_t> row, int rowCount, int valueType, int start, int end);

// Average, minimum and maximum of column c into cells rowCount.. and 520..522 (and into the
// result set); caps a truncated-volume column at four times its average.
void ColumnStats(const Store& st, Engine& eng, int column, int code, int rowCount);

// Trailing four-quarter earnings per share (hundredths) of a record at a two-digit trading year
// and a trading day of it; the day may lie outside 0..259 and then counts from the year's start.
std::int16_t EarningsAt(const StockRecord& rec, int year, int day);

// The minimum, maximum or average (valueType) of EarningsAt(year, day + k) for k = lo .. hi
// (exchanged when lo > hi), every one counting.
std::int32_t EarningsWindow(const StockRecord& rec, int year, int day, int lo, int hi,
                            int valueType);

// The two-digit trading year of ring day p.
int YearOfDay(const Store& st, int p);

}  // namespace zem

namespace zem {

// A copy of row `row` of ColumnWork, so that a column may read its own previous values (or a
// row it overwrites) as they stood before it started.
std::array<std::int32_t, kRowLength> CopyOfRow(const Engine& eng, int row);
// The source row of kinds numbering columns from 1 (0 or out of range: the first column).
int OneBasedSource(int param, int maxColumns);
// The source row of kinds numbering columns from 0 (clamped into range).
int ZeroBasedSource(int param, int maxColumns);

}  // namespace zem
