#pragma once
// The moving mean of the last m values of a series (of all so far while fewer than m exist), as
// the price oscillators smooth their series.

#include <algorithm>
#include <array>
#include <cstdint>

#include "engine/lanes.h"
#include "engine/quotient.h"
#include "store/records.h"

namespace zem {

// Room for four-value blocks that start at the last value: they read and write three entries
// past it, never stored into a row.
constexpr std::size_t kWindowPadded = kDays + lanes::kLanes;

// means[i] := the mean of values[max(0, i - m + 1) .. i], truncated, for i < count <= kDays and
// 2 <= m < 2^20, given reciprocal = lanes::ReciprocalAbove(m): for values whose window sums lie
// below 2^51 and whose means lie below 2^31 in magnitude. The prefix sums run in one serial
// pass; a full window then divides by the reciprocal of m rounded up, four at a time (exact, see
// lanes::ReciprocalAbove), and the first m - 1 divide by their own length, correctly rounded.
// means has room for kWindowPadded values (the blocks write up to three past count).
ZEM_LOOP_BODY void WindowMeans(const std::int32_t* values, std::size_t count, std::size_t m,
                               double reciprocal, std::int32_t* means) {
    std::array<std::int64_t, kWindowPadded + 1> prefix;
    prefix[0] = 0;
    for (std::size_t i = 0; i < count; ++i) prefix[i + 1] = prefix[i] + values[i];
    std::fill_n(prefix.begin() + static_cast<std::ptrdiff_t>(count) + 1, lanes::kLanes,
                prefix[count]);
    const std::size_t early = std::min(m - 1, count);
    for (std::size_t i = 0; i < early; ++i)
        means[i] = static_cast<std::int32_t>(
            BoundedQuotient(prefix[i + 1], static_cast<std::int64_t>(i + 1)));
    const lanes::Doubles r = lanes::Splat(reciprocal);
    for (std::size_t i = early; i < count; i += lanes::kLanes) {
        const lanes::Longs sum =
            lanes::LoadLongs(prefix.data() + i + 1) - lanes::LoadLongs(prefix.data() + i + 1 - m);
        lanes::StoreCells(means + i, lanes::TruncateToCells(lanes::ExactDoubles(sum) * r));
    }
}

}  // namespace zem
