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

// The days with data of rows 0 .. kDays - 1.
void CollectDataDays(DaySeries& s) {
    DataDays& days = s.days;
    int k = 0;
    for (int r = 0; r < kDays; ++r) {
        const auto ru = static_cast<std::size_t>(r);
        const std::int32_t c = s.close[ru];
        if (c > 0) {
            const auto ku = static_cast<std::size_t>(k);
            days.rowOf[ku] = static_cast<std::int16_t>(r);
            days.close[ku] = c;
            days.dayOfRow[ru] = static_cast<std::int16_t>(k);
            ++k;
        } else {
            days.dayOfRow[ru] = -1;
        }
    }
    days.count = k;
}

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
    CollectDataDays(s);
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

// Blocks of w values, each with its running extremes from its start and towards its end (the
// tails). A window k - w + 1 .. k spans the end of one block and the start of the next (or is one
// whole block), so its extreme is that of the tail at its first value and the running one at its
// last; windows cut short by the first value lie in block 0 and need only the running one. Each
// block's tails are taken before its running pass, which then writes the windows' extremes
// directly. No comparison depends on the data's order, so the passes run without branches.
void SlidingExtremes(std::span<const std::int32_t> v, int w, std::span<std::int32_t> hi,
                     std::span<std::int32_t> lo) {
    const std::size_t n = std::min(v.size(), std::size_t{kDays});
    if (n == 0 || w < 1) return;
    const auto width = static_cast<std::size_t>(w);
    std::array<std::int32_t, kDays> hiTail;
    std::array<std::int32_t, kDays> loTail;
    for (std::size_t start = 0; start < n; start += width) {
        const std::size_t end = std::min(start + width, n);
        hiTail[end - 1] = loTail[end - 1] = v[end - 1];
        for (std::size_t k = end - 1; k-- > start;) {
            hiTail[k] = std::max(hiTail[k + 1], v[k]);
            loTail[k] = std::min(loTail[k + 1], v[k]);
        }
        std::int32_t runHi = v[start];
        std::int32_t runLo = v[start];
        for (std::size_t k = start; k < end; ++k) {
            runHi = std::max(runHi, v[k]);
            runLo = std::min(runLo, v[k]);
            hi[k] = k >= width ? std::max(hiTail[k + 1 - width], runHi) : runHi;
            lo[k] = k >= width ? std::min(loTail[k + 1 - width], runLo) : runLo;
        }
    }
}

}  // namespace zem
