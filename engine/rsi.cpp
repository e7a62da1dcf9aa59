// WILDER RSI: the share of upward movement in the last n day-to-day changes of the close, in
// hundredths of a percent (0 .. 10000). It is the plain ratio of the sums over the window, not a
// smoothed average.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "engine/datadays.h"
#include "engine/families.h"
#include "engine/lanes.h"
#include "engine/vectorpath.h"

namespace zem {
namespace {

// A change of two closes is below 2 x kCloseMagnitude, so a sum of at most 519 of them lies below
// 2^32 (two such sums share a 64-bit word) and times 10000 below 2^52.
static_assert(std::int64_t{2} * kCloseMagnitude * kDays < (std::int64_t{1} << 32));
static_assert(std::int64_t{2} * kCloseMagnitude * kDays * 10000 < (std::int64_t{1} << 52));

// The packed words of ChangesBody are stored as pairs of 32-bit halves, low half first.
static_assert(std::endian::native == std::endian::little);

// Room for four-change blocks: a block that starts at the last change reads and writes three
// entries past it (padding, never stored into the row).
constexpr std::size_t kPadded = kDays + lanes::kLanes;

// The change of rows r = 4 .. kDays - 1 against the day before, bridging one day without a
// close: packed[r] = up << 32 | |d| for a change d (up = d when d > 0, else 0), 0 without one, and
// has[r] = -1 with a change, else 0. Four rows at a time; rows 1 .. 3 are left to the caller.
ZEM_LOOP_BODY void ChangesBody(const std::int32_t* close, std::uint64_t* packed,
                               std::int32_t* has) {
    for (std::size_t r = 4; r < kDays; r += lanes::kLanes) {
        const lanes::Cells x = lanes::LoadCells(close + r);
        const lanes::Cells p1 = lanes::LoadCells(close + r - 1);
        const lanes::Cells p2 = lanes::LoadCells(close + r - 2);
        const lanes::Cells zero = lanes::SplatCells(0);
        const lanes::Cells hasBefore = p1 > zero;
        const lanes::Cells q = lanes::SelectCells(hasBefore, p1, p2);
        const lanes::Cells moved = (x > zero) & (hasBefore | (p2 > zero));
        const lanes::Cells d = lanes::SelectCells(moved, x - q, zero);
        const lanes::Cells up = lanes::SelectCells(d > zero, d, zero);
        const lanes::Cells magnitude = lanes::SelectCells(d < zero, zero - d, d);
        // Both halves are non-negative: the words are the two lanes interleaved, low half first.
        const auto words = __builtin_shufflevector(magnitude, up, 0, 4, 1, 5, 2, 6, 3, 7);
        std::memcpy(packed + r, &words, sizeof words);
        lanes::StoreCells(has + r, moved);
    }
}

// value[j] := the RSI of the n changes j - n + 1 .. j from the prefix sums of their packed words,
// for j = from .. to - 1 (and up to three more, from the padding); kNoData where the window did
// not move. Each half of a window's difference is a sum of its own (below 2^32, so no borrow
// crosses); the upward sum is at most the total, so the quotient lies in 0 .. 10000; and both
// operands are exact doubles below 2^52, whose correctly rounded quotient truncates to the
// integer one (engine/quotient.h).
ZEM_LOOP_BODY void RsiValuesBody(const std::uint64_t* sums, std::size_t from, std::size_t to,
                                 std::size_t n, std::int32_t* value) {
    for (std::size_t j = from; j < to; j += lanes::kLanes) {
        lanes::Longs hi;
        lanes::Longs lo;
        std::memcpy(&hi, sums + j + 1, sizeof hi);
        std::memcpy(&lo, sums + j + 1 - n, sizeof lo);
        const lanes::Longs window = hi - lo;
        const lanes::Doubles up = lanes::ExactDoubles((window >> 32) & std::int64_t{0xffffffff});
        const lanes::Doubles total = lanes::ExactDoubles(window & std::int64_t{0xffffffff});
        const lanes::Masks moved = total != 0.0;
        const lanes::Doubles share =
            up * lanes::Splat(10000) / lanes::Select(moved, total, lanes::Splat(1));
        lanes::StoreCells(value + j, lanes::TruncateToCells(
                                         lanes::Select(moved, share, lanes::Splat(kNoData))));
    }
}

void ChangesGeneric(const std::int32_t* close, std::uint64_t* packed, std::int32_t* has) {
    ChangesBody(close, packed, has);
}

ZEM_AVX2_COPY void ChangesAvx2(const std::int32_t* close, std::uint64_t* packed,
                               std::int32_t* has) {
    ChangesBody(close, packed, has);
}

void RsiValuesGeneric(const std::uint64_t* sums, std::size_t from, std::size_t to, std::size_t n,
                      std::int32_t* value) {
    RsiValuesBody(sums, from, to, n, value);
}

ZEM_AVX2_COPY void RsiValuesAvx2(const std::uint64_t* sums, std::size_t from, std::size_t to,
                                 std::size_t n, std::int32_t* value) {
    RsiValuesBody(sums, from, to, n, value);
}

}  // namespace

void WilderRsi(ColumnContext& ctx) {
    const int n = ctx.Param(3);
    const auto& close = ctx.Series().close;
    auto row = ctx.Row();
    std::fill(row.begin(), row.begin() + kDays, kNoData);
    if (n < 1) return;
    const VectorPath path = ctx.eng.vectorPath;
    // The change of each row against the day before it, bridging one day without a close (a
    // close above 0); row 0 has nothing to compare with.
    std::array<std::uint64_t, kDays> packed;
    std::array<std::int32_t, kDays> has;
    if (path == VectorPath::kAvx2) {
        ChangesAvx2(close.data(), packed.data(), has.data());
    } else {
        ChangesGeneric(close.data(), packed.data(), has.data());
    }
    for (std::size_t r = 1; r < 4; ++r) {
        const std::int32_t x = close[r];
        const std::int32_t q = close[r - 1] > 0 || r == 1 ? close[r - 1] : close[r - 2];
        const bool moved = x > 0 && q > 0;
        const std::int32_t d = moved ? x - q : 0;
        const std::uint64_t magnitude = static_cast<std::uint32_t>(d < 0 ? -d : d);
        packed[r] = (static_cast<std::uint64_t>(std::max(d, 0)) << 32) | magnitude;
        has[r] = moved ? -1 : 0;
    }
    // Prefix sums over the rows' changes that exist, and the rows without one (rare: the loop
    // branches on them): the window of a change is itself and the n - 1 changes before it.
    std::array<std::uint64_t, kPadded + 1> sums;
    std::array<int, kDays> gaps;
    sums[0] = 0;
    std::size_t taken = 0;
    int gapCount = 0;
    std::uint64_t running = 0;
    for (std::size_t r = 1; r < kDays; ++r) {
        if (has[r] == 0) {
            gaps[static_cast<std::size_t>(gapCount++)] = static_cast<int>(r);
            continue;
        }
        running += packed[r];
        sums[++taken] = running;
    }
    gaps[static_cast<std::size_t>(gapCount)] = kDays;
    const auto width = static_cast<std::size_t>(n);
    if (taken < width) return;
    std::fill_n(sums.begin() + static_cast<std::ptrdiff_t>(taken) + 1, lanes::kLanes, running);
    std::array<std::int32_t, kPadded> value;
    if (path == VectorPath::kAvx2) {
        RsiValuesAvx2(sums.data(), width - 1, taken, width, value.data());
    } else {
        RsiValuesGeneric(sums.data(), width - 1, taken, width, value.data());
    }
    // The changes between two rows without one fill a run of rows.
    std::size_t j = 0;  // the change of row 1
    int a = 1;
    for (int g = 0; g <= gapCount && j < taken; ++g) {
        const auto run = static_cast<std::size_t>(gaps[static_cast<std::size_t>(g)] - a);
        const std::size_t lo = std::max(width - 1, j);
        const std::size_t hi = std::min(taken, j + run);
        if (lo < hi) {
            std::memcpy(row.data() + static_cast<std::size_t>(a) + (lo - j), value.data() + lo,
                        (hi - lo) * sizeof(std::int32_t));
        }
        j += run;
        a = gaps[static_cast<std::size_t>(g)] + 1;
    }
}

}  // namespace zem
