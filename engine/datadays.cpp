#include "engine/datadays.h"

#include <algorithm>

#include "engine/kinds.h"
#include "engine/vectorpath.h"

namespace zem {

namespace {

// Rows first .. last - 1 from ring day `day` on, without passing the ring's end.
ZEM_LOOP_BODY void DecodeRowsBody(const StockRecord& rec, int first, int last, int day,
                                  DaySeries& s) {
    for (int r = first, p = day; r < last; ++r, ++p) {
        s.close[static_cast<std::size_t>(r)] = CloseAt(rec, p);
        s.volume[static_cast<std::size_t>(r)] = VolumeAt(rec, p);
    }
}

void DecodeRowsGeneric(const StockRecord& rec, int first, int last, int day, DaySeries& s) {
    DecodeRowsBody(rec, first, last, day, s);
}

ZEM_AVX2_COPY void DecodeRowsAvx2(const StockRecord& rec, int first, int last, int day,
                                  DaySeries& s) {
    DecodeRowsBody(rec, first, last, day, s);
}

// The days with data of rows 0 .. kDays - 1, eight rows at a time: most blocks of eight rows
// all have data (a market closes on few weekdays) and are copied whole; a block with a row
// without data is collected row by row, each row written at the next day's place and the count
// moved on only for a day with data, without a branch.
constexpr int kBlock = 8;
static_assert(kDays % kBlock == 0);

ZEM_LOOP_BODY void CollectDataDaysBody(DaySeries& s) {
    DataDays& days = s.days;
    int k = 0;
    for (int block = 0; block < kDays; block += kBlock) {
        const std::int32_t* close = s.close.data() + block;
        bool whole = true;
        for (int i = 0; i < kBlock; ++i) whole &= close[i] > 0;
        if (whole) {
            for (int i = 0; i < kBlock; ++i) {
                days.rowOf[static_cast<std::size_t>(k + i)] = static_cast<std::int16_t>(block + i);
                days.close[static_cast<std::size_t>(k + i)] = close[i];
            }
            k += kBlock;
            continue;
        }
        for (int i = 0; i < kBlock; ++i) {
            const auto ku = static_cast<std::size_t>(k);
            days.rowOf[ku] = static_cast<std::int16_t>(block + i);
            days.close[ku] = close[i];
            k += close[i] > 0;
        }
    }
    days.count = k;
}

void CollectDataDaysGeneric(DaySeries& s) { CollectDataDaysBody(s); }

ZEM_AVX2_COPY void CollectDataDaysAvx2(DaySeries& s) { CollectDataDaysBody(s); }

}  // namespace

void DecodeSeries(const StockRecord& rec, int symbol, int oldestDay, DaySeries& s,
                  VectorPath path) {
    s.record = &rec;
    s.symbol = symbol;
    s.oldestDay = oldestDay;
    s.extremesWindow = 0;
    // Two straight segments: the oldest day to the ring's end, then its start.
    const int wrap = kDays - oldestDay;
    const auto decode = path == VectorPath::kAvx2 ? DecodeRowsAvx2 : DecodeRowsGeneric;
    decode(rec, 0, wrap, oldestDay, s);
    decode(rec, wrap, kDays, 0, s);
    s.volumeSums = false;
    if (path == VectorPath::kAvx2) {
        CollectDataDaysAvx2(s);
    } else {
        CollectDataDaysGeneric(s);
    }
}

// The prefix sums of the days' volumes; the packed volCents field is the volume times 100 plus
// the close's hundredths.
void AddVolumeSums(DaySeries& s) {
    DataDays& days = s.days;
    days.volumeSum[0] = 0;
    days.packedSum[0] = 0;
    std::int64_t volumes = 0;
    std::int64_t packed = 0;
    for (std::size_t k = 0; k < static_cast<std::size_t>(days.count); ++k) {
        const int r = days.rowOf[k];
        int p = s.oldestDay + r;
        if (p >= kDays) p -= kDays;
        volumes += s.volume[static_cast<std::size_t>(r)];
        packed += s.record->volCents[p];
        days.volumeSum[k + 1] = volumes;
        days.packedSum[k + 1] = packed;
    }
    s.volumeSums = true;
}

namespace {

// Extremes of windows up to kDays values long, over a copy of the values with neutral values in
// front (the lowest int for a high, the highest for a low), so that a window cut short
// by the first value needs no case of its own.
constexpr std::size_t kPadding = kDays;
using PaddedValues = std::array<std::int32_t, kPadding + kDays>;

// out[i] := the extreme of in[i - step .. i] (the values before kPadding are neutral already).
template <class Extreme>
ZEM_LOOP_BODY void WidenWindows(const PaddedValues& in, std::size_t step, std::size_t end,
                                PaddedValues& out, Extreme extreme) {
    for (std::size_t i = kPadding; i < end; ++i) out[i] = extreme(in[i], in[i - step]);
}

// Doubling: a window of p = 2^j values is two of 2^(j-1), and any window of w values (p <= w <
// 2p) is two overlapping ones of p, the last p and the first p. So log2(w) branch-free passes
// over the values give every window, and each pass vectorises.
template <class Extreme>
ZEM_LOOP_BODY void WindowExtremes(std::span<const std::int32_t> v, std::size_t w,
                                  std::int32_t neutral, std::span<std::int32_t> out,
                                  Extreme extreme) {
    const std::size_t n = v.size();
    const std::size_t end = kPadding + n;
    // No pass looks back further than w - 1 values, so only the last w of the padding are read.
    PaddedValues a;
    PaddedValues b;
    const auto padFrom = static_cast<std::ptrdiff_t>(kPadding - w);
    std::fill(a.begin() + padFrom, a.begin() + kPadding, neutral);
    std::fill(b.begin() + padFrom, b.begin() + kPadding, neutral);
    std::copy(v.begin(), v.end(), a.begin() + kPadding);
    PaddedValues* cur = &a;
    PaddedValues* next = &b;
    std::size_t p = 1;
    for (; 2 * p <= w; p *= 2) {
        WidenWindows(*cur, p, end, *next, extreme);
        std::swap(cur, next);
    }
    const std::size_t back = w - p;  // the first p of the window end back values earlier
    const PaddedValues& windows = *cur;
    for (std::size_t k = 0; k < n; ++k)
        out[k] = extreme(windows[kPadding + k], windows[kPadding + k - back]);
}

ZEM_LOOP_BODY void SlidingExtremesBody(std::span<const std::int32_t> v, std::size_t w,
                                       std::span<std::int32_t> hi, std::span<std::int32_t> lo) {
    WindowExtremes(v, w, INT32_MIN, hi,
                   [](std::int32_t x, std::int32_t y) { return std::max(x, y); });
    WindowExtremes(v, w, INT32_MAX, lo,
                   [](std::int32_t x, std::int32_t y) { return std::min(x, y); });
}

void SlidingExtremesGeneric(std::span<const std::int32_t> v, std::size_t w,
                            std::span<std::int32_t> hi, std::span<std::int32_t> lo) {
    SlidingExtremesBody(v, w, hi, lo);
}

ZEM_AVX2_COPY void SlidingExtremesAvx2(std::span<const std::int32_t> v, std::size_t w,
                                       std::span<std::int32_t> hi, std::span<std::int32_t> lo) {
    SlidingExtremesBody(v, w, hi, lo);
}

}  // namespace

void SlidingExtremes(std::span<const std::int32_t> v, int w, std::span<std::int32_t> hi,
                     std::span<std::int32_t> lo, VectorPath path) {
    const std::size_t n = std::min(v.size(), std::size_t{kDays});
    if (n == 0 || w < 1) return;
    // A window longer than the values holds all of them so far, as one of kDays does.
    const std::size_t width = std::min(static_cast<std::size_t>(w), std::size_t{kDays});
    if (path == VectorPath::kAvx2) {
        SlidingExtremesAvx2(v.first(n), width, hi, lo);
    } else {
        SlidingExtremesGeneric(v.first(n), width, hi, lo);
    }
}

}  // namespace zem
