#pragma once
// The days with data of one record in row order, and sliding extremes over them.
//
// The price oscillators and volume indicators look at "the last w days with data at or before a
// row" (the stock data has one close per day, so a high or a low is the highest or lowest close
// of such a window). Numbering those days k = 0, 1, ... from the oldest row, the window of the
// day numbered k is k - w + 1 .. k (fewer near the start), so one pass over the days gives every
// row's window, and the window that ends just before it (the "second window" of directional
// movement and ease of movement) is the window of day k - w.

#include <array>
#include <cstdint>
#include <span>

#include "engine/vectorpath.h"
#include "store/records.h"

namespace zem {

struct ColumnContext;

// Filled by DecodeSeries; entries beyond `count` are left undefined (the struct is built on
// every column, so it is not cleared first).
struct DataDays {
    int count = 0;                          // days with data (close above 0)
    std::array<std::int16_t, kDays> rowOf;  // row of day k, oldest first
    std::array<std::int32_t, kDays> close;  // close of day k, hundredths
    // Only after AddVolumeSums (few kinds read them, so they are not summed for every table):
    std::array<std::int64_t, kDays + 1> volumeSum;  // volumeSum[k]: volumes of days 0..k-1
    std::array<std::int64_t, kDays + 1> packedSum;  // the same for the packed volCents
};

// The selected record's days in row order, decoded once and read by every column of a table
// that looks at the closes and volumes: the rows from the oldest ring day on, the days with data
// among them, and the sliding extremes of the last window length asked for.
struct DaySeries {
    const StockRecord* record = nullptr;  // what was decoded; nullptr: nothing (yet)
    int symbol = -1;
    int oldestDay = 0;                       // ring day of row 0
    std::array<std::int32_t, kDays> close;   // per row: CloseAt (0 without data)
    std::array<std::int32_t, kDays> volume;  // per row: VolumeAt
    DataDays days;
    bool volumeSums = false;               // days.volumeSum and packedSum are filled
    int extremesWindow = 0;                // w of high/low; 0: none computed
    std::array<std::int32_t, kDays> high;  // SlidingExtremes of days.close over w days
    std::array<std::int32_t, kDays> low;

    // Drops what was decoded, after the record may have been reloaded or changed.
    void Forget() { record = nullptr; }
};

// Decodes day `oldestDay` onwards (0 <= oldestDay < kDays) of `rec` into `s`, with the given
// copy of the decoding loop.
void DecodeSeries(const StockRecord& rec, int symbol, int oldestDay, DaySeries& s,
                  VectorPath path = VectorPath::kGeneric);

// Fills the volume sums of the days with data of a decoded series (from its record).
void AddVolumeSums(DaySeries& s);

// hi[k] and lo[k] := the highest and lowest of v[max(0, k - w + 1) .. k] for k < v.size(), w >= 1.
void SlidingExtremes(std::span<const std::int32_t> v, int w, std::span<std::int32_t> hi,
                     std::span<std::int32_t> lo, VectorPath path = VectorPath::kGeneric);

// The walks start their high at 0 and their low at 999999 (the largest close of valid data);
// a close beyond that (only in damaged data) therefore never lowers the low below it.
inline constexpr std::int32_t kHighStart = 0;
inline constexpr std::int32_t kLowStart = kMaxClose;

// A close is a record's 16-bit whole part times 100 plus its two-digit cents, so every close of
// a DaySeries, and every high and low of its days, lies below this in magnitude.
inline constexpr std::int32_t kCloseMagnitude = (INT16_MAX + 1) * 100 + 99;

// A window length as a count of days: below 1 gives 0, above the ring gives the ring.
inline int WindowDays(int w) { return w < 1 ? 0 : (w > kDays ? kDays : w); }

}  // namespace zem
