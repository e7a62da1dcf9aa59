/*
 * Rewrites the oldest positions of one symbol's close and volume rows in place for a split or a
 * cash distribution, keeping each result within 0 and the stored maximum.
 */
#include "store/dayadjust.h"

#include <algorithm>

namespace zem {

namespace {

// Scales in 64 bits so no product wraps, then saturates at the stored maximum.
std::int32_t Scaled(std::int32_t value, int multiplier, int divisor, std::int32_t maximum,
                    int& capped) {
    // Division truncates toward zero: a 2-for-1 split (new 2, old 1) turns close 5001 into 2500
    // and volume 100 into 200.
    const std::int64_t v = std::int64_t{value} * multiplier / divisor;
    if (v > maximum) {
        ++capped;
        return maximum;
    }
    return static_cast<std::int32_t>(std::max<std::int64_t>(v, 0));
}

std::size_t LastPosition(std::size_t size, int through) {
    // A through of -1 touches no position; a through past the row's end stops at its size, and a
    // split uses the shorter row.
    if (through < 0) return 0;
    return std::min(size, static_cast<std::size_t>(through) + 1);
}

}  // namespace

AdjustCount ApplySplit(std::span<std::int32_t> closes, std::span<std::int32_t> volumes, int through,
                       int newShares, int oldShares) {
    AdjustCount count;
    if (newShares <= 0 || oldShares <= 0) return count;
    const std::size_t end = LastPosition(std::min(closes.size(), volumes.size()), through);
    for (std::size_t p = 0; p < end; ++p) {
        closes[p] = Scaled(closes[p], oldShares, newShares, kStoredCloseMax, count.closesCapped);
        volumes[p] =
            Scaled(volumes[p], newShares, oldShares, kStoredVolumeMax, count.volumesCapped);
    }
    return count;
}

void ApplyDistribution(std::span<std::int32_t> closes, int through, std::int32_t amount) {
    const std::size_t end = LastPosition(closes.size(), through);
    for (std::size_t p = 0; p < end; ++p)
        closes[p] =
            static_cast<std::int32_t>(std::max<std::int64_t>(std::int64_t{closes[p]} - amount, 0));
}

}  // namespace zem
