#pragma once
// Splits and distributions applied to the older part of one symbol's history, held as rows of
// closes (hundredths) and volumes (shares), position 0 the oldest day. The results stay within
// what a stock record stores: a value that would pass it is saturated and counted, never
// wrapped.

#include <cstdint>
#include <span>

namespace zem {

// The largest close (9999.99) and volume a record keeps when days are written back.
inline constexpr std::int32_t kStoredCloseMax = 999999;
inline constexpr std::int32_t kStoredVolumeMax = 9999999;

struct AdjustCount {
    int closesCapped = 0;
    int volumesCapped = 0;
    bool Capped() const { return closesCapped > 0 || volumesCapped > 0; }
};

// A split of newShares for oldShares (both above 0) on positions 0 ... through: each close
// becomes close x old / new and each volume volume x new / old, truncated.
AdjustCount ApplySplit(std::span<std::int32_t> closes, std::span<std::int32_t> volumes, int through,
                       int newShares, int oldShares);

// A distribution of amount hundredths on positions 0 ... through: each close drops by the
// amount and stops at 0 (a day without data). Volumes stay.
void ApplyDistribution(std::span<std::int32_t> closes, int through, std::int32_t amount);

}  // namespace zem
