// The three moving averages of a column. Each works in place on rows 0 .. rowCount-1; kNoData
// cells are skipped and stay kNoData. Sums are 64-bit so that long windows of large volumes
// cannot overflow; every result lies within its inputs' range.
#include <algorithm>

#include "engine/helpers.h"

namespace zem {

void SimpleAverage(std::span<std::int32_t> x, int rowCount, int n) {
    if (n < 2 || rowCount <= 0) return;
    std::int64_t sum = 0;
    int count = 0;
    int tail = rowCount - 1;
    // Walking down, the window holds n values once count reaches n - 1 more: the newest value
    // not yet averaged (tail) then gets the average of the n values from it down to r.
    for (int r = rowCount - 1; r >= 0; --r) {
        if (x[r] == kNoData) continue;
        sum += x[r];
        if (count < n - 1) {
            ++count;
            continue;
        }
        while (x[tail] == kNoData) --tail;
        const std::int32_t t = x[tail];
        x[tail] = ClampToCell(sum / n);
        --tail;
        sum -= t;
    }
    // The oldest values lack a full window: above row 49 they average what exists below them.
    for (int r = tail; r >= 0; --r) {
        if (r > 49 && count > 0 && x[r] != kNoData) {
            const std::int32_t v = x[r];
            x[r] = ClampToCell(sum / count);
            --count;
            sum -= v;
        } else {
            x[r] = kNoData;
        }
    }
}

void WeightedAverage(std::span<std::int32_t> x, int rowCount, int n) {
    if (n < 2) return;
    // From the newest row down, so every window reads values not yet averaged; row 0 never
    // contributes.
    for (int r = rowCount - 1; r >= 0; --r) {
        if (x[r] == kNoData || (r < n - 1 && r < 50)) {
            x[r] = kNoData;
            continue;
        }
        std::int64_t sum = 0;
        std::int64_t weights = 0;
        int w = n;
        for (int k = r; k > 0 && w > 0; --k) {
            if (x[k] == kNoData) continue;
            sum += static_cast<std::int64_t>(w) * x[k];
            weights += w;
            --w;
        }
        x[r] = weights > 0 ? ClampToCell(sum / weights) : kNoData;
    }
}

void ExponentialAverage(std::span<std::int32_t> x, int rowCount, int n) {
    if (n < 2) return;
    const std::int64_t d = static_cast<std::int64_t>(n) + 1;
    for (int r = 1; r < rowCount; ++r) {
        if (x[r] == kNoData) continue;
        std::int32_t q = x[r - 1];
        // A gap of one row is bridged; after a longer gap the series starts afresh.
        if (q == kNoData && r >= 2) q = x[r - 2];
        if (q == kNoData) continue;
        x[r] = ClampToCell((static_cast<std::int64_t>(x[r]) - q) * 2 / d + q);
    }
    for (int r = 0; r < std::min(rowCount, 50); ++r) {
        if (r < n - 1) x[r] = kNoData;
    }
}

void ApplyAverage(std::span<std::int32_t> x, int rowCount, int kind, int days) {
    if (days < 2) return;
    if (kind == kWeightedAverageKind) {
        WeightedAverage(x, rowCount, days);
    } else if (kind == kExponentialAverageKind) {
        ExponentialAverage(x, rowCount, days);
    } else {
        SimpleAverage(x, rowCount, days);
    }
}

}  // namespace zem
